// The sticker tool in the real scene, through the event system and the
// input service: the tray takes the palette's place with big buttons for
// every sticker, a touch lifts the chosen sticker and a lift sticks it into
// the drawing at the chosen size (recorded, one undo step), and a sticker
// taken off the page goes back unstamped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_loader.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

using namespace MFN::Painting;
using FernHall::Games::Painting::PaintingCanvasController;
using FernHall::Games::Painting::PaintingStrokeRecord;

class PaintingStickersTest : public PaintingSceneTest {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    OpenScene();
    Wait(2.5f);
    m_canvas = m_logic->canvases().front().Get();
    Tap("Tool-Sticker");
    m_state = m_logic->m_stickerState->GetComponent<PaintingStateStickers>();
  }
  std::vector<Engine::Color32> Drawing() const {
    const Engine::RenderTexture& rt = *m_canvas->renderTexture();
    return {rt.PixelData(), rt.PixelData() + size_t(rt.Width()) * rt.Height()};
  }
  // The bounding box width of the pixels that differ from `before`; 0 for none.
  int ChangedWidth(const std::vector<Engine::Color32>& before) const {
    const std::vector<Engine::Color32> now = Drawing();
    const int w = m_canvas->renderTexture()->Width();
    int x0 = w, x1 = -1;
    for (size_t i = 0; i < now.size(); ++i)
      if (!(now[i] == before[i])) x0 = std::min(x0, int(i) % w), x1 = std::max(x1, int(i) % w);
    return x1 < 0 ? 0 : x1 - x0 + 1;
  }
  // Down at `from`, two moves, lift at `to`.
  void Drag(Engine::Vector2 from, Engine::Vector2 to) {
    Engine::Input::FeedPointerDown(0, from);
    Frames(1);
    Engine::Input::FeedPointerMove(0, Engine::Vector2::Lerp(from, to, 0.5f));
    Frames(1);
    Engine::Input::FeedPointerMove(0, to);
    Frames(1);
    m_liftedAt = m_state->lifted() ? m_state->m_preview->GetTransform()->Position() : Engine::Vector3{};
    Engine::Input::FeedPointerUp(0, to);
    Frames(2);
  }
  int StickerEvents() const {
    std::string error;
    auto events = PaintingStrokeRecord::Parse(m_canvas->strokeRecord().Bytes(), error);
    return int(std::count_if(events->begin(), events->end(), [](const auto& e) {
      return e.type == PaintingStrokeRecord::EventType::Sticker && e.sticker == "duck";
    }));
  }

  PaintingCanvasController* m_canvas = nullptr;
  PaintingStateStickers* m_state = nullptr;
  Engine::Vector3 m_liftedAt;
};

TEST_F(PaintingStickersTest, TheTrayTakesThePalettesPlaceWithBigButtonsForEverySticker) {
  auto* tray = FindComponent<PaintingUIStickerTray>("Sticker Tray");
  ASSERT_NE(tray, nullptr);
  EXPECT_TRUE(tray->GetGameObject()->ActiveInHierarchy());
  EXPECT_FALSE(Find("Palette")->ActiveInHierarchy());
  EXPECT_GE(tray->m_stickers.size(), 24u);
  EXPECT_EQ(tray->m_tabs.size(), 4u);
  EXPECT_EQ(m_state->chosen(), tray->m_stickers.front().name) << "a sticker is ready at once";
  const float scale = 768.0f / 192;  // the fixture's screen is a quarter of 1024 x 768
  for (const auto& sticker : tray->m_stickers) {
    const auto c = Find("Sticker-" + sticker.name)->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    EXPECT_GE((c[2].x - c[0].x) * scale, 80 - 0.01f) << sticker.name;
    EXPECT_FALSE(
        Engine::AssetLoader::Locate(PaintingStickerSet::ArtAddress(sticker.name), typeid(Engine::Texture2D)).empty())
        << sticker.name << " has its picture in the catalog";
    EXPECT_FALSE(Engine::AssetLoader::Locate(sticker.voName.RuntimeKey()).empty()) << sticker.name << " says its name";
  }
  EXPECT_FALSE(Engine::AssetLoader::Locate(m_state->m_voTray.RuntimeKey()).empty()) << "the tray speaks";

  // A tab shows its category's stickers only.
  Tap("Stickers-food");
  EXPECT_TRUE(Find("Sticker-apple")->ActiveInHierarchy());
  EXPECT_FALSE(Find("Sticker-cat")->ActiveInHierarchy());

  Tap("Tool-Marker");
  EXPECT_FALSE(tray->GetGameObject()->ActiveInHierarchy());
  EXPECT_TRUE(Find("Palette")->ActiveInHierarchy());
}

