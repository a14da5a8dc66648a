// Undo, redo and the fresh page in the real scene, tapped through the input
// service as a child taps them: every quick tap counts; a tap on the fresh
// page asks to be held.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/input/input.h"
#include "game/painting/painting.h"
#include "game/painting/painting_ui_hold_button.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

class PageEditsTest : public PaintingSceneTest {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    OpenScene();
    Wait(3);  // past the instructions
    m_logic->lineConfig().paintRegions = false;
    m_page = ScreenCentre("Capture Frame Square");
  }
  // `count` dots across the page, each its own undo step.
  void Dots(int count) {
    for (int i = 0; i < count; ++i) {
      const Engine::Vector2 at = m_page + Engine::Vector2{float(i % 8) * 6 - 24, float(i / 8) * 6 - 12};
      Stroke(at, at + Engine::Vector2{2, 0}, 1);
    }
  }
  // A tap on a button (down, one frame, up) and `gap` frames to the next.
  void QuickTap(const std::string& name, int gap) {
    const Engine::Vector2 at = ScreenCentre(name);
    Engine::Input::FeedPointerDown(0, at);
    Frames(1);
    Engine::Input::FeedPointerUp(0, at);
    Frames(gap);
  }
  Engine::Vector2 m_page;
};

TEST_F(PageEditsTest, EveryQuickTapOnUndoAndRedoCounts) {
  Dots(40);
  ASSERT_EQ(m_logic->history().AppliedCount(), 40);
  for (int gap : {2, 10, 30}) {
    SCOPED_TRACE(gap);
    for (int i = 0; i < 30; ++i) QuickTap("Undo", gap);
    Frames(3);
    EXPECT_EQ(m_logic->history().AppliedCount(), 10) << "thirty taps undo thirty steps";
    for (int i = 0; i < 30; ++i) QuickTap("Redo", gap);
    Frames(3);
    EXPECT_EQ(m_logic->history().AppliedCount(), 40) << "and thirty redo them";
  }
}

// A tap on the fresh page does not clear it but says and shows that it
// wants holding; a hold clears the page and shows no hint.
TEST_F(PageEditsTest, ATapOnTheFreshPageSaysAndShowsHoldMe) {
  Dots(1);
  auto* fresh = FindComponent<MFN::Painting::PaintingUIHoldButton>("Fresh Page");
  ASSERT_NE(fresh, nullptr);
  Engine::GameObject* hint = Find("Hold Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->ActiveInHierarchy());
  QuickTap("Fresh Page", 10);
  EXPECT_TRUE(hint->ActiveInHierarchy()) << "the hint shows";
  EXPECT_TRUE(FernHall::Audio::AudioManager::Instance()->IsPlaying(fresh->m_voTapped) ||
              FernHall::Audio::AudioManager::Instance()->GetChannel(fresh->m_voTapped))
      << "and the voice says it";
  EXPECT_FALSE(Engine::AssetLoader::Locate(fresh->m_voTapped.RuntimeKey()).empty()) << "a voice line that exists";
  EXPECT_EQ(m_logic->history().AppliedCount(), 1) << "a tap clears nothing";
  Wait(2.5f);
  EXPECT_FALSE(hint->ActiveInHierarchy()) << "and goes again";

  const Engine::Vector2 at = ScreenCentre("Fresh Page");
  Engine::Input::FeedPointerDown(0, at);
  Wait(1.2f);
  Engine::Input::FeedPointerUp(0, at);
  Frames(3);
  EXPECT_EQ(m_logic->history().AppliedCount(), 2) << "held, it cleared the page as a step";
  EXPECT_FALSE(hint->ActiveInHierarchy());
}

}  // namespace
}  // namespace Marrowfen::Testing
