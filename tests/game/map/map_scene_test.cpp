// The map scene's flow on the virtual clock: alert timing and order, taps on
// alerts and bar buttons, the paint button, the return from painting and
// the completion of the game.
#include "tests/game/map/map_fixture.h"

#include <set>

#include "audio/voice_captions.h"

#include "engine/ui/window_panel.h"
#include "game/shell/profile_manager.h"
#include "loading/loading_manager.h"

namespace MapTesting {
namespace {

using MFN::Scenes::MapScene;

// Runs whole visits to the map on the virtual clock and reads the state machine, the alerts, the
// log and the profile at chosen frames. What is stored before LoadMap picks the path: a first play
// gives the intro, a saved artwork gives the return from painting, and otherwise the visit starts
// interactive. In the interactive state a timer moves alerts one by one from the available list to
// the open ones, and a popup holds that timer up. The return path plays the video, changes the
// icon, checks for completion and ends in the interactive state too. Many waits are counted to the
// frame, so a changed delay or an extra frame in a tap helper shifts them.
TEST_F(MapSceneTest, AlertsAppearAfterTheFirstDelayThenOneEveryRescueDelayInRandomOrder) {
  PrepareInteractiveVisit();
  Engine::LogCapture log;
  LoadMap();
  EXPECT_EQ(State(), "Interactive");
  ASSERT_NE(interactive, nullptr);
  interactive->_rescueDelay = 1.0f;  // read by the timer on each pass
  EXPECT_EQ(manager->AvailableRescueAlerts().size(), 7u);

  // Stops one frame short of the delay, so that the single frame below is the one that must open
  // the first alert.
  Frames(FramesFor(MapScene::kFirstDelay) - 1);
  EXPECT_TRUE(OpenAlerts().empty());
  Frames(1);
  std::vector<CH> order = OpenAlerts();
  ASSERT_EQ(order.size(), 1u);
  // Opening an alert takes it off the available list, seven to six, which is what keeps a friend
  // from being drawn twice.
  EXPECT_EQ(manager->AvailableRescueAlerts().size(), 6u);
  EXPECT_TRUE(Alert(order[0])->IsActive());

  std::vector<CH> appeared = order;
  // Here n is the number of alerts expected at the end of the pass. For n = 2, one is still open
  // after 59 frames and the 60th opens the second.
  for (int n = 2; n <= 7; ++n) {
    Frames(59);
    EXPECT_EQ(OpenAlerts().size(), static_cast<size_t>(n - 1)) << "before alert " << n;
    Frames(1);
    std::vector<CH> now = OpenAlerts();
    ASSERT_EQ(now.size(), static_cast<size_t>(n)) << "alert " << n;
    // The open list says which alerts are up, not when each came, so the newcomer is found by
    // comparison and appended. The size check above allows one newcomer a pass.
    for (CH c : now)
      if (std::find(appeared.begin(), appeared.end(), c) == appeared.end()) appeared.push_back(c);
  }
  EXPECT_EQ(log.Count("No more rescue alerts."), 1);
  EXPECT_FALSE(interactive->IsAlertTimerRunning());
  // Sorted as a copy, because the order of arrival is still needed for the two comparisons that
  // follow.
  std::vector<CH> sorted = appeared;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<CH>{CH::Colonel_Wemby, CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy,
                                     CH::Zephyr}));
  // A fair draw gives map order once in 5040 runs (7!), and the fixed seed makes the result the
  // same on each run.
  EXPECT_NE(appeared, sorted) << "the alerts came in map order";

  // The same seed gives the same order.
  const std::vector<CH> first = appeared;
  // Reset comes before the seed and the seed before the load, so the draws of the second run start
  // from the same point. The scene is new as well, which is why the short delay is set again.
  Engine::App::Reset();
  Engine::Random::InitState(1234);
  PrepareInteractiveVisit();
  LoadMap();
  interactive->_rescueDelay = 1.0f;
  std::vector<CH> again;
  Frames(FramesFor(MapScene::kFirstDelay));
  // Each pass reads first and waits afterwards: the first sees the alert that the first delay
  // brought, the seventh sees the last one after six waits of a second, and its own wait brings
  // nothing new.
  for (int n = 1; n <= 7; ++n) {
    for (CH c : OpenAlerts())
      if (std::find(again.begin(), again.end(), c) == again.end()) again.push_back(c);
    Frames(60);
  }
  EXPECT_EQ(again, first);
}

