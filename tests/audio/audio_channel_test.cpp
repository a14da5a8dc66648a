/*
 * Tests audio channels through the manager that hands them out: clip choice, fades, delays,
 * callbacks and the release of loaded configs. After Hold the config is already there and a sound
 * can start within the Play call; without it the load runs on a worker and the test waits with
 * FramesUntilLoaded. Frame counts rest on 60 frames a second. A channel that stops or completes
 * becomes available, and the manager gives it out again.
 */
#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioChannel;
using FernHall::Audio::AudioGroup;
using Marrowfen::Testing::AudioTest;

using AudioChannelTest = AudioTest;

TEST_F(AudioChannelTest, ThreeClipConfigPlaysItsClipsInTurnAcrossChannels) {
  Hold("sfx_tones");
  std::vector<std::string> played;
  // No sound is stopped, so each play takes a new channel. The turn still goes on from one to the
  // next, which means it is not kept per channel.
  for (int i = 0; i < 5; ++i) played.push_back(ClipName(Manager()->PlaySFX(Address("sfx_tones"))));
  EXPECT_EQ(played, (std::vector<std::string>{"tone_c", "tone_e", "tone_g", "tone_c", "tone_e"}));
  EXPECT_EQ(Manager()->Channels().size(), 5u);
}

TEST_F(AudioChannelTest, RandomConfigDrawsEveryClipAboutEvenly) {
  Hold("sfx_tones_random");
  std::map<std::string, int> counts;
  for (int i = 0; i < 300; ++i) {
    AudioChannel* c = Manager()->PlaySFX(Address("sfx_tones_random"));
    ++counts[ClipName(c)];
    // Stopping frees the channel for the next play, so 300 plays need just one.
    c->Stop();
  }
  ASSERT_EQ(counts.size(), 3u);
  // A fair draw gives 100 per clip with a standard deviation of about 8, so a margin of 30 is
  // seldom missed by chance.
  for (auto& [clip, n] : counts) EXPECT_NEAR(n, 100, 30) << clip;
  EXPECT_EQ(Manager()->Channels().size(), 1u);
}

TEST_F(AudioChannelTest, ConfigWithoutClipsCompletesAtOnceWithItsCallback) {
  Hold("sfx_silent");
  Engine::LogCapture log;
  bool done = false;
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_silent"), [&] { done = true; });
  // No frame has run since the call, so the completion must have come from inside PlaySFX.
  EXPECT_TRUE(done);
  EXPECT_TRUE(c->IsAvailable());
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[AudioConfig] No audio clips: sfx_silent"), 1);
}

TEST_F(AudioChannelTest, LoopingSoundFadesOutOverASecondThenCompletes) {
  Hold("music_a");
  bool done = false;
  AudioChannel* c = Manager()->PlayMusic(Address("music_a"), [&] { done = true; });
  Frames(150);  // the 2 s clip loops past its end
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_FALSE(done);
  c->FadeOut(1.0f);
  Frames(30);
  // 30 frames are half of the one-second fade, so half of the full volume of 0.6 is left.
  EXPECT_NEAR(Volume(c), 0.3f, 0.02f);
  EXPECT_NEAR(FramesUntil([&] { return done; }), 31, 1);
  EXPECT_EQ(Volume(c), 0.0f);
  EXPECT_TRUE(c->IsAvailable());
  EXPECT_FALSE(c->IsPlaying());
  // Completing also clears the key, so a free channel no longer answers to its last sound.
  EXPECT_EQ(c->Key(), "");
}

TEST_F(AudioChannelTest, DelayedPlayWaitsWithoutRaisingPlaying) {
  Hold("sfx_jingle");
  bool done = false;
  int playingEvents = 0, loadedEvents = 0;
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_jingle"), 2.0f, [&] { done = true; });
  c->EventPlaying.Subscribe([&] { ++playingEvents; });
  c->EventLoaded.Subscribe([&] { ++loadedEvents; });
  // A delay of 2.0 seconds is 120 frames. The channel is taken during the wait although nothing
  // sounds yet.
  EXPECT_EQ(FramesUntil([&] { return c->IsPlaying(); }), 120);
  EXPECT_FALSE(c->IsAvailable());
  int length = FramesUntil([&] { return done; });
  // The clip lasts 0.9 seconds, or 54 frames.
  EXPECT_NEAR(length, 0.9 * 60, 2);
  EXPECT_EQ(playingEvents, 0);
  EXPECT_EQ(loadedEvents, 0);  // it had loaded within the call, before anyone could listen
}

