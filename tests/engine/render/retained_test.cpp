// Retained frames: what a change redraws, and that every frame matches a
// full redraw (the recorder's own check), also with several tile workers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/detail/retained.h"
#include "engine/render/detail/tile_workers.h"
#include "tests/engine/render/render_test_util.h"
#include "tests/support/test_support.h"

namespace {

using namespace Engine;
using detail::RetainedRecorder;
using Marrowfen::Testing::EngineTest;

constexpr int kW = 256, kH = 192;  // 4 x 3 tiles of 64

std::unique_ptr<Texture2D> NoiseTexture(int w, int h, uint32_t seed, bool opaque) {
  auto t = std::make_unique<Texture2D>(w, h);
  std::mt19937 rng(seed);
  for (int i = 0; i < w * h; ++i) {
    uint32_t r = rng();
    t->PixelData()[i] = Color32(uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), opaque ? 255 : uint8_t(r >> 24));
  }
  t->Apply();
  return t;
}

class RetainedTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(kW, kH);
    RenderSystem::Install();
    RetainedRecorder::SetChecking(true);
    // One world unit per pixel, origin at the bottom left of the screen.
    GameObject* camGo = GameObject::Create("Camera");
    camGo->GetTransform()->SetPosition({kW / 2.0f, kH / 2.0f, -10});
    camera = camGo->AddComponent<Camera>();
    camera->SetOrthographicSize(kH / 2.0f);
    background = NoiseTexture(kW, kH, 1, true);
    sprites.push_back(MakeSprite(*background, {0, 0, 0}, "Background"));
    small = NoiseTexture(20, 20, 2, false);
    mover = MakeSprite(*small, {40, 30, -1}, "Mover");
    canvas = std::make_unique<RenderTexture>(128, 128);
    canvas->Create();
    canvasMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
    canvasMaterial->SetMainTexture(canvas.get());
    GameObject* quad = GameObject::Create("Canvas");
    quad->GetTransform()->SetPosition({128 + 0.0f, 96 + 0.0f, -2});
    quad->GetTransform()->SetLocalScale({128, 128, 1});
    quad->AddComponent<MeshFilter>()->SetMesh(RenderTest::StampQuad(1, 1));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(canvasMaterial.get());
  }
  void TearDown() override {
    RetainedRecorder::SetChecking(false);
    detail::SetRenderThreadCount(1);
    EngineTest::TearDown();
  }
  SpriteRenderer* MakeSprite(Texture2D& texture, Vector3 at, const char* name) {
    auto sprite = Sprite::Create(&texture, Rect(0, 0, float(texture.Width()), float(texture.Height())), {0, 0}, 1);
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite.get());
    ownedSprites.push_back(std::move(sprite));
    return r;
  }
  // Draws a 6 x 6 opaque square into the canvas at canvas pixel (x, y).
  void Stamp(int x, int y) {
    auto quad = RenderTest::StampQuad(6, 6);
    Material m(Shader::Find("Sprites/Default"));
    RenderTest::DrawPixels(*canvas, *quad, m, Matrix4x4::Translate({x + 3.0f, y + 3.0f, 0}));
  }
  int64_t FramePixels() {
    int64_t before = RetainedRecorder::GetStats().mismatches;
    Frames(1);
    EXPECT_EQ(RetainedRecorder::GetStats().mismatches, before) << "the retained frame differs from a full redraw";
    return RetainedRecorder::GetStats().lastFramePixels;
  }

  Camera* camera = nullptr;
  std::unique_ptr<Texture2D> background, small;
  std::unique_ptr<RenderTexture> canvas;
  std::unique_ptr<Material> canvasMaterial;
  std::vector<SpriteRenderer*> sprites;
  SpriteRenderer* mover = nullptr;
  std::vector<std::unique_ptr<Sprite>> ownedSprites;
};

