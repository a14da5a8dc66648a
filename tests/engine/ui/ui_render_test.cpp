/*
 * Draws small overlay canvases through the render system and reads pixels back from the screen
 * image to check what was drawn. Each test installs the render system, builds its images, runs
 * frames and only then samples, since a setter's effect is visible only after a frame. The last
 * test compares whole screens instead of single pixels: one drawn with kept recordings against one
 * recorded anew after a reset.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/image/png_codec.h"
#include "engine/render/detail/retained.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace Engine;

namespace {
class UiRenderTest : public Marrowfen::Testing::UiTest {
 protected:
  Color32 At(int x, int y) { return Screen::Image().Row(y)[x]; }
};
}  // namespace

// What reaches the screen: a half-filled bar, a faded panel and a label, over the camera's clear colour.
TEST_F(UiRenderTest, GraphicsReachTheScreenAsDrawn) {
  camera->SetBackgroundColor({0, 0, 0, 1});
  RenderSystem::Install();
  Image* bar = AddImage("Bar", {100, 100, 200, 40});
  bar->SetColor(Color::red());
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  // The bar spans x 100 to 300, so half of it ends at x = 200; the samples at 150 and 250 lie on
  // either side of that edge.
  bar->SetFillAmount(0.5f);
  Image* panel = AddImage("Panel", {400, 100, 100, 100});
  panel->SetColor({0, 0, 1, 1});
  panel->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* label = GameObject::Create("Label", canvas->GetTransform());
  RectTransform* rt = EnsureRectTransform(label);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({100, 300});
  rt->SetSizeDelta({300, 80});
  auto* text = label->AddComponent<Text>();
  text->SetText("Marrowfen");
  text->SetFontSize(48);
  Frames(1);

  EXPECT_EQ(At(150, 120), Color32(255, 0, 0, 255));  // filled half
  EXPECT_EQ(At(250, 120), Color32(0, 0, 0, 255));    // unfilled half
  Color32 faded = At(450, 150);
  EXPECT_NEAR(faded.b, 128, 2);  // half-transparent blue over black
  EXPECT_EQ(faded.r, 0);
  // Counts bright pixels inside the label's 300 x 80 box, so the check does not depend on exact
  // glyph shapes.
  int lit = 0;
  for (int y = 300; y < 380; ++y)
    for (int x = 100; x < 400; ++x) lit += At(x, y).r > 200;
  EXPECT_GT(lit, 300);  // the label's white glyphs

  // Kept for looking at when MARROWFEN_RENDER_DUMP names a folder.
  const char* dir = std::getenv("MARROWFEN_RENDER_DUMP");
  // This ends the whole test, so checks added below it would run only when a dump is asked for.
  if (!dir || !*dir) return;
  ImageData img{Screen::Width(), Screen::Height(), 4, {}};
  auto* px = reinterpret_cast<const uint8_t*>(Screen::Image().PixelData());
  img.pixels.assign(px, px + size_t(img.width) * img.height * 4);
  Files::WriteAtomic(std::string(dir) + "/ui_render.png", PngCodec::Encode(img));
}

TEST_F(UiRenderTest, OverlayCanvasesStackBySortingOrder) {
  RenderSystem::Install();
  AddImage("Red", {0, 0, 100, 100})->SetColor(Color::red());
  Canvas* second = GameObject::Create("Second")->AddComponent<Canvas>();
  AddImage("Green", {0, 0, 100, 100}, second->GetTransform())->SetColor(Color::green());
  // Both images cover the same square, so the sampled pixel shows whichever canvas is on top.
  // Moving this one from 1 to -1 must reverse the result.
  canvas->SetSortingOrder(1);
  Frames(1);
  EXPECT_EQ(At(50, 50), Color32(255, 0, 0, 255));
  canvas->SetSortingOrder(-1);
  Frames(2);
  EXPECT_EQ(At(50, 50), Color32(0, 255, 0, 255));
}

// A graphic kept from frame to frame keeps its mesh and its recorded key;
// each case changes one thing it draws with, and the screen must then be
// what a fresh recording of the same canvas draws.
TEST_F(UiRenderTest, AGraphicThatChangesOneThingIsDrawnAfresh) {
  RenderSystem::Install();
  auto texture = std::make_shared<Texture2D>(8, 8);
  // Every texel gets its own colour, so a shift in texture coordinates changes the picture. The
  // values stay within a byte: i = 63 gives 252 and 66.
  for (int i = 0; i < 64; ++i) texture->PixelData()[i] = Color32(uint8_t(i * 4), uint8_t(255 - i * 3), 90, 255);
  texture->Apply();
  auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100);
  auto half = Sprite::Create(texture, Rect(0, 0, 4, 8), {0.5f, 0.5f}, 100);
  Image* image = AddImage("Picture", {120, 80, 160, 120});
  image->SetSprite(sprite.get());
  AddImage("Still", {300, 80, 60, 60})->SetColor(Color::green());
  // Returns a copy, because later frames draw over the screen's pixels.
  auto screen = [] {
    const Color32* p = Screen::Image().PixelData();
    return std::vector<Color32>(p, p + size_t(Screen::Width()) * Screen::Height());
  };
  // The cases run in order on the same image and their changes add up, so each must still show on
  // top of the earlier ones.
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"its colour", [&] { image->SetColor(Color(1, 0.5f, 0.25f, 1)); }},
      {"its sprite's texture coordinates", [&] { image->SetSprite(half.get()); }},
      {"its fill",
       [&] {
         image->SetType(ImageType::Filled);
         image->SetFillMethod(FillMethod::Horizontal);
         image->SetFillAmount(0.6f);
       }},
      {"a texel of its texture",
       [&] {
         // Index 9 is column 1, row 1 of the 8 x 8 texture. It stays visible after the earlier
         // cases: the half sprite shows columns 0 to 3, and a 0.6 fill keeps the first 2.4 of
         // them.
         texture->PixelData()[9] = Color32(255, 255, 255, 255);
         texture->Apply();
       }},
      {"its group's alpha", [&] { image->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(2);
    const std::vector<Color32> before = screen();
    c.change();
    Frames(1);
    const std::vector<Color32> retained = screen();
    // Without this, a change that had no effect would pass the comparison below.
    EXPECT_TRUE(retained != before) << "the change shows";
    detail::RetainedRecorder::Reset();
    Frames(1);
    EXPECT_TRUE(retained == screen()) << "the same as a fresh recording";
  }
}