TEST_F(MapSceneTest, AnAppearingAlertGlidesTheMapToItAndLightsItsBarButton) {
  PrepareInteractiveVisit();
  LoadMap();
  Frames(FramesFor(MapScene::kFirstDelay));
  ASSERT_EQ(OpenAlerts().size(), 1u);
  MFN::Map::RescueAlert* alert = Alert(OpenAlerts()[0]);
  MFN::Map::MapMover* mover = manager->MapMover.Get();
  EXPECT_TRUE(mover->IsMapMovingAutomatically());
  Engine::Vector3 target = mover->MapLocationTarget();
  // CheckBounds leaves the target as it is, so it was already clamped; a target beyond the edge
  // could not be reached by the glide.
  EXPECT_EQ(target, mover->CheckBounds(target));
  Frames(180);
  EXPECT_FALSE(mover->IsMapMovingAutomatically());
  // The glide moves by whole screen pixels: it ends within one of the target.
  ASSERT_GT(mover->_pixelsPerUnit, 0);
  // One pixel in world units is the tolerance: at 50 pixels per unit, for instance, it would be
  // 0.02.
  EXPECT_NEAR(mover->_map->Position().x, target.x, 1 / mover->_pixelsPerUnit);
  EXPECT_NEAR(mover->_map->Position().y, target.y, 1 / mover->_pixelsPerUnit);

  auto* btn = manager->AlertBtns()[static_cast<size_t>(alert->Character())];
  EXPECT_TRUE(btn->IsInteractive());  // 1.2 s have passed
  EXPECT_TRUE(btn->_btnOn->ActiveSelf());

  // The news names the friend, in words and in its own voice line.
  auto* news = Engine::FindObjectOfType<MFN::Map::UiNewsPopup>();
  const std::string name = Globals::Name(alert->Character());
  EXPECT_EQ(news->_caption->GetText(), FernHall::Audio::VoiceCaptions::Load().Get("vo_news_" + name));
  // The enum name has an underscore where the caption has a space. Colonel_Wemby is the one name
  // this affects, so it alone is spelled out.
  EXPECT_NE(news->_caption->GetText().find(name == "Colonel_Wemby" ? "Colonel Wemby" : name), std::string::npos);
  EXPECT_NE(news->_headline->GetText().find("needs help"), std::string::npos);
  // A set drops duplicates, so two friends sharing a clip would leave fewer than seven entries.
  std::set<std::string> newsClips;
  for (int c = 0; c < Globals::kCharacterCount; ++c) {
    auto clips = manager->GetRescueAlertVO(static_cast<CH>(c));
    // The friend's own line is the middle of the three clips; the size is asserted first because
    // the next lines index it.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1], Engine::AssetKey::FromAddress("Audio/vo_news_" + Globals::Name(static_cast<CH>(c))));
    newsClips.insert(clips[1].AssetGUID());
  }
  EXPECT_EQ(newsClips.size(), 7u);  // one clip per friend
}

TEST_F(MapSceneTest, TappingAnAlertOpensItsPopupAndStopsTheTimerUntilThePopupCloses) {
  PrepareInteractiveVisit();
  Engine::LogCapture log;
  LoadMap();
  interactive->_rescueDelay = 1.0f;
  // With a delay of one second the extra 200 frames leave room for further alerts, at 60, 120 and
  // 180 frames after the first. That is why the checks below compare with a count taken here and
  // not with one.
  Frames(FramesFor(MapScene::kFirstDelay) + 200);  // first alert shown, map settled
  ASSERT_GE(OpenAlerts().size(), 1u);
  const size_t shownBefore = OpenAlerts().size();
  MFN::Map::RescueAlert* alert = Alert(OpenAlerts()[0]);
  auto* popup = Engine::FindObjectOfType<MFN::Map::UiRescuePopup>(true);
  auto* window = popup->GetComponent<Engine::WindowPanel>();
  EXPECT_FALSE(window->IsOn());

  TapWorld(alert->GetTransform()->Position());
  EXPECT_EQ(log.Count("TAP Character=" + Globals::Name(alert->Character())), 1);
  EXPECT_TRUE(window->IsOn());
  EXPECT_EQ(popup->ShownCharacter(), alert->Character());
  EXPECT_TRUE(popup->_characters[static_cast<size_t>(alert->Character())]->ActiveSelf());
  EXPECT_TRUE(popup->_lineartPreviews[static_cast<size_t>(alert->Character())]->ActiveSelf());
  EXPECT_FALSE(interactive->IsAlertTimerRunning());

  Frames(240);  // no alerts while the popup is open
  EXPECT_GE(OpenAlerts().size(), shownBefore);
  const size_t whileOpen = OpenAlerts().size();
  // Two seconds would bring two more alerts if the timer still ran, and the count must not move.
  Frames(120);
  EXPECT_EQ(OpenAlerts().size(), whileOpen);

  TapObject("CloseButton");
  EXPECT_TRUE(interactive->IsAlertTimerRunning());
  // Closing starts a full new delay, so 60 frames bring exactly one more alert and not a burst to
  // make up for the time the popup was open.
  Frames(60);
  EXPECT_EQ(OpenAlerts().size(), whileOpen + 1);
}