TEST_F(RetainedTest, RedrawsOnlyTheTilesAChangeTouches) {
  constexpr int64_t kTile = 64 * 64, kAll = int64_t(kW) * kH;
  struct Case {
    const char* name;
    std::function<void(RetainedTest&)> change;
    int64_t minPixels, maxPixels;
  } cases[] = {
      {"nothing", [](RetainedTest&) {}, 0, 0},
      {"a sprite moves within its tile",
       [](RetainedTest& t) {
         t.mover->GetTransform()->SetPosition({42, 31, -1});
       },
       kTile, kTile},
      {"a sprite moves to another tile",
       [](RetainedTest& t) {
         t.mover->GetTransform()->SetPosition({200, 150, -1});
       },
       2 * kTile, 2 * kTile},
      {"a sprite's colour changes", [](RetainedTest& t) { t.mover->SetColor(Color(1, 0.5f, 0.5f, 0.7f)); }, kTile,
       kTile},
      {"a canvas texel region changes (one stamp)", [](RetainedTest& t) { t.Stamp(2, 2); }, kTile, kTile},
      {"a sprite goes", [](RetainedTest& t) { t.mover->SetEnabled(false); }, kTile, kTile},
      // Whole pixels move the last picture: only the strips it uncovers (two
      // columns and a row of pixels) are drawn.
      {"the camera moves by whole pixels",
       [](RetainedTest& t) {
         t.camera->GetTransform()->SetPosition({130, 97, -10});
       },
       2 * kH + kW, 2 * kH + kW},
      {"the camera moves by part of a pixel",
       [](RetainedTest& t) {
         t.camera->GetTransform()->SetPosition({130.5f, 97, -10});
       },
       kAll, kAll},
      {"its background colour changes", [](RetainedTest& t) { t.camera->SetBackgroundColor(Color::red()); }, kAll,
       kAll},
  };
  FramePixels();  // the first frame is drawn in full
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(*this);
    int64_t drawn = FramePixels();
    EXPECT_GE(drawn, c.minPixels);
    EXPECT_LE(drawn, c.maxPixels);
    EXPECT_EQ(FramePixels(), 0) << "the frame after it is idle";
  }
}

// Writes a colour made of where the pixel lies on the target.
class WhereShader final : public Shader {
 public:
  WhereShader() : Shader("Test/Where") {}
  void Shade(const ShaderBindings&, const ShadeSpan& s) const override {
    for (int x = s.x0; x < s.x1; ++x) s.row[x] = Color32(uint8_t(x * 7), uint8_t(s.y * 5), 128, 255);
  }
  bool ShadesConcurrently() const override { return true; }
};

