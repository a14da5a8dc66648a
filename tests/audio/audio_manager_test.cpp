/*
 * Drives the audio manager frame by frame on the silent device and checks which channel a play
 * gets, how loud it is and whether its callback fires. Sounds meant to be heard are held first, so
 * a play starts within the call and the frame counts below do not depend on a worker's decode.
 * Time runs at 60 frames a second, so a delay of 0.5 s is 30 frames. Callbacks set local flags or
 * counters by reference, which are read either straight after the call, where the answer must come
 * at once, or after enough frames have been stepped.
 */
#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioChannel;
using FernHall::Audio::AudioGroup;
using Marrowfen::Testing::AudioTest;

using AudioManagerTest = AudioTest;

TEST_F(AudioManagerTest, PoolGrowsOnlyWhenEveryChannelIsBusyAndReusesInOrder) {
  Hold("sfx_tap");
  AudioChannel* first = Manager()->PlaySFX(Address("sfx_tap"));
  // No frame runs between the two plays, so the first channel is still busy and the pool has to
  // make a second one.
  AudioChannel* second = Manager()->PlaySFX(Address("sfx_tap"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetGameObject()->Name(), "Audio Channel 0");
  EXPECT_EQ(second->GetGameObject()->Name(), "Audio Channel 1");
  EXPECT_EQ(first->GetTransform()->Parent(), Manager()->GetTransform());
  // The tap is 0.08 s: both end within a few frames and free their channels.
  ASSERT_GE(FramesUntil([&] { return first->IsAvailable() && second->IsAvailable(); }), 0);
  // Both channels are free here, and the one made first must be handed out again; the count of 2
  // shows that nothing was added to the pool.
  EXPECT_EQ(Manager()->PlaySFX(Address("sfx_tap")), first);
  EXPECT_EQ(Manager()->Channels().size(), 2u);
}

TEST_F(AudioManagerTest, NewMusicCrossFadesThePlayingTrack) {
  Hold("music_a");
  Hold("music_b");
  bool aDone = false, bDone = false;
  AudioChannel* a = Manager()->PlayMusic(Address("music_a"), [&] { aDone = true; });
  ASSERT_TRUE(a->IsPlaying());  // already loaded: starts within the call
  // 0.6 is the music's own volume at full level; the fade checks in these tests are measured
  // against it.
  EXPECT_FLOAT_EQ(Volume(a), 0.6f);
  Frames(10);

  AudioChannel* b = Manager()->PlayMusic(Address("music_b"), [&] { bDone = true; });
  ASSERT_NE(b, a);
  EXPECT_TRUE(a->IsFading());
  EXPECT_FALSE(b->IsPlaying());
  // B starts 0.5 s after the call, at its own volume without a fade-in.
  EXPECT_EQ(FramesUntil([&] { return b->IsPlaying(); }), 30);
  EXPECT_FLOAT_EQ(Volume(b), 0.6f);
  EXPECT_FALSE(b->IsFading());
  // 30 frames into a fade of 1 s, A is halfway down from 0.6, so near 0.3. The tolerance of 0.02
  // is about two frames of fade, at 0.01 a frame.
  EXPECT_NEAR(Volume(a), 0.3f, 0.02f);
  // A reaches silence after 1 s, then completes with its callback.
  EXPECT_EQ(FramesUntil([&] { return aDone; }), 31);
  // A needed 30 + 31 = 61 frames in all: 60 for the fade of 1 s and one more to complete and free
  // its channel.
  EXPECT_TRUE(a->IsAvailable());
  EXPECT_FALSE(bDone);
  EXPECT_TRUE(Manager()->IsPlaying(AudioGroup::MUSIC) || b->IsPlaying());
}

TEST_F(AudioManagerTest, SameMusicAgainKeepsItOrTurnsAFadeOutAround) {
  Hold("music_a");
  bool done = false;
  AudioChannel* a = Manager()->PlayMusic(Address("music_a"), [&] { done = true; });
  Frames(5);
  // Asking for the track that is already playing returns its own channel and neither restarts nor
  // fades it.
  EXPECT_EQ(Manager()->PlayMusic(Address("music_a")), a);
  EXPECT_FALSE(a->IsFading());
  EXPECT_FLOAT_EQ(Volume(a), 0.6f);

  // Half of this fade of 1 s is let run, which takes the volume from 0.6 to about 0.3 while the
  // track still holds its channel.
  Manager()->FadeOut(Address("music_a"), 1.0f);
  Frames(30);
  float low = Volume(a);
  EXPECT_NEAR(low, 0.3f, 0.02f);
  EXPECT_EQ(Manager()->PlayMusic(Address("music_a"), 3.0f), a);  // the delay is ignored
  Frames(1);
  EXPECT_GT(Volume(a), low);  // back up from where it was, not from 0
  // The 41 frames since the repeated call are enough to climb back to 0.6. They are also more than
  // the 30 frames the old fade had left, so a fade still running would have ended the track by
  // now.
  Frames(40);
  EXPECT_FLOAT_EQ(Volume(a), 0.6f);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FALSE(a->IsFading());
  // The turned fade must not complete the first play: its callback stays unused and no second
  // channel was opened for the same music.
  EXPECT_FALSE(done);
  EXPECT_EQ(Manager()->Channels().size(), 1u);
}

TEST_F(AudioManagerTest, VoiceOverReplacesThePreviousLineUnlessItCannotBeOverridden) {
  for (const char* n : {"vo_hello", "vo_count_1", "vo_well_done"}) Hold(n);
  bool helloDone = false, countDone = false;
  AudioChannel* hello = Manager()->PlayVO(Address("vo_hello"), [&] { helloDone = true; });
  Frames(5);
  AudioChannel* count = Manager()->PlayVO(Address("vo_count_1"), [&] { countDone = true; });
  EXPECT_TRUE(count->IsPlaying());
  // Hello was stopped without its callback; its freed channel took the new line.
  EXPECT_EQ(count, hello);
  EXPECT_EQ(count->Key(), Address("vo_count_1"));
  EXPECT_FALSE(Manager()->IsPlaying(Address("vo_hello")));
  EXPECT_FALSE(helloDone);

  // This line cannot be overridden, though it may itself replace another: the count is stopped
  // without its callback, as hello was.
  AudioChannel* wellDone = Manager()->PlayVO(Address("vo_well_done"));
  EXPECT_FALSE(countDone);
  bool refused = false;
  // A refused line gets the channel of the line that keeps playing, not null, and its callback
  // runs within the call. A caller therefore can't tell a refusal by testing the result for null.
  AudioChannel* answer = Manager()->PlayVO(Address("vo_hello"), [&] { refused = true; });
  EXPECT_EQ(answer, wellDone);
  EXPECT_TRUE(refused);  // told at once
  EXPECT_TRUE(wellDone->IsPlaying());
  EXPECT_FALSE(Manager()->IsPlaying(Address("vo_hello")));
  AudioChannel* out = nullptr;
  EXPECT_TRUE(Manager()->IsPlayingVO(out));
  EXPECT_EQ(out, wellDone);
}

TEST_F(AudioManagerTest, ChainPlaysLinesBackToBackThenCallsBack) {
  for (const char* n : {"vo_count_1", "vo_count_2", "vo_count_3"}) Hold(n);
  std::vector<Engine::AssetKey> keys = {Key("vo_count_1"), Key("vo_count_2"), Key("vo_count_3")};
  bool done = false;
  AudioChannel* first = Manager()->PlayVOChain(keys, 0.5f, [&] { done = true; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(keys.size(), 3u);  // the caller's list is left alone

  std::vector<int> starts, ends;
  int frame = 0;
  for (size_t line = 0; line < 3; ++line) {
    const std::string key = keys[line].RuntimeKey();
    // FramesUntil counts from the moment it is called, so the results are added up to give frames
    // since the chain began. Each line is awaited by its own key, first to start and then to end,
    // which also proves the order.
    frame += FramesUntil([&] { return Manager()->IsPlaying(key); });
    starts.push_back(frame);
    frame += FramesUntil([&] { return !Manager()->IsPlaying(key); });
    ends.push_back(frame);
  }
  EXPECT_EQ(starts[0], 30);  // after the 0.5 s delay
  // Up to two frames may pass between the end of one line and the start of the next, since the
  // chain moves on by frame steps.
  for (size_t line = 1; line < 3; ++line) EXPECT_LE(starts[line] - ends[line - 1], 2) << line;
  EXPECT_LE(FramesUntil([&] { return done; }), 2);
  EXPECT_TRUE(done);
}

TEST_F(AudioManagerTest, ChainStoppedMidwayEndsWithoutItsCallback) {
  for (const char* n : {"vo_count_1", "vo_count_2", "vo_count_3"}) Hold(n);
  bool done = false;
  Manager()->PlayVOChain({Key("vo_count_1"), Key("vo_count_2"), Key("vo_count_3")}, 0, [&] { done = true; });
  const std::string second = Key("vo_count_2").RuntimeKey(), third = Key("vo_count_3").RuntimeKey();
  ASSERT_GE(FramesUntil([&] { return Manager()->IsPlaying(second); }), 0);
  Manager()->Stop(Key("vo_count_2"));
  EXPECT_FALSE(Manager()->IsPlaying(second));
  // Either a third line or the callback would end the wait early, so -1 after 180 frames (3 s)
  // shows that neither came.
  EXPECT_EQ(FramesUntil([&] { return Manager()->IsPlaying(third) || done; }, 180), -1);
}

TEST_F(AudioManagerTest, ChainRefusals) {
  Engine::LogCapture log;
  // An empty chain is the one refusal here that logs an error. Like the others it returns null and
  // drops its callback, unlike a single refused line, which calls back at once.
  EXPECT_EQ(Manager()->PlayVOChain({}, 0, [] { FAIL() << "no callback for an empty chain"; }), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Chain is less than one"), 1);

  // An invalid key ends the chain silently, and so does voice-over already playing.
  bool done = false;
  EXPECT_EQ(Manager()->PlayVOChain({Engine::AssetKey(), Key("vo_count_1")}, 0, [&] { done = true; }), nullptr);
  Hold("vo_hello");
  // This line is still playing when the next chain is asked for; a chain does not replace it as a
  // single line would.
  Manager()->PlayVO(Address("vo_hello"));
  EXPECT_EQ(Manager()->PlayVOChain({Key("vo_count_1")}, 0, [&] { done = true; }), nullptr);
  EXPECT_FALSE(done);
}

TEST_F(AudioManagerTest, ChainEndsWhenALineIsFadedOut) {
  for (const char* n : {"vo_count_1", "vo_count_2"}) Hold(n);
  bool done = false;
  AudioChannel* first = Manager()->PlayVOChain({Key("vo_count_1"), Key("vo_count_2")}, 0, [&] { done = true; });
  // Lets the chain get under way, so that the fade of 0.1 s (6 frames) falls on a line that is
  // playing.
  Frames(2);
  first->FadeOut(0.1f);
  // The faded line still plays when its fade completes it, so the next step finds voice-over playing.
  EXPECT_EQ(FramesUntil([&] { return Manager()->IsPlaying(Key("vo_count_2")) || done; }, 120), -1);
}

TEST_F(AudioManagerTest, InvalidAssetKeyCallsBackAtOnce) {
  int calls = 0;
  auto count = [&] { ++calls; };
  EXPECT_EQ(Manager()->PlaySFX(Engine::AssetKey(), count), nullptr);
  // The delay of 1 s does not hold back the callback: no frame runs before the count is checked.
  EXPECT_EQ(Manager()->PlayVO(Engine::AssetKey("not-a-guid"), 1.0f, count), nullptr);
  EXPECT_EQ(Manager()->PlayMusic(Engine::AssetKey(), count), nullptr);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(Manager()->IsPlaying(Engine::AssetKey()));
  Manager()->Stop(Engine::AssetKey());  // nothing to stop, nothing breaks
  // Refused keys must not take a channel, so the pool is still empty after three plays and a stop.
  EXPECT_TRUE(Manager()->Channels().empty());

  // Music playing is faded out before the invalid key is refused.
  Hold("music_a");
  AudioChannel* music = Manager()->PlayMusic(Address("music_a"));
  EXPECT_EQ(Manager()->PlayMusic(Engine::AssetKey(), count), nullptr);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(music->IsFading());
}

TEST_F(AudioManagerTest, SwitchesSilenceLoadedSoundsAndSoundsLoadedWhileOff) {
  Hold("music_a");
  Hold("vo_count_1");
  int changes = 0;
  Manager()->VolumeChangeEvent.Subscribe([&] { ++changes; });
  AudioChannel* music = Manager()->PlayMusic(Address("music_a"));
  // A toggle returns the new state, so false means the group is now off. The track goes on playing
  // at volume 0, which lets it come back at 0.6 without a restart.
  EXPECT_FALSE(Manager()->ToggleMusic());
  EXPECT_EQ(Volume(music), 0.0f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(Manager()->GetVolume(AudioGroup::MUSIC), 0.0f);
  EXPECT_TRUE(Manager()->ToggleMusic());
  EXPECT_FLOAT_EQ(Volume(music), 0.6f);

  // Voice-over off at load time: plays silently to its end and still calls back.
  EXPECT_FALSE(Manager()->ToggleVO());
  bool done = false;
  AudioChannel* line = Manager()->PlayVO(Address("vo_count_1"), [&] { done = true; });
  EXPECT_EQ(Volume(line), 0.0f);
  EXPECT_TRUE(line->IsPlaying());
  const float length = line->GetAudioSource()->Clip()->Length();
  int frames = FramesUntil([&] { return done; });
  // A silent line must last as long as an audible one, because callers wait for its callback: its
  // length in seconds times 60 frames, give or take 2.
  EXPECT_NEAR(frames, length * 60, 2);
  // Two music toggles and one voice-over toggle so far; the sound effect toggle comes later.
  EXPECT_EQ(changes, 3);
  // Sounds of no group follow none of the switches, so their volume stays 1 before and after sound
  // effects are turned off.
  EXPECT_EQ(Manager()->GetVolume(AudioGroup::NONE), 1.0f);
  EXPECT_FALSE(Manager()->ToggleSFX());
  EXPECT_EQ(Manager()->GetVolume(AudioGroup::NONE), 1.0f);
  EXPECT_EQ(Manager()->GetVolume(AudioGroup::SFX), 0.0f);
}

TEST_F(AudioManagerTest, FadesAndStopsByGroupLeaveSoundEffectsToTheirOwnCalls) {
  Hold("music_a");
  Hold("sfx_jingle");
  AudioChannel* music = Manager()->PlayMusic(Address("music_a"));
  AudioChannel* sfx = Manager()->PlaySFX(Address("sfx_jingle"));
  // Neither the fade by group, the fade by key nor the fade of everything touches a sound effect;
  // only FadeOutAll with the group named does.
  Manager()->FadeOut(AudioGroup::SFX, 0.1f);
  Manager()->FadeOut(Address("sfx_jingle"), 0.1f);
  Manager()->FadeOutAll(0.1f);
  EXPECT_FALSE(sfx->IsFading());
  EXPECT_TRUE(music->IsFading());
  Manager()->FadeOutAll(AudioGroup::SFX, 0.1f);
  EXPECT_TRUE(sfx->IsFading());
  // One playing key in the list is enough for true.
  EXPECT_TRUE(Manager()->IsPlaying(std::vector<std::string>{"Audio/none", Address("sfx_jingle")}));
  EXPECT_GT(Manager()->GetLength(Address("sfx_jingle")), 0.85f);
  EXPECT_EQ(Manager()->GetLength("Audio/none"), 0.0f);
  Manager()->StopAll(AudioGroup::MUSIC);
  EXPECT_TRUE(music->IsAvailable());
  // No frame has run since the fade of 0.1 s was asked for, so the effect still holds its channel
  // until StopAll without a group frees it.
  EXPECT_FALSE(sfx->IsAvailable());
  Manager()->StopAll();
  EXPECT_TRUE(sfx->IsAvailable());
  Manager()->Stop(Address("sfx_jingle"));  // a key no channel holds: nothing happens
}

}  // namespace
