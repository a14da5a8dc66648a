// What the layers put on screen: the painting under (or over) the line art,
// drawn texel for texel at whole-pixel positions and sampled elsewhere.
#include <gtest/gtest.h>

#include "tests/painting/canvas/canvas_test_support.h"

namespace Marrowfen::Testing {
namespace {

using Painting::PaintingCanvasController;

constexpr Engine::Color32 kRed{255, 0, 0, 255};
constexpr Engine::Color32 kWhite{255, 255, 255, 255};
constexpr Engine::Color32 kInk{0, 0, 0, 255};

class LayersTest : public CanvasTest {
 protected:
  // A 32 x 32 white canvas whose line art is one black column at x = 20.
  PaintingCanvasController* LinedCanvas(Engine::Vector3 at, bool drawingInFront) {
    auto line = std::make_shared<Engine::Texture2D>(32, 32);
    line->Fill({0, 0, 0, 0});
    for (int y = 0; y < 32; ++y) line->SetPixel(20, y, {0, 0, 0, 1});
    line->Apply();
    Painting::PaintingPageCanvas entry;
    entry.SetOutlineSprite(Engine::Sprite::Create(line, Engine::Rect(0, 0, 32, 32), {0.5f, 0.5f}, 1));
    entry.SetIsTransparrent(false);
    auto* go = Engine::GameObject::Create("Canvas", m_root->GetTransform());
    go->GetTransform()->SetLocalPosition(at);
    auto* canvas = go->AddComponent<PaintingCanvasController>();
    canvas->m_moveDrawingToFront = drawingInFront;
    canvas->Init(m_logic, &entry, "lined", int(m_logic->canvases().size()));
    m_logic->AddCanvas(canvas);
    return canvas;
  }
  // Screen pixel under world point (x, y): 1 unit per pixel, origin at (100, 75).
  static Engine::Color32 ScreenAt(float x, float y) { return Engine::Screen::Image().Row(int(y + 75))[int(x + 100)]; }
};

TEST_F(LayersTest, PaintingShowsUnderTheLineArtOrOverItWhenAsked) {
  struct Case {
    Engine::Vector3 at;  // canvas centre; fractional positions take the sampled path
    bool drawingInFront;
    bool sampled;            // the line art is filtered across two pixels: not checked
    Engine::Color32 onLine;  // the screen where the stroke crosses the line art
    Engine::Color32 lineAlone;
  };
  // An opaque painting in front hides the line art everywhere.
  const Case cases[] = {{{-50, 0, 0}, false, false, kInk, kInk},
                        {{0.5f, 20.25f, 0}, false, true, kInk, kInk},
                        {{50, 0, 0}, true, false, kRed, kWhite}};
  for (const Case& c : cases) {
    auto* canvas = LinedCanvas(c.at, c.drawingInFront);
    // Line art column 20 of the canvas lies at world x = centre + 4.5.
    const float lineX = c.at.x + 4.5f, y = c.at.y + 0.5f;
    canvas->BeginLine(1, {lineX, y});
    canvas->EndLine(1, {lineX, y});
    Frames(1);
    EXPECT_EQ(ScreenAt(lineX - 2, y), kRed) << c.at;         // stroke beside the line
    EXPECT_EQ(ScreenAt(lineX - 2, y + 12), kWhite) << c.at;  // the canvas's background
    if (c.sampled) continue;
    EXPECT_EQ(ScreenAt(lineX, y), c.onLine) << c.at;
    EXPECT_EQ(ScreenAt(lineX, y + 12), c.lineAlone) << c.at;
  }
}

// A preview (a fill's growing disc, a stroke's tail) shows what its stamp
// will: over the painting, under line art that is in front of it.
TEST_F(LayersTest, PreviewsShowInThePaintingsPlace) {
  PreviewBrush preview;
  m_logic->lineConfig().brush = preview.brush.get();
  m_logic->SetScreenCamera(m_camera->GetGameObject()->AddComponent<Painting::PaintingScreenCameraController>());
  struct Case {
    Engine::Vector3 at;
    bool drawingInFront;
    Engine::Color32 onLine;  // the screen where the preview crosses the line art
  };
  const Case cases[] = {{{-50, 0, 0}, false, kInk}, {{50, 0, 0}, true, kRed}};
  for (const Case& c : cases) {
    auto* canvas = LinedCanvas(c.at, c.drawingInFront);
    const float lineX = c.at.x + 4.5f, y = c.at.y + 0.5f;
    canvas->BeginLine(1, {lineX, y});
    Frames(1);
    EXPECT_EQ(ScreenAt(lineX - 2, y), kRed) << c.at;
    EXPECT_EQ(ScreenAt(lineX, y), c.onLine) << c.at;
    EXPECT_EQ(ScreenAt(lineX, y + 12), c.drawingInFront ? kWhite : kInk) << c.at;
    canvas->EndLine(1, {lineX, y});
    Frames(1);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing

namespace Marrowfen::Testing {
namespace {

TEST_F(LayersTest, DrawingLayerFallsBackToUnlitShadersAndResizesInPlace) {
  struct Case {
    bool transparent;
    const char* shader;
  };
  for (const Case& c : {Case{true, "Unlit/Transparent"}, Case{false, "Unlit/Texture"}}) {
    auto* go = Engine::GameObject::Create("Layer - Drawing");
    auto* layer = go->AddComponent<Painting::PaintingLayerDrawing>();
    layer->Init({20, 10}, {20, 10}, c.transparent ? Engine::Color(0, 0, 0, 0) : Engine::Color(1, 1, 1, 1),
                "No/Such/Shader");
    ASSERT_NE(layer->material(), nullptr);
    EXPECT_EQ(layer->material()->GetShader(), Engine::Shader::Find(c.shader));
    Engine::RenderTexture* before = layer->renderTexture();
    EXPECT_EQ(layer->material()->MainTexture(), before);

    layer->UpdateSize({20, 10}, {20, 10}, {0, 0, 0, 0});
    EXPECT_EQ(layer->renderTexture(), before);
    layer->UpdateSize({40, 30}, {40, 30}, {0, 0, 0, 0});
    EXPECT_EQ(layer->renderTexture()->Width(), 40);
    EXPECT_EQ(layer->material()->MainTexture(), layer->renderTexture());
    EXPECT_EQ(go->GetComponent<Engine::MeshFilter>()->SharedMesh()->Vertices()[4], Engine::Vector3(20, 15, 0));
    Engine::DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