// A view moved by whole pixels moves the last picture (here under screen
// overlays, which stay; where an opaque one hides it, nothing is drawn
// again), and every frame still has the bytes of a full
// redraw: sprites at fractions of a pixel, turned and magnified, partly off
// the screen's edges, and a shader that reads where it draws (never moved).
TEST_F(RetainedTest, AViewMovedByWholePixelsMovesTheLastPictureUnderTheOverlays) {
  static Shader* where = Shader::Register(std::make_unique<WhereShader>());
  Material whereMaterial(where);
  GameObject* marked = GameObject::Create("Where");
  marked->GetTransform()->SetPosition({200.25f, 40.5f, -3});
  marked->GetTransform()->SetLocalScale({30, 20, 1});
  marked->AddComponent<MeshFilter>()->SetMesh(RenderTest::StampQuad(1, 1));
  marked->AddComponent<MeshRenderer>()->SetSharedMaterial(&whereMaterial);
  mover->GetTransform()->SetPosition({3.3f, 60.6f, -1});
  mover->GetTransform()->SetLocalEulerAngles({0, 0, 21});
  mover->GetTransform()->SetLocalScale({2.7f, 2.7f, 1});
  auto panel = RenderTest::StampQuad(150, 130);  // see-through: it hides nothing, though it spans a tile
  auto panelMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  panelMaterial->SetMainTexture(small.get());
  // Under the panel, an opaque overlay hides two whole tiles (64..192 x 64..128) of the moving picture.
  auto cover = RenderTest::StampQuad(136, 72);
  auto coverMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  coverMaterial->SetMainTexture(background.get());
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    Graphics::DrawMesh(*cover, Matrix4x4::Translate({128, 96, 0}), *coverMaterial, view);
    Graphics::DrawMesh(*panel, Matrix4x4::Translate({150.5f, 170.25f, 0}), *panelMaterial, view);
  });
  constexpr int64_t kShown = int64_t(kW) * kH - 2 * 64 * 64;
  struct Move {
    float dx, dy;
    bool scrolls;
  } moves[] = {{3, 0, true}, {0, -5, true}, {7, 2, true}, {-70, 65, true}, {0.5f, 0, false}, {-1, 1, true}};
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    detail::SetRenderThreadCount(threads);
    camera->GetTransform()->SetPosition({kW / 2.0f, kH / 2.0f, -10});
    FramePixels();
    for (const Move& m : moves) {
      SCOPED_TRACE(std::to_string(m.dx) + ", " + std::to_string(m.dy));
      camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3(m.dx, m.dy, 0));
      EXPECT_EQ(FramePixels(), kShown) << "all but the hidden tiles";
      EXPECT_EQ(RetainedRecorder::GetStats().lastFrameScrolled, m.scrolls);
    }
    EXPECT_EQ(FramePixels(), 0) << "still again";
  }
  RenderSystem::RemoveScreenOverlay(overlay);
}

// Overlays over part of a moving view: the picture is kept apart only
// under them, the rest of the screen moves with it, and a frame draws only
// the strips the move uncovers and the overlays' tiles (those it left too).
// Overlays that come, go or move while the view moves, moves further than a
// tile and by part of a pixel: every frame has the bytes of a full redraw.
TEST_F(RetainedTest, AMovingViewRedrawsOnlyTheUncoveredStripsAndTheOverlaysTiles) {
  auto badge = RenderTest::StampQuad(30, 20);  // see-through
  auto badgeMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  badgeMaterial->SetMainTexture(small.get());
  bool shown = true;
  Vector3 at(96.5f, 96.25f, 0);  // inside the second tile of the second row
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    if (shown) Graphics::DrawMesh(*badge, Matrix4x4::Translate(at), *badgeMaterial, view);
  });
  constexpr int64_t kTile = 64 * 64, kAll = int64_t(kW) * kH;
  struct Step {
    const char* name;
    float dx, dy;
    std::function<void()> change;
    bool scrolls;
    int64_t maxPixels;  // the strips and the tiles kept under overlays, now and last frame
  } steps[] = {
      {"away from the badge", -3, 0, [] {}, true, 3 * kH + kTile},
      {"towards it", 4, -5, [] {}, true, 4 * kH + 5 * kW + 4 * kTile},
      {"the badge goes", 7, 2, [&] { shown = false; }, true, 7 * kH + 2 * kW + 4 * kTile},
      {"without overlays", -2, 1, [] {}, true, 2 * kH + kW},
      {"the badge comes back", 1, 1, [&] { shown = true; }, true, kH + kW + kTile},
      {"the badge moves to another tile", -1, 3, [&] { at = Vector3(200.75f, 40.5f, 0); }, true,
       kH + 3 * kW + 2 * kTile},
      {"further than a tile", -70, 65, [] {}, true, 70 * kH + 65 * kW + 4 * kTile},
      {"by part of a pixel", 0.5f, 0, [] {}, false, kAll},
      {"whole pixels again", 2, -1, [] {}, true, 2 * kH + kW + 4 * kTile},
  };
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    detail::SetRenderThreadCount(threads);
    camera->GetTransform()->SetPosition({kW / 2.0f, kH / 2.0f, -10});
    shown = true;
    at = Vector3(96.5f, 96.25f, 0);
    FramePixels();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.change();
      camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3(step.dx, step.dy, 0));
      EXPECT_LE(FramePixels(), step.maxPixels);
      EXPECT_EQ(RetainedRecorder::GetStats().lastFrameScrolled, step.scrolls);
    }
    EXPECT_EQ(FramePixels(), 0) << "still again";
  }
  RenderSystem::RemoveScreenOverlay(overlay);
}