TEST_F(AudioChannelTest, FadeInAskedBeforeTheLoadStartsTheSoundSilent) {
  // Not held: the config loads on a worker while the fade-in waits for it.
  AudioChannel* c = Manager()->PlayMusic(Address("music_b"));
  int loading = 0;
  c->EventLoading.Subscribe([&] { ++loading; });
  c->FadeIn(0.5f);
  // The fade is only remembered at this point; it begins with the sound, once the config has
  // loaded.
  EXPECT_FALSE(c->IsFading());
  ASSERT_GE(FramesUntilLoaded([&] { return c->IsPlaying(); }), 0);
  EXPECT_LT(Volume(c), 0.05f);
  EXPECT_TRUE(c->IsFading());
  Frames(15);
  // 15 frames are 0.25 of the 0.5 seconds, so the volume is half of 0.6. The 16 frames after that
  // pass the end of the fade, and the volume must then be exact.
  EXPECT_NEAR(Volume(c), 0.3f, 0.03f);
  Frames(16);
  EXPECT_FLOAT_EQ(Volume(c), 0.6f);
  EXPECT_FALSE(c->IsFading());
}

TEST_F(AudioChannelTest, FadeInAskedOfAFreeChannelAppliesToItsNextSound) {
  Hold("sfx_jingle");
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_jingle"));
  c->Stop();
  c->FadeIn(0.25f);
  // The manager has to return the same channel here, since the fade-in was left on that one.
  ASSERT_EQ(Manager()->PlaySFX(Address("sfx_jingle")), c);
  EXPECT_TRUE(c->IsFading());
  EXPECT_LT(Volume(c), 0.1f);
  // The fade takes 15 frames; one more lets it end on the full 0.8.
  Frames(16);
  EXPECT_FLOAT_EQ(Volume(c), 0.8f);
}

TEST_F(AudioChannelTest, ZeroLengthFadeOnAPlayingChannelEndsWithinTheCall) {
  Hold("music_a");
  bool done = false;
  AudioChannel* c = Manager()->PlayMusic(Address("music_a"), [&] { done = true; });
  c->FadeOut(0);
  // A fade-out that ends runs the callback, whereas Stop leaves it out.
  EXPECT_TRUE(done);
  EXPECT_TRUE(c->IsAvailable());
}

TEST_F(AudioChannelTest, StopRaisesCompleteWithoutTheCallbackAndOnlyOnce) {
  Hold("sfx_jingle");
  int callbacks = 0, completes = 0;
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_jingle"), [&] { ++callbacks; });
  c->AddCallback([&] { ++callbacks; });
  c->EventComplete.Subscribe([&] { ++completes; });
  c->Stop();
  // The channel is already free, so this call must raise neither the event nor the callbacks
  // again.
  c->Complete(true);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(c->IsAvailable());
  // 90 frames are 1.5 seconds, longer than the 0.9-second clip, so a callback at its natural end
  // would have shown by now.
  Frames(90);
  EXPECT_EQ(callbacks, 0);

  // Combined callbacks run once each, in the order they were added.
  std::string order;
  c = Manager()->PlaySFX(Address("sfx_jingle"), [&] { order += "a"; });
  c->AddCallback([&] { order += "b"; });
  c->Complete(true);
  // The first call has used up the callbacks; were they kept, the order would read "abab".
  c->Complete(true);
  EXPECT_EQ(order, "ab");
}

TEST_F(AudioChannelTest, StopOfAKeyStillLoadingEndsTheLoadQuietly) {
  bool done = false;
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_jingle"), [&] { done = true; });
  EXPECT_FALSE(c->IsAvailable());
  // The sound is not held, so its load is still on the worker when the stop comes.
  Manager()->Stop(Address("sfx_jingle"));
  EXPECT_TRUE(c->IsAvailable());
  // Once the worker's decode has come back, nothing plays and nothing is held.
  ASSERT_GE(FramesUntilLoaded([] { return Engine::AssetLoader::PendingLoadCount() == 0; }), 0);
  Frames(2);
  EXPECT_FALSE(done);
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_EQ(Engine::AssetLoader::LiveAssetCount(), 0);
}