TEST_F(PaintingStickersTest, ADragLiftsTheStickerAndTheLiftSticksItAtItsSizeAsOneUndoStep) {
  Tap("Sticker-duck");
  ASSERT_EQ(m_state->chosen(), "duck");
  const Engine::Vector2 page =
      Engine::Camera::Main()->WorldToScreenPoint(Engine::Vector3(m_canvas->position().x, m_canvas->position().y, 0));
  const std::vector<Engine::Color32> blank = Drawing();
  const int stepsBefore = m_logic->history().StepCount();
  struct Case {
    const char* size;
    float scale;
  };
  const Case cases[] = {{"Size-Small", PaintingStateStickers::c_sizes[0]},
                        {"Size-Big", PaintingStateStickers::c_sizes[2]}};
  int placed = 0;
  for (const Case& c : cases) {
    Tap(c.size);
    const std::vector<Engine::Color32> before = Drawing();
    Drag(page + Engine::Vector2{-20, -10}, page);
    EXPECT_NEAR(m_liftedAt.x, m_canvas->position().x, 4.1f) << c.size << ": the lifted sticker is at the finger";
    EXPECT_NEAR(m_liftedAt.y, m_canvas->position().y, 4.1f) << c.size;
    EXPECT_FALSE(m_state->lifted());
    // The duck's picture is 192 pixels wide, most of it duck (its white rim does not show on white paper).
    const int width = ChangedWidth(before);
    EXPECT_LE(width, 192 * c.scale + 2) << c.size;
    EXPECT_GE(width, 192 * c.scale * 0.7f) << c.size << ": stuck at its size";
    EXPECT_EQ(m_logic->history().StepCount(), stepsBefore + ++placed) << c.size;
  }
  EXPECT_EQ(StickerEvents(), 2) << "each sticker is in the stroke record";

  // Lifted off the page: back to the tray, nothing stuck.
  const std::vector<Engine::Color32> before = Drawing();
  Drag(page, page + Engine::Vector2{0, 68});
  EXPECT_EQ(ChangedWidth(before), 0);
  EXPECT_EQ(StickerEvents(), 2);

  m_logic->UE_Undo();
  m_logic->UE_Undo();
  Frames(2);
  EXPECT_EQ(ChangedWidth(blank), 0) << "two undos take both stickers away";
}

// A fill still growing when the sticker tool is picked ends first, so the
// sticker that follows is a step of its own (and its save is not held up).
TEST_F(PaintingStickersTest, AFillStillGrowingEndsWhenTheStickersOpen) {
  Tap("Tool-Bucket");
  Tap("Paint-#FF3234");
  const Engine::Vector2 page =
      Engine::Camera::Main()->WorldToScreenPoint(Engine::Vector3(m_canvas->position().x, m_canvas->position().y, 0));
  TapAt(page + Engine::Vector2{0, -50});  // the sand along the bottom of the page
  const int steps = m_logic->history().StepCount();
  Tap("Tool-Sticker");
  EXPECT_EQ(m_canvas->OpenLineCount(), 0) << "the fill has finished";
  EXPECT_EQ(m_logic->history().StepCount(), steps + 1) << "as a step of its own";
  const std::vector<Engine::Color32> filled = Drawing();
  Drag(page, page);
  EXPECT_GT(ChangedWidth(filled), 0);
  EXPECT_EQ(m_logic->history().StepCount(), steps + 2);
  m_logic->UE_Undo();
  Frames(2);
  EXPECT_EQ(ChangedWidth(filled), 0) << "undo takes the sticker back, not the fill";
}

// A capture runs over the sticker tool like over any other: its tray and
// sizes stay where they are through the countdown and the card (the palette
// does not come back in their place), and the tool is still on afterwards.
TEST_F(PaintingStickersTest, TheTrayStaysThroughACapture) {
  auto trayShows = [this] {
    return Find("Sticker Tray")->ActiveInHierarchy() && Find("Sticker Sizes")->ActiveInHierarchy() &&
           !Find("Palette")->ActiveInHierarchy();
  };
  Tap("Capture Button");
  ASSERT_EQ(CurrentState(), "Capture");
  EXPECT_TRUE(trayShows()) << "during the countdown";
  Wait(3.0f);
  ASSERT_TRUE(Find("Overlay")->ActiveInHierarchy());
  EXPECT_TRUE(trayShows()) << "while the card shows";
  Wait(3.5f);
  ASSERT_FALSE(Find("Overlay")->ActiveInHierarchy());
  EXPECT_EQ(CurrentState(), "Stickers");
  EXPECT_TRUE(trayShows()) << "after the card";

  Tap("Tool-Marker");
  EXPECT_FALSE(Find("Sticker Tray")->ActiveInHierarchy());
  EXPECT_TRUE(Find("Palette")->ActiveInHierarchy());
}

// A damaged sticker list gives one log line naming the file and an empty
// tray, or, for one bad entry, that entry left out.
TEST(PaintingStickerSetTest, ABadListIsNamedInOneLogLine) {
  const std::string dir = MakeTempDir("marrowfen-sticker-list");
  struct Case {
    const char* what;
    const char* text;  // none: no file
    const char* logged;
    size_t stickers;
  };
  const Case cases[] = {
      {"missing", nullptr, "cannot be read", 0},
      {"malformed", R"({"categories": [{"category": "food", "stickers": ["apple"})", "is malformed", 0},
      {"no categories", R"({"stickers": []})", "is malformed", 0},
      {"a path for a name", R"({"categories": [{"category": "food", "stickers": ["apple", "../../etc"]}]})",
       "has an entry \"../../etc\" in 'food' that is not a sticker name", 1},
  };
  for (const Case& c : cases) {
    const std::string file = dir + "/" + c.what + ".json";
    if (c.text) {
      ASSERT_TRUE(Engine::Files::WriteAtomic(file, std::string_view(c.text)));
    }
    Engine::LogCapture log;
    const auto categories = PaintingStickerSet::Load(file);
    size_t stickers = 0;
    for (const auto& category : categories) stickers += category.stickers.size();
    EXPECT_EQ(stickers, c.stickers) << c.what;
    EXPECT_EQ(log.CountContaining("[PaintingStickerSet] Sticker list " + file), 1) << c.what;
    EXPECT_EQ(log.CountContaining(c.logged), 1) << c.what;
  }
}

}  // namespace
}  // namespace Marrowfen::Testing