TEST_F(RetainedTest, OverlaysRedrawnOverAMovingViewBlendTheirKeptSourcesWithTheSameBytes) {
  // Two see-through overlays over a panned picture: a scaled panel cut by
  // the screen's right edge and a turned, tinted badge. Each frame is
  // checked against a full redraw.
  auto panel = RenderTest::StampQuad(150, 130);
  auto panelMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  panelMaterial->SetMainTexture(small.get());
  auto badge = RenderTest::StampQuad(60, 44);
  auto badgeMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  badgeMaterial->SetMainTexture(small.get());
  badgeMaterial->SetColor("_Color", Color(1, 0.5f, 0.25f, 0.75f));
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    Graphics::DrawMesh(*panel, Matrix4x4::Translate({200.5f, 100.25f, 0}), *panelMaterial, view);
    Graphics::DrawMesh(*badge, Matrix4x4::TRS({60, 50, 0}, Quaternion::Euler(0, 0, 33), {1, 1, 1}), *badgeMaterial,
                       view);
  });
  auto pan = [&](float dx) {
    camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3(dx, 0, 0));
    FramePixels();
    return RetainedRecorder::GetStats().lastFrameSourced;
  };
  // Pans back and forth until both are blended from their sources, which
  // are shaded a band of rows a frame; returns the pans it took.
  auto panUntilSourced = [&] {
    int pans = 1;
    for (float dx = 3; pan(dx) < 2 && pans < 40; dx = -dx) ++pans;
    return pans;
  };
  FramePixels();
  FramePixels();  // still: nothing redrawn
  EXPECT_EQ(pan(3), 0) << "first redrawn: shaded as usual";
  const int pans = panUntilSourced();
  EXPECT_GT(pans, 2) << "a frame shades only part of a source";
  EXPECT_LT(pans, 20);
  for (int i = 0; i < 40; ++i) FramePixels();  // standing still, the sources stay
  EXPECT_EQ(pan(2), 2) << "ready before the next pan";
  badgeMaterial->SetColor("_Color", Color(0.5f, 1, 1, 0.5f));
  EXPECT_EQ(pan(-6), 1) << "a changed draw is shaded again";
  EXPECT_LT(panUntilSourced(), 20);
  detail::SetRenderThreadCount(4);
  for (float dx : {3.0f, -7.0f, 11.0f}) EXPECT_EQ(pan(dx), 2) << "on the tile workers";
  // On a wider screen the panel is no longer cut where it was: it is shaded
  // afresh, not blended from the image of its old, cut bounds.
  Screen::SetResolution(kW + 64, kH);
  for (float dx : {2.0f, -2.0f, 2.0f}) pan(dx);
  EXPECT_LT(panUntilSourced(), 20);
  RenderSystem::RemoveScreenOverlay(overlay);
}