TEST_F(MapSceneTest, APopupClosedDuringTheFirstDelayStartsASecondTimerThatEndsQuietly) {
  PrepareInteractiveVisit();
  Engine::LogCapture log;
  LoadMap();
  interactive->_rescueDelay = 1.0f;
  Frames(50);  // the bar has grown in
  // Lights the button directly, since no alert has appeared yet that would do it and an off button
  // ignores taps.
  manager->AlertBtns()[static_cast<size_t>(CH::Nib)]->ShowCompleted();
  TapObject("BarBtn_Nib");
  Frames(20);
  TapObject("CloseButton");  // a timer starts beside the first-alert routine
  // Each TapObject takes two frames, so the two taps and the 20 frames between them make 24, after
  // the first 50. Subtracting both and adding one lands a single frame past the first delay,
  // counted from the load.
  Frames(FramesFor(MapScene::kFirstDelay) - 50 - 24 + 1);
  EXPECT_EQ(OpenAlerts().size(), 1u) << "the first alert comes on time";
  // The popup closed near frame 74 and its timer needs 60 frames, so its alert is due near frame
  // 134, inside these 15 frames.
  Frames(15);
  EXPECT_EQ(OpenAlerts().size(), 2u) << "the closed popup's timer brings the next a second after closing";
  // Five alerts are left, and eight seconds would be enough for one timer alone to open them and
  // then find the list empty.
  Frames(60 * 8);
  EXPECT_EQ(OpenAlerts().size(), 7u);
  EXPECT_TRUE(manager->AvailableRescueAlerts().empty());
  // Two timers ran side by side, and each writes this line when it finds nothing left. The second
  // must cope with a list the first has emptied, hence the check for errors.
  EXPECT_EQ(log.Count("No more rescue alerts."), 2);
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0);
}

TEST_F(MapSceneTest, HiddenAlertsIgnoreTapsAndBarButtonsOpenThePopupOnceLit) {
  PrepareInteractiveVisit();
  Engine::LogCapture log;
  LoadMap();
  MFN::Map::RescueAlert* hidden = Alert(CH::Nib);
  TapWorld(hidden->GetTransform()->Position());
  // A hidden alert still has its place on the map, but a tap there must not even reach the log
  // line that a shown alert writes.
  EXPECT_EQ(log.CountContaining("TAP Character="), 0);

  auto* popup = Engine::FindObjectOfType<MFN::Map::UiRescuePopup>(true);
  Frames(60);  // the bar has grown in
  TapObject("BarBtn_Tansy");
  EXPECT_FALSE(popup->GetComponent<Engine::WindowPanel>()->IsOn()) << "an off button is not interactive";
  // ShowCompleted makes the button take taps at once, without the 1.2 s wait that comes before the
  // pulse of a new alert.
  manager->AlertBtns()[static_cast<size_t>(CH::Tansy)]->ShowCompleted();
  TapObject("BarBtn_Tansy");
  EXPECT_TRUE(popup->GetComponent<Engine::WindowPanel>()->IsOn());
  EXPECT_EQ(popup->ShownCharacter(), CH::Tansy);
}

TEST_F(MapSceneTest, ThePaintButtonSetsTheCharacterAndLoadsThePaintingScene) {
  PrepareInteractiveVisit();
  LoadMap();
  Frames(60);
  manager->AlertBtns()[static_cast<size_t>(CH::Zephyr)]->ShowCompleted();
  TapObject("BarBtn_Zephyr");
  Frames(20);  // the window's opening animation
  TapObject("PaintButton");
  // The character is already set while the loading still runs, so it is in place before the
  // painting scene becomes active.
  EXPECT_EQ(MFN::Manager::Instance()->Character(), CH::Zephyr);
  EXPECT_TRUE(Fernhall::Loading::LoadingManager::Instance()->IsLoading());
  ASSERT_TRUE(Engine::App::RunUntil(
      [] { return Engine::SceneManager::GetActiveScene()->Name() == Globals::Name(Globals::SCENE_NAMES::s04_Painting); },
      600));
}

