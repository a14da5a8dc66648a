/*
 * Checks the loading manager by counting frames between a request and the moment the new scene
 * becomes active. MakeManager builds one from a settings struct, a test hands an asynchronous load
 * to Show or ManualShow, and FramesUntilScene steps the engine until the switch. After that the
 * display should fade out and IsLoading turn false, unless manual control holds it up. Further
 * tests cover the progress display, the hide flags, a dropped second load, a missing template, the
 * show sound and the spinning wheel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/screen.h"
#include "audio/audio_manager.h"
#include "loading/loading.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Fernhall::Loading::LoadingDisplayTemplate;
using Fernhall::Loading::LoadingManager;

// The defaults give no minimum time, all parts visible and the real display template. Tests fill
// the struct by position, as in {0, true, false, false}, so reordering the fields would silently
// change what they set.
struct ManagerSettings {
  float minTime = 0;
  bool hideBar = false, hideWheel = false, hideText = false;
  std::string displayTemplate = LoadingDisplayTemplate::kName;
};

class LoadingManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A small screen keeps the display's drawing cheap: these tests count frames.
    Engine::Screen::SetResolution(160, 120);
    // The template has to be registered before MakeManager runs, because the manager is given it
    // by name and builds its display on activation.
    LoadingDisplayTemplate::Register();
    for (const char* name : {"First", "Next", "Other"})
      Engine::SceneManager::RegisterScene(name, [](Engine::Scene&) { Engine::GameObject::Create("Content"); });
    // Starting in a known scene makes the arrival of Next or Other a real change.
    Engine::SceneManager::LoadSceneImmediate("First");
  }
  // The manager as a template would make it: settings before its creation step.
  LoadingManager* MakeManager(const ManagerSettings& s = {}) {
    Engine::GameObject* go = Engine::GameObject::CreateInactive("LoadingManager");
    auto* m = go->AddComponent<LoadingManager>();
    m->SetTemplateDisplay(s.displayTemplate);
    m->SetMinTimeToShow(s.minTime);
    m->SetHideProgressBar(s.hideBar);
    m->SetHideSpinnyWheel(s.hideWheel);
    m->SetHidePercentageText(s.hideText);
    // Activation runs the creation step with the settings above in place. The display exists when
    // this returns, without a frame having passed.
    go->SetActive(true);
    return m;
  }
  static std::string Active() { return Engine::SceneManager::GetActiveScene()->Name(); }
  // Frames until the active scene is `name`; -1 if it never was within `limit`.
  int FramesUntilScene(const std::string& name, int limit = 300) {
    // A frame runs before each check, so the smallest result is 1 and a result above 0 means the
    // scene was reached.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (Active() == name) return i;
    }
    return -1;
  }
};

TEST_F(LoadingManagerTest, DisplayIsBuiltOnceAsAHiddenChildOfTheManager) {
  LoadingManager* m = MakeManager();
  ASSERT_TRUE(m->Display());
  EXPECT_TRUE(m->HasDisplayLoaded());
  EXPECT_EQ(m->Display()->GetTransform()->Parent(), m->GetTransform());
  EXPECT_FALSE(m->Display()->GetGameObject()->ActiveSelf());
  // Alpha 0 is the state from which the show animation can fade the background in.
  EXPECT_EQ(m->Display()->BackgroundImage->GetColor().a, 0);
  // The display is a child of the manager, so being in the persistent scene lets both survive the
  // switch they are meant to cover.
  EXPECT_EQ(m->GetGameObject()->GetScene(), Engine::SceneManager::PersistentScene());
}

// The new scene activates only once the show animation has ended and the
// minimum time has passed, whichever comes later; the display then hides.
TEST_F(LoadingManagerTest, ActivationWaitsForShowAnimationAndMinimumTime) {
  // Seconds become frames at 60 per second, rounded up because the animation can only end on a
  // whole frame.
  const int showFrames = static_cast<int>(std::ceil(LoadingDisplayTemplate::kShowSeconds * 60));
  struct Case {
    float minTime;
    int earliest, latest;  // frames from Show to activation
  } cases[] = {
      {0.0f, showFrames, showFrames + 2},  // the scene is ready long before the animation ends
      {1.0f, 60, 62},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case, so the engine is reset and set up again by hand.
    // Each case then starts in First with no manager left from the one before.
    Engine::App::Reset();
    SetUp();
    LoadingManager* m = MakeManager({c.minTime});
    auto op = Engine::SceneManager::LoadSceneAsync("Next");
    m->Show(op);
    EXPECT_TRUE(m->IsLoading());
    EXPECT_TRUE(m->Display()->GetGameObject()->ActiveSelf());
    // Show holds the load back: the scene may finish loading but can't become active until the
    // manager allows it.
    EXPECT_FALSE(op->AllowSceneActivation());
    int frames = FramesUntilScene("Next");
    // The window has two frames of slack. A minimum time of 1 second is 60 frames, so activation
    // may come at frame 60, 61 or 62.
    EXPECT_GE(frames, c.earliest) << c.minTime;
    EXPECT_LE(frames, c.latest) << c.minTime;
    EXPECT_TRUE(m->ShowComplete());
    EXPECT_TRUE(m->HasTriggeredActivation());
    // The display covers the switch, then hides over the new scene.
    EXPECT_TRUE(m->Display()->GetGameObject()->ActiveSelf());
    // The result isn't checked here, since a timeout shows up in the expectations that follow.
    Engine::App::RunUntil([&] { return !m->IsLoading(); }, 60);
    EXPECT_TRUE(m->DidTriggerFadeOutAnimation());
    EXPECT_FALSE(m->Display()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m->CurrentLoadingOperation());
  }
}

TEST_F(LoadingManagerTest, ManualControlKeepsTheDisplayUpUntilComplete) {
  LoadingManager* m = MakeManager();
  m->ManualShow(Engine::SceneManager::LoadSceneAsync("Next"));
  ASSERT_GT(FramesUntilScene("Next"), 0);
  // A full second after the switch, by which time an automatic load would have begun to fade out.
  Frames(60);
  EXPECT_TRUE(m->IsLoading());
  EXPECT_FALSE(m->DidTriggerFadeOutAnimation());
  EXPECT_TRUE(m->Display()->GetGameObject()->ActiveSelf());
  m->ManualLoadingComplete();
  // The fade-out has to begin by the next frame; IsLoading stays true until it has ended, hence
  // the longer wait below.
  Frames(1);
  EXPECT_TRUE(m->DidTriggerFadeOutAnimation());
  EXPECT_TRUE(Engine::App::RunUntil([&] { return !m->IsLoading(); }, 60));
}

TEST_F(LoadingManagerTest, ManualLoadingCompleteWithoutManualControlChangesNothing) {
  LoadingManager* m = MakeManager();
  m->Show(Engine::SceneManager::LoadSceneAsync("Next"));
  Frames(3);
  // Called in the middle of an ordinary load, this must neither end it nor switch it to manual
  // control. The load then finishes by itself as usual.
  m->ManualLoadingComplete();
  EXPECT_TRUE(m->IsLoading());
  EXPECT_FALSE(m->IsManualControl());
  ASSERT_GT(FramesUntilScene("Next"), 0);
  EXPECT_TRUE(Engine::App::RunUntil([&] { return !m->IsLoading(); }, 60));
}

TEST_F(LoadingManagerTest, ProgressShowsOnTheBarAndAsAWholePercentRoundedUp) {
  LoadingManager* m = MakeManager();
  // The percentage is rounded up, so 0.001 gives 0.1 and shows 1%, and 0.901 gives 90.1 and shows
  // 91%. The 0.9 case makes sure that float error doesn't push an exact 90 up to 91. Above 1 the
  // two outputs differ: 1.5 shows 150% while the bar's fill stops at 1.
  struct Case {
    float progress;
    const char* text;
    float fill;
  } cases[] = {{0, "0%", 0}, {0.001f, "1%", 0.001f}, {0.5f, "50%", 0.5f},
               {0.9f, "90%", 0.9f}, {0.901f, "91%", 0.901f}, {1, "100%", 1}, {1.5f, "150%", 1}};
  for (const Case& c : cases) {
    m->SetProgress(c.progress);
    EXPECT_EQ(m->Display()->PercentLoadedText->GetText(), c.text) << c.progress;
    EXPECT_FLOAT_EQ(m->Display()->BarFillMask->FillAmount(), c.fill) << c.progress;
  }
}

TEST_F(LoadingManagerTest, HideFlagsKeepTheirPartsHidden) {
  struct Case {
    bool hideBar, hideWheel, hideText;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const Case& c : cases) {
    LoadingManager* m = MakeManager({0, c.hideBar, c.hideWheel, c.hideText});
    auto* d = m->Display();
    // ActiveSelf reads an object's own flag and ignores its parents, so the holder and the part
    // inside it are checked separately.
    EXPECT_EQ(d->BarHolder->ActiveSelf(), !c.hideBar);
    EXPECT_EQ(d->BarFillMask->GetTransform()->Parent()->GetGameObject()->ActiveSelf(), !c.hideBar);
    EXPECT_EQ(d->IconWheel->ActiveSelf(), !c.hideWheel);
    EXPECT_EQ(d->TextHolder->ActiveSelf(), !c.hideText);
    EXPECT_EQ(d->PercentLoadedText->GetGameObject()->ActiveSelf(), !c.hideText);
    // Removes this case's manager at once, so the next MakeManager doesn't meet a living instance.
    Engine::DestroyImmediate(m->GetGameObject());
  }
}

TEST_F(LoadingManagerTest, SecondShowDuringALoadIsDropped) {
  LoadingManager* m = MakeManager();
  auto first = Engine::SceneManager::LoadSceneAsync("Next");
  auto second = Engine::SceneManager::LoadSceneAsync("Other");
  Engine::LogCapture log;
  m->Show(first);
  m->Show(second);
  // The message names both scenes and must appear once, for the second call alone.
  EXPECT_EQ(log.Count("[LoadingManager] Already loading 'Next'; the load of 'Other' is dropped"), 1);
  EXPECT_GT(FramesUntilScene("Next"), 0);
  // Gives Other ample time to take over if its load had been kept for later.
  Frames(90);
  EXPECT_EQ(Active(), "Next");
  EXPECT_FALSE(second->IsDone());
}

TEST_F(LoadingManagerTest, MissingDisplayTemplateLetsLoadsThroughUncovered) {
  // Capturing starts before the manager is made, because the message is logged during its
  // creation.
  Engine::LogCapture log;
  LoadingManager* m = MakeManager({0, false, false, false, "NoSuchDisplay"});
  EXPECT_EQ(log.CountContaining("[LoadingManager] Display template 'NoSuchDisplay' did not give a LoadingDisplay"),
            1);
  m->Show(Engine::SceneManager::LoadSceneAsync("Next"));
  // With no display there is no show animation to wait for, and the minimum time is 0, so five
  // frames are enough.
  EXPECT_GT(FramesUntilScene("Next", 5), 0);
}

TEST_F(LoadingManagerTest, ShowSoundPlaysWithTheFirstDisplayOnly) {
  LoadingManager* m = MakeManager();
  auto* audio = FernHall::Audio::AudioManager::Instance();
  const std::string key = LoadingDisplayTemplate::kSfxShowGuid;
  m->Show(Engine::SceneManager::LoadSceneAsync("Next"));
  ASSERT_TRUE(Engine::App::RunUntil([&] { return audio->IsPlaying(key); }, 30));
  // Waits for the sound to end as well as the load. A sound still playing from the first display
  // would otherwise be taken for one started by the second.
  ASSERT_TRUE(Engine::App::RunUntil([&] { return !m->IsLoading() && !audio->IsPlaying(key); }, 600));
  m->Show(Engine::SceneManager::LoadSceneAsync("Other"));
  // The same 30 frames in which the first sound was heard must now pass in silence, while the
  // second load still completes.
  EXPECT_FALSE(Engine::App::RunUntil([&] { return audio->IsPlaying(key); }, 30));
  EXPECT_TRUE(Engine::App::RunUntil([&] { return Active() == "Other"; }, 120));
}

TEST_F(LoadingManagerTest, WheelTurnsClockwiseByItsStepEachFrame) {
  Engine::GameObject* go = Engine::GameObject::Create("Wheel");
  // The wheel component turns its object without a manager or a display.
  go->AddComponent<Fernhall::Loading::LoadingWheel>()->SetSpeed(5);
  Frames(3);
  // Three frames of -5 degrees about z: 345 degrees as a positive angle.
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().z, 345, 1e-3);
}

}  // namespace
}  // namespace Marrowfen::Testing