TEST_F(RetainedTest, AKeptSourceIsShadedAgainWhenItsTextureChanges) {
  // A see-through badge over a panned picture, blended from its kept
  // source; then its texture's pixels change in place (the same texture,
  // the same material): the next frames must show the new pixels, as the
  // full redraw each frame is checked against does.
  auto badgeTexture = NoiseTexture(24, 24, 5, false);
  auto badge = RenderTest::StampQuad(80, 60);
  auto badgeMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  badgeMaterial->SetMainTexture(badgeTexture.get());
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    Graphics::DrawMesh(*badge, Matrix4x4::Translate({100.5f, 90.25f, 0}), *badgeMaterial, view);
  });
  auto pan = [&](float dx) {
    camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3(dx, 0, 0));
    FramePixels();
    return RetainedRecorder::GetStats().lastFrameSourced;
  };
  FramePixels();
  int pans = 0;
  for (float dx = 3; pan(dx) < 1 && pans < 40; dx = -dx) ++pans;
  ASSERT_EQ(pan(-3), 1) << "blended from its source";
  std::mt19937 rng(9);
  for (int i = 0; i < 24 * 24; ++i) badgeTexture->PixelData()[i] = Color32(uint8_t(rng()), 40, 200, 180);
  badgeTexture->Apply();
  EXPECT_EQ(pan(3), 0) << "shaded afresh, not blended from the old source";
  for (float dx : {-3.0f, 3.0f, -3.0f}) pan(dx);  // each frame checked
  RenderSystem::RemoveScreenOverlay(overlay);
}

TEST_F(RetainedTest, PixelsReachedDuringAFrameAreSeenAndKept) {
  FramePixels();
  // An overlay that writes the screen itself, bypassing Graphics: it sees the
  // frame drawn so far and what it writes stays on screen.
  Color32 seen;
  int id = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    seen = view.target->Row(100)[100];
    view.target->Row(5)[5] = Color32(1, 2, 3, 255);
  });
  Frames(1);
  EXPECT_EQ(seen, background->Row(100)[100]);
  EXPECT_EQ(Screen::Image().Row(5)[5], Color32(1, 2, 3, 255));
  RenderSystem::RemoveScreenOverlay(id);
  EXPECT_EQ(FramePixels(), int64_t(kW) * kH) << "the next frame cannot trust the screen";
  EXPECT_EQ(Screen::Image().Row(5)[5], background->Row(5)[5]);
}

// The check itself: texels changed without telling the texture leave the
// retained screen stale, and the full redraw beside it says where.
TEST_F(RetainedTest, TheCheckReportsTheFirstPixelThatDiffers) {
  FramePixels();
  background->PixelData()[size_t(70) * kW + 130] = Color32(0, 0, 0, 255);  // no Apply
  const int64_t before = RetainedRecorder::GetStats().mismatches;
  std::vector<std::string> lines;
  int sink = Log::AddSink([&](const LogEntry& e) { lines.push_back(e.message); });
  Frames(1);
  Log::RemoveSink(sink);
  EXPECT_EQ(RetainedRecorder::GetStats().mismatches, before + 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("differs from a full redraw at pixel (130, 70)"), std::string::npos) << lines[0];
}

// A draw clipped to a world rectangle paints there exactly what it paints
// unclipped, nothing outside, and while it changes (a growing quad over the
// whole screen) only the tiles of its clip are redrawn.
TEST_F(RetainedTest, AClippedDrawPaintsOnlyInsideItsClipAndRedrawsOnlyThere) {
  auto texture = NoiseTexture(16, 16, 3, false);
  Material material(Shader::Find("Sprites/Default"));
  material.SetMainTexture(texture.get());
  auto quad = RenderTest::StampQuad(1, 1);
  CommandBuffer buffer("Clipped");
  camera->AddCommandBuffer(CameraEvent::AfterEverything, &buffer);
  const Rect clip(70, 40, 60, 60);  // pixels [70, 130) x [40, 100): tiles (1..2, 0..1)
  auto record = [&](float size, bool clipped) {
    buffer.Clear();
    const Matrix4x4 m = Matrix4x4::TRS({100.3f, 70.6f, -3}, Quaternion::Euler({0, 0, 20}), {size, size * 0.8f, 1});
    if (clipped)
      buffer.DrawMeshClipped(quad.get(), m, &material, clip);
    else
      buffer.DrawMesh(quad.get(), m, &material);
  };
  auto screen = [] { return std::vector<Color32>(Screen::Image().PixelData(), Screen::Image().PixelData() + kW * kH); };
  FramePixels();
  const std::vector<Color32> without = screen();
  record(300, false);
  FramePixels();
  const std::vector<Color32> unclipped = screen();
  record(300, true);
  FramePixels();
  const std::vector<Color32> clipped = screen();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y) * kW + size_t(x);
      if (x >= 70 && x < 130 && y >= 40 && y < 100) {
        ASSERT_EQ(clipped[i], unclipped[i]) << "inside the clip at " << x << "," << y;
      } else if (x < 68 || x >= 132 || y < 38 || y >= 102) {  // rounded out by up to two pixels
        ASSERT_EQ(clipped[i], without[i]) << "outside the clip at " << x << "," << y;
      }
    }
  for (float size : {320.0f, 340.0f, 360.0f}) {
    record(size, true);
    const int64_t drawn = FramePixels();
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, 4 * 64 * 64) << "a clipped draw redraws only the tiles of its clip";
  }
  camera->RemoveCommandBuffer(CameraEvent::AfterEverything, &buffer);
}