TEST_F(MapSceneTest, ReturningFromPaintingCentresTheAlertPlaysTheVideoAndCompletesTheIcon) {
  MFN::Manager::Instance()->FirstPlayComplete();
  MFN::Manager::Instance()->SaveArtwork(CH::Dusk, 0);
  Engine::LogCapture log;
  LoadMap();
  EXPECT_EQ(State(), "ReturnFromPainting");
  // The text repeats the game's log message letter for letter, spelling included, so a change on
  // either side needs the same change on the other.
  EXPECT_EQ(log.Count(">>>> RETURNING FROM PAINTING!!! Saved CHARADCTER = Dusk"), 1);
  // The saved character is used up by the load; if it stayed, the next visit would be taken for
  // another return.
  EXPECT_EQ(MFN::Manager::Instance()->SavedCharacter(), CH::None);

  MFN::Map::RescueAlert* dusk = Alert(CH::Dusk);
  MFN::Map::MapMover* mover = manager->MapMover.Get();
  Engine::Vector3 alertLocal = dusk->GetTransform()->LocalPosition();
  // Centring an alert means moving the map by the opposite of the alert's own offset: one at (3,
  // -2) asks for the map at (-3, 2), which is then clamped to the bounds. The map is placed there
  // directly, not by a glide, so the tolerance is far below a pixel.
  Engine::Vector3 expected = mover->CheckBounds({-alertLocal.x, -alertLocal.y, 0});
  EXPECT_NEAR(mover->_map->Position().x, expected.x, 1e-4f);
  EXPECT_NEAR(mover->_map->Position().y, expected.y, 1e-4f);
  EXPECT_TRUE(Shown(dusk->_characterAlerts, CH::Dusk)) << "static open icon during the video";
  EXPECT_FALSE(Shown(dusk->_characterCompletes, CH::Dusk));

  auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  EXPECT_TRUE(video->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  EXPECT_EQ(video->_videoPlayer->Clip().name, "Dusk");
  ASSERT_TRUE(Engine::App::RunUntil([&] { return !video->GetGameObject()->ActiveSelf(); }, 600));
  EXPECT_EQ(video->_videoPlayer->FrameCount(), 90) << "the whole clip played (6 s at 15 fps)";

  // The extra 0.75 s leaves room for the icon's change after its delay. The state must still be
  // the return at this point, so the new icon is seen before the alerts start.
  Frames(FramesFor(MapScene::kIconChangeDelay + 0.75f));
  EXPECT_TRUE(Shown(dusk->_characterCompletes, CH::Dusk));
  EXPECT_FALSE(Shown(dusk->_characterAlerts, CH::Dusk));
  EXPECT_EQ(State(), "ReturnFromPainting");
  // Part of the state delay has already passed during the icon change, so the whole delay is
  // enough as an upper limit.
  ASSERT_TRUE(Engine::App::RunUntil([&] { return State() == "Interactive"; }, FramesFor(MapScene::kChangeStateDelay)));
  EXPECT_EQ(log.Count("hasCompleted=False"), 1);
  EXPECT_EQ(log.Count("profileSavedCount=1"), 1);
  EXPECT_FALSE(MFN::Profiles::ProfileManager::Instance()->ActiveProfile().HasCompletedAllRescues);
}

TEST_F(MapSceneTest, TheSeventhRescueCompletesTheGameOnceAndLaterVisitsShowItDone) {
  auto* profiles = MFN::Profiles::ProfileManager::Instance();
  // Six friends are rescued in advance, and the artwork saved for Zephyr supplies the seventh.
  for (CH c : {CH::Colonel_Wemby, CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy}) profiles->SaveRescue(c);
  MFN::Manager::Instance()->FirstPlayComplete();
  MFN::Manager::Instance()->SaveArtwork(CH::Zephyr, 0);
  Engine::LogCapture log;
  LoadMap();
  EXPECT_TRUE(manager->AvailableRescueAlerts().empty());
  auto* video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  video->UE_CloseVideo();  // the close button ends the video early
  ASSERT_TRUE(Engine::App::RunUntil([&] { return State() == "Completed"; }, 600));
  EXPECT_EQ(log.Count("profileSavedCount=7"), 1);
  EXPECT_TRUE(profiles->ActiveProfile().HasCompletedAllRescues);
  auto* trophy = manager->_iconCompleted.Get();
  EXPECT_TRUE(trophy->ActiveSelf());
  // Completed is a passing state: within a second of reaching it the visit must be interactive.
  ASSERT_TRUE(Engine::App::RunUntil([&] { return State() == "Interactive"; }, 60));
  EXPECT_NEAR(trophy->GetTransform()->LocalScale().x, 0.6666667f, 1e-4f);

  // A later visit: everything shows as done, and no alert opens.
  MFN::Manager::Instance()->ResetSavedCharacter();
  // Emptied so that the counts below speak of the later visits alone; the completing visit has
  // already logged a check.
  log.Clear();
  LoadMap();
  EXPECT_EQ(State(), "Interactive");
  EXPECT_TRUE(manager->_iconCompleted->ActiveSelf());
  for (auto* alert : manager->AllRescueAlerts()) {
    EXPECT_TRUE(Shown(alert->_characterCompletes, alert->Character())) << Globals::Name(alert->Character());
    EXPECT_TRUE(alert->IsActive());
  }
  for (auto* btn : manager->AlertBtns()) EXPECT_TRUE(btn->IsInteractive());
  // Runs a second past the first delay, when an alert would have opened if one were still
  // available.
  Frames(FramesFor(MapScene::kFirstDelay + 1));
  EXPECT_TRUE(OpenAlerts().empty());
  EXPECT_EQ(log.CountContaining("hasCompleted="), 0);

  // Painting a rescued character again returns straight to the interactive state.
  MFN::Manager::Instance()->SaveArtwork(CH::Nib, 0);
  LoadMap();
  video = Engine::FindObjectOfType<MFN::Map::UIVideoPlayer>(true);
  ASSERT_TRUE(Engine::App::RunUntil([&] { return video->_videoPlayer->IsPlaying(); }, 120));
  video->UE_CloseVideo();
  ASSERT_TRUE(Engine::App::RunUntil([&] { return State() == "Interactive"; }, 600));
  EXPECT_EQ(log.Count("hasCompleted=True"), 1);
  // Painting Nib again adds an entry beside the first, seven plus one, so the list counts rescues
  // and not friends.
  EXPECT_EQ(profiles->ActiveProfile().RescueData.size(), 8u);
}

TEST_F(MapSceneTest, TheGameIsCompleteWhenEveryCharacterHasARescueNotWhenEntriesReachSeven) {
  const std::vector<CH> everyone{CH::Colonel_Wemby, CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy, CH::Zephyr};
  struct Case {
    const char* what;
    std::vector<CH> rescues;
    bool completes;
  };
  std::vector<CH> allPlusDusk = everyone;
  // Position 2 is right behind the first Dusk, which gives eight entries for seven friends.
  allPlusDusk.insert(allPlusDusk.begin() + 2, CH::Dusk);
  const Case cases[] = {
      {"seven of one character", std::vector<CH>(7, CH::Dusk), false},
      {"six friends, one of them twice", {CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy, CH::Zephyr, CH::Dusk},
       false},
      {"eight entries, one character twice", allPlusDusk, true},
      {"each character once", everyone, true},
  };
  auto* profiles = MFN::Profiles::ProfileManager::Instance();
  PrepareInteractiveVisit();
  LoadMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the rescues and the completed flag, so no case builds on the entries of the one
    // before.
    profiles->Reset();
    for (CH r : c.rescues) profiles->SaveRescue(r);
    // The call does more than ask: when all friends are rescued it also sets the flag in the
    // profile. The second call below therefore answers false in the completing cases too, because
    // the game is no longer just completed.
    EXPECT_EQ(manager->HasPlayerJustCompletedTheGame(), c.completes);
    EXPECT_EQ(profiles->ActiveProfile().HasCompletedAllRescues, c.completes);
    EXPECT_FALSE(manager->HasPlayerJustCompletedTheGame());  // once per profile
  }
}

TEST_F(MapSceneTest, TheFirstVisitPlaysTheIntroBroadcastThenTurnsInteractive) {
  MFN::Manager::Instance()->ResetSavedCharacter();
  LoadMap();
  EXPECT_EQ(State(), "Intro");
  // The limit is 1800 frames, or 30 s, for the whole broadcast. FirstPlay is false afterwards, so
  // a later visit does not play it again.
  ASSERT_TRUE(Engine::App::RunUntil([&] { return State() == "Interactive"; }, 60 * 30));
  EXPECT_FALSE(MFN::Manager::Instance()->FirstPlay());
}

}  // namespace
}  // namespace MapTesting
