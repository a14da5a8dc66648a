// The video player on the virtual clock (1/60 s frames) with a 10 fps clip
// whose frame n has red = 20n.
#include "engine/fx/video_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "engine/assets/detail/worker_pool.h"
#include "engine/core/core.h"
#include "tests/support/test_support.h"

namespace {

using Engine::VideoPlayer;
using Marrowfen::Testing::EngineTest;

// Fixture for tests in which time moves only through Frames, so each expected frame number follows
// from counting steps: six engine steps to one video frame.
class VideoPlayerTest : public EngineTest {
 protected:
  // Every call makes a new object and player and only sets the URL. Nothing is prepared or played
  // yet, so a test can subscribe to events or set a target first.
  VideoPlayer* MakePlayer(const std::string& fixture = "ten_frames.webm") {
    auto* player = Engine::GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetUrl(SourcePath("tests/fixtures/video/" + fixture));
    return player;
  }
  // Frame index shown, read back from the picture itself.
  static int ShownFrame(const Engine::Texture& t) {
    // Adding 10 before dividing by 20 rounds to the nearest frame, which absorbs the colour error
    // of lossy video. Frame 3 has red 60, and any red from 50 to 69 still gives 3.
    return (t.Row(t.Height() / 2)[t.Width() / 2].r + 10) / 20;
  }
};

TEST_F(VideoPlayerTest, PrepareDecodesTheFirstFrameAndReportsTheClip) {
  VideoPlayer* player = MakePlayer();
  int prepared = 0;
  // The subscription has to come before Prepare: the count is checked right after the call with no
  // Frames in between, so the event is raised inside it.
  player->PrepareCompleted.Subscribe([&](VideoPlayer*) { ++prepared; });
  ASSERT_TRUE(player->Prepare());
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(player->Width(), 16);
  EXPECT_EQ(player->Height(), 16);
  EXPECT_DOUBLE_EQ(player->FrameRate(), 10.0);
  EXPECT_EQ(player->Frame(), 0);
  ASSERT_NE(player->Texture(), nullptr);
  EXPECT_EQ(ShownFrame(*player->Texture()), 0);
  EXPECT_NEAR(player->Texture()->Row(0)[0].g, 128, 2);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, FrameNShowsAtNOverFpsOnTheEngineClock) {
  VideoPlayer* player = MakePlayer();
  int ends = 0;
  player->LoopPointReached.Subscribe([&](VideoPlayer*) { ++ends; });
  player->Play();
  // 6 engine frames per video frame: frame n is due after 6n steps.
  for (int n = 1; n <= 9; ++n) {
    // Five steps and then one more bracket the change exactly. For n = 1, step 5 must still show
    // frame 0 and step 6 must show frame 1, so a switch one step early or late fails.
    Frames(5);
    EXPECT_EQ(player->Frame(), n - 1) << "just before frame " << n;
    Frames(1);
    EXPECT_EQ(player->Frame(), n);
    EXPECT_EQ(ShownFrame(*player->Texture()), n);
  }
  EXPECT_EQ(ends, 0);
  // The loop has used 9 * 6 = 54 steps, so these six bring the clock to 60, the end of a ten-frame
  // clip at 10 fps.
  Frames(6);  // one second: the clip is over
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->FrameCount(), 10);
  EXPECT_EQ(ShownFrame(*player->Texture()), 9);  // the last frame stays up
  // Half a second more checks that a finished player does not raise its end event again.
  Frames(30);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndRaisesTheEndEveryPass) {
  VideoPlayer* player = MakePlayer();
  player->SetLooping(true);
  int ends = 0;
  player->LoopPointReached.Subscribe([&](VideoPlayer*) { ++ends; });
  player->Play();
  // Sixty steps are exactly one pass, so the end event and the wrap to frame 0 fall in the same
  // step.
  Frames(60);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player->Frame(), 0);
  EXPECT_TRUE(player->IsPlaying());
  // The first 60 of these steps finish the second pass, and the other 18 reach frame 18 / 6 = 3 of
  // the third.
  Frames(60 + 18);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(player->Frame(), 3);
  EXPECT_EQ(ShownFrame(*player->Texture()), 3);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndStopRewinds) {
  VideoPlayer* player = MakePlayer();
  player->Play();
  Frames(12);
  player->Pause();
  // Thirty steps would be five video frames if the pause did not hold the clock.
  Frames(30);
  EXPECT_EQ(player->Frame(), 2);
  EXPECT_TRUE(player->IsPaused());
  player->Play();
  // Six steps lead from frame 2 to frame 3 only, so the paused time is not made up after resuming.
  Frames(6);
  EXPECT_EQ(player->Frame(), 3);
  player->Stop();
  // Unlike Pause, Stop gives up the prepared state, and Frame reports -1 while there is no
  // picture. The next Play prepares again and is back at frame 0 before any step runs.
  EXPECT_EQ(player->Frame(), -1);
  EXPECT_FALSE(player->IsPrepared());
  player->Play();
  EXPECT_EQ(player->Frame(), 0);
  Frames(6);
  EXPECT_EQ(player->Frame(), 1);
}