TEST_F(RetainedTest, ZoomedAndSlidingRectanglesAreResampledWithTheRasterizersBytes) {
  // A title's background zoomed in past the screen's edges (opaque) and a
  // see-through panel sliding by fractions of a pixel over it: both are
  // resampled row by row, and every frame is checked against the
  // rasterizer's full redraw.
  auto art = NoiseTexture(64, 48, 7, true);
  auto backdrop = RenderTest::StampQuad(kW, kH);
  auto backdropMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  backdropMaterial->SetMainTexture(art.get());
  auto panel = RenderTest::StampQuad(150, 100);
  auto panelMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  panelMaterial->SetMainTexture(small.get());
  // And a picture drawn smaller than its texture: several texels a pixel.
  auto large = NoiseTexture(400, 300, 9, false);
  auto shrunk = RenderTest::StampQuad(120, 90);
  auto shrunkMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  shrunkMaterial->SetMainTexture(large.get());
  // A dimming sheet over it all, one colour fading in (a solid texture).
  auto sheet = RenderTest::StampQuad(kW, kH);
  auto sheetMaterial = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  auto tintSheet = [&](float alpha) {
    std::vector<Color> colours(sheet->Vertices().size(), Color(0.1f, 0.1f, 0.2f, alpha));
    sheet->SetColors(colours);
  };
  float zoom = 1.2f, slide = 20;
  int overlay = RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) {
    Graphics::DrawMesh(*backdrop,
                       Matrix4x4::TRS({kW / 2.0f + 0.3f, kH / 2.0f - 0.6f, 0}, Quaternion::identity(), {zoom, zoom, 1}),
                       *backdropMaterial, view);
    Graphics::DrawMesh(*panel, Matrix4x4::Translate({130.5f, slide, 0}), *panelMaterial, view);
    Graphics::DrawMesh(*shrunk, Matrix4x4::Translate({70.25f, 140 - slide / 3, 0}), *shrunkMaterial, view);
    Graphics::DrawMesh(*sheet, Matrix4x4::Translate({kW / 2.0f, kH / 2.0f, 0}), *sheetMaterial, view);
  });
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    detail::SetRenderThreadCount(threads);
    for (int i = 0; i < 6; ++i) {
      zoom += 0.037f;
      slide += 13.37f;
      tintSheet(0.07f * float(i));
      FramePixels();
      EXPECT_GT(RetainedRecorder::GetStats().lastFrameResampled, int64_t(kW) * kH / 2);
    }
  }
  // Only the sheet fades: it is drawn row by row too.
  for (float alpha : {0.3f, 0.45f, 0.6f}) {
    tintSheet(alpha);
    FramePixels();
    EXPECT_GE(RetainedRecorder::GetStats().lastFrameResampled, int64_t(kW - 2) * (kH - 2)) << alpha;
  }
  // The texture changes in place between frames: the next frame shows it.
  for (int i = 0; i < 3; ++i) {
    art->PixelData()[i * 300 + 5] = Color32(uint8_t(90 * i), 255, 0, 255);
    art->Apply();
    FramePixels();
  }
  RenderSystem::RemoveScreenOverlay(overlay);
}