TEST_F(AudioChannelTest, SecondAssetKeyPlayReusesTheLoadAndStartsWithinTheCall) {
  Engine::AssetKey key = Key("sfx_jingle");
  AudioChannel* first = Manager()->PlaySFX(key);
  // At least one frame has to pass here, which shows that the first play really waited for a load
  // and the second did not.
  ASSERT_GE(FramesUntilLoaded([&] { return first->IsPlaying(); }), 1);
  AudioChannel* second = Manager()->PlaySFX(key);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_EQ(Engine::AssetLoader::LiveAssetCount(), 1);
  // The shared load lives until both channels have let it go.
  first->Stop();
  EXPECT_TRUE(key.IsValid());
  second->Stop();
  EXPECT_FALSE(key.IsValid());
  EXPECT_EQ(Engine::AssetLoader::LiveAssetCount(), 0);
}

TEST_F(AudioChannelTest, BadKeysFreeTheChannelWithAWarning) {
  Engine::LogCapture log;
  bool done = false;
  AudioChannel* c = Manager()->PlaySFX("Audio/nothing_here", [&] { done = true; });
  EXPECT_TRUE(c->IsAvailable());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AudioChanel] Audio/nothing_here [ERROR] Audio Key does not exsist"), 1);
  c->Play("", AudioGroup::SFX, [&] { done = true; });
  // The key's place in the line stays empty, which is why two spaces stand before [ERROR].
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[AudioChanel]  [ERROR] Audio Key is Null"), 1);
  EXPECT_TRUE(c->IsAvailable());
  // A few more frames, in case the callback were to come late: a key that cannot be found frees
  // the channel without it.
  Frames(3);
  EXPECT_FALSE(done);
}

TEST_F(AudioChannelTest, PreloadThenPlayStartsAtOnce) {
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_tap"));
  // Lets a first sound run out just to get hold of a free channel.
  ASSERT_GE(FramesUntilLoaded([&] { return c->IsAvailable(); }), 0);
  c->Preload(Address("sfx_jingle"));
  ASSERT_GE(FramesUntilLoaded([&] { return c->Config() != nullptr; }), 1);
  EXPECT_FALSE(c->IsPlaying());
  // A preloaded channel counts as taken although it is silent, so the manager does not give it to
  // another sound.
  EXPECT_FALSE(c->IsAvailable());
  bool done = false;
  // This Play takes no key and uses the config that was preloaded.
  c->Play(AudioGroup::SFX, [&] { done = true; });
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(c->Group(), AudioGroup::SFX);
  EXPECT_GE(FramesUntil([&] { return done; }), 50);
}

TEST_F(AudioChannelTest, PlayAfterAFailedPreloadCompletesAndFreesTheChannel) {
  AudioChannel* c = Manager()->PlaySFX(Address("sfx_tap"));
  c->Stop();
  Engine::LogCapture log;
  c->Preload("Audio/nothing_here");
  Frames(1);  // the unknown address fails in the next completion step
  EXPECT_TRUE(c->IsAvailable());
  bool done = false;
  // Nothing is loaded to play, so the sound completes at once, callback included.
  c->Play(AudioGroup::SFX, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(c->IsAvailable());
  EXPECT_EQ(Manager()->PlaySFX(Address("sfx_tap")), c);
}

TEST_F(AudioChannelTest, DebugLinesAppearOnlyWhenAskedFor) {
  Hold("sfx_tap");
  Engine::LogCapture log;
  Manager()->PlaySFX(Address("sfx_tap"));
  EXPECT_EQ(log.CountContaining("[AudioChanel]"), 0);
  // The flag is static and so shared by all channels; it is set back right after the call to keep
  // later tests quiet.
  AudioChannel::m_debug = true;
  Manager()->PlaySFX(Address("sfx_tap"), 0.5f);
  AudioChannel::m_debug = false;
  EXPECT_EQ(log.Count("[AudioChanel] Audio/sfx_tap Play"), 1);
  EXPECT_EQ(log.Count("[AudioChanel] Audio/sfx_tap Do Loading"), 1);
  EXPECT_EQ(log.Count("[AudioChanel] Audio/sfx_tap Loading is already complete"), 1);
  EXPECT_EQ(log.Count("[AudioChanel] Audio/sfx_tap Loaded - Is Done: True | Is Valid: True | Status: Succeeded"), 1);
  EXPECT_EQ(log.Count("[AudioChanel] Audio/sfx_tap Audio Loaded | Auto Play: True"), 1);
}

}  // namespace