TEST_F(VideoPlayerTest, FramesAreCopiedScaledIntoTheTargetTexture) {
  Engine::RenderTexture renderTarget(32, 8);  // created by the player on its first copy
  Engine::Texture2D imageTarget(32, 8);        // what a UI image shows
  // Both targets are 32x8 while the clip is 16x16, so a copy that does not scale would show up in
  // the pixel checks.
  for (Engine::Texture* target : {static_cast<Engine::Texture*>(&renderTarget), static_cast<Engine::Texture*>(&imageTarget)}) {
    VideoPlayer* player = MakePlayer();
    player->SetTargetTexture(target);
    const uint64_t before = target->ContentVersion();
    player->Play();
    Frames(24);
    EXPECT_EQ(ShownFrame(*target), 4);
    EXPECT_EQ(ShownFrame(*player->Texture()), 4);
    // This is the last pixel of the last row, which gets the clip's green only if the copy fills
    // the whole target.
    EXPECT_NEAR(target->Row(7)[31].g, 128, 2);
    EXPECT_GT(target->ContentVersion(), before);
  }
}

TEST_F(VideoPlayerTest, UnplayableSourcesLogOneLineAndStayStopped) {
  struct Case {
    std::string fixture;
    std::string fragment;
  };
  for (const Case& c : {Case{"missing.webm", "missing.webm"}, Case{"not_a_video.webm", "not_a_video.webm"}}) {
    // A new capture for each case keeps the count of one error from including the case before.
    Engine::LogCapture log;
    VideoPlayer* player = MakePlayer(c.fixture);
    int errors = 0, ends = 0;
    player->ErrorReceived.Subscribe([&](VideoPlayer*, const std::string&) { ++errors; });
    player->LoopPointReached.Subscribe([&](VideoPlayer*) { ++ends; });
    player->Play();
    // The ten steps make sure that a failed source is not tried, logged or reported again on each
    // frame.
    Frames(10);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1) << c.fixture;
    EXPECT_TRUE(log.Contains("[VideoPlayer] Cannot play '")) << c.fixture;
    EXPECT_TRUE(log.Contains(c.fragment)) << c.fixture;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);
  }
}

TEST_F(VideoPlayerTest, InactivePlayersDoNotAdvance) {
  VideoPlayer* player = MakePlayer();
  player->Play();
  player->GetGameObject()->SetActive(false);
  // Play has already put frame 0 up. These 30 steps must not count, or the six steps after
  // reactivation would land well past frame 1.
  Frames(30);
  EXPECT_EQ(player->Frame(), 0);
  player->GetGameObject()->SetActive(true);
  Frames(6);
  EXPECT_EQ(player->Frame(), 1);
}

TEST_F(VideoPlayerTest, ClipsPreparedAheadReportEverythingWhenPlayed) {
  // Prepared ahead, a clip shows and reports exactly what it would have
  // without: the picture, the event and any error come in the Play that
  // takes the result, never before it.
  struct Case {
    std::string fixture;
    bool plays;
  };
  for (const Case& c : {Case{"ten_frames.webm", true}, Case{"missing.webm", false}, Case{"not_a_video.webm", false}}) {
    Engine::LogCapture log;
    VideoPlayer* player = MakePlayer(c.fixture);
    int prepared = 0, errors = 0;
    player->PrepareCompleted.Subscribe([&](VideoPlayer*) { ++prepared; });
    player->ErrorReceived.Subscribe([&](VideoPlayer*, const std::string&) { ++errors; });
    player->PrepareAhead();
    player->PrepareAhead();  // once is enough: the second is ignored
    Frames(3);
    Engine::detail::WorkerPool::Get().WaitIdle();
    EXPECT_EQ(prepared + errors, 0) << c.fixture;
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0) << c.fixture;
    EXPECT_FALSE(player->IsPrepared()) << c.fixture;
    EXPECT_EQ(player->Texture(), nullptr) << c.fixture;
    player->Play();
    EXPECT_EQ(prepared, c.plays ? 1 : 0) << c.fixture;
    EXPECT_EQ(errors, c.plays ? 0 : 1) << c.fixture;
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), c.plays ? 0 : 1) << c.fixture;
    EXPECT_EQ(player->IsPlaying(), c.plays) << c.fixture;
    if (!c.plays) continue;
    EXPECT_EQ(ShownFrame(*player->Texture()), 0);
    Frames(12);
    EXPECT_EQ(player->Frame(), 2);
    EXPECT_EQ(ShownFrame(*player->Texture()), 2);
  }
}

TEST_F(VideoPlayerTest, WorkPreparedAheadIsDroppedWithItsClip) {
  Engine::LogCapture log;
  VideoPlayer* player = MakePlayer("not_a_video.webm");
  player->PrepareAhead();
  player->SetUrl(SourcePath("tests/fixtures/video/ten_frames.webm"));
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0) << "the damaged clip's result was not taken";
  EXPECT_EQ(ShownFrame(*player->Texture()), 0);
}

TEST_F(VideoPlayerTest, PrepareDoesTheWorkItselfWhileNoWorkerIsFree) {
  // Both workers held: the preparation waits in their queue, and Prepare
  // must do it on its own thread rather than wait for them.
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  for (int i = 0; i < 2; ++i) Engine::detail::WorkerPool::Get().Submit([gate] { gate.wait(); });
  VideoPlayer* player = MakePlayer();
  player->PrepareAhead();
  const bool prepared = player->Prepare();
  release.set_value();
  Engine::detail::WorkerPool::Get().WaitIdle();
  ASSERT_TRUE(prepared);
  EXPECT_EQ(ShownFrame(*player->Texture()), 0);
  EXPECT_EQ(player->Width(), 16);
}

}  // namespace