TEST_F(RetainedTest, TileWorkersGiveTheBytesOfOneThread) {
  std::vector<Color32> frames[2];
  int k = 0;
  for (int threads : {1, 4}) {
    detail::SetRenderThreadCount(threads);
    camera->GetTransform()->SetPosition({kW / 2.0f + 3.3f, kH / 2.0f - 1.7f, -10});
    mover->GetTransform()->SetLocalEulerAngles({0, 0, 33});
    FramePixels();
    frames[k].assign(Screen::Image().PixelData(), Screen::Image().PixelData() + kW * kH);
    camera->GetTransform()->SetPosition({kW / 2.0f, kH / 2.0f, -10});  // the next frame redraws everything
    FramePixels();
    ++k;
  }
  EXPECT_EQ(frames[0], frames[1]);
}

}  // namespace

// A draw recorded again with the same mesh, matrix, material and textures
// reuses last frame's key; each case changes one of those inputs alone, and
// the retained screen must then be what a fresh recording of the same scene
// draws (the check against a full redraw cannot see a stale key: it redraws
// the same recorded draws).
TEST_F(RetainedTest, ADrawThatChangesOneInputIsDrawnAfresh) {
  auto texture = NoiseTexture(16, 16, 7, true);
  auto other = NoiseTexture(16, 16, 8, true);
  Mesh mesh;
  const Vector3 positions[4] = {{0, 0, 0}, {0, 50, 0}, {70, 50, 0}, {70, 0, 0}};
  Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  Color colors[4] = {Color::white(), Color::white(), Color::white(), Color::white()};
  const int triangles[6] = {0, 1, 2, 0, 2, 3};
  mesh.SetVertices(positions);
  mesh.SetUVs(0, uvs);
  mesh.SetColors(colors);
  mesh.SetTriangles(triangles);
  auto material = Material::Copy(*BuiltinResources::GetMaterial("Sprites-Default"));
  material->SetMainTexture(texture.get());
  Matrix4x4 at = Matrix4x4::Translate({90.5f, 70.25f, 0});
  int overlay =
      RenderSystem::AddScreenOverlay(0, [&](const RenderView& view) { Graphics::DrawMesh(mesh, at, *material, view); });
  auto screen = [] {
    const Color32* p = Screen::Image().PixelData();
    return std::vector<Color32>(p, p + size_t(kW) * kH);
  };
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"a vertex colour",
       [&] {
         colors[2] = Color(1, 0.25f, 0.5f, 1);
         mesh.SetColors(colors);
       }},
      {"a uv",
       [&] {
         uvs[2] = Vector2(0.5f, 0.75f);
         mesh.SetUVs(0, uvs);
       }},
      {"the material's colour", [&] { material->SetMainColor(Color(0.5f, 1, 0.25f, 0.75f)); }},
      {"a texel of its texture",
       [&] {
         texture->PixelData()[5 * 16 + 9] = Color32(255, 0, 255, 255);
         texture->Apply();
       }},
      {"its texture", [&] { material->SetMainTexture(other.get()); }},
      {"its texture's scale",
       [&] {
         material->SetTextureScale("_MainTex", {2, 1});
       }},
      {"its matrix, by a quarter pixel",
       [&] {
         at = Matrix4x4::Translate({90.75f, 70.25f, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePixels();
    FramePixels();  // recorded twice the same: its key is kept
    const std::vector<Color32> before = screen();
    c.change();
    EXPECT_GT(FramePixels(), 0);
    const std::vector<Color32> retained = screen();
    EXPECT_TRUE(retained != before) << "the change shows";
    RetainedRecorder::Reset();
    FramePixels();
    EXPECT_TRUE(retained == screen()) << "the same as a fresh recording of the changed draw";
  }
  RenderSystem::RemoveScreenOverlay(overlay);
}
