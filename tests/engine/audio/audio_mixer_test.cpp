#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;

std::shared_ptr<AudioClip> Constant(float value, int frames, int channels = 1, int rate = 48000) {
  return AudioClip::Create("constant", channels, rate, std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

// A private mixer so these tests do not depend on the engine's device. The
// voice-path tests read plain sums: the master bus is set to unity.
class MixerTest : public ::testing::Test {
 protected:
  MixerTest() { mixer.SetMasterSettings(AudioMixer::MasterSettings::Unity()); }
  AudioMixer mixer;
  std::vector<float> out;
  void Mix(int frames) {
    out.assign(2 * frames, -9);
    mixer.Mix(out.data(), frames);
  }
};

TEST_F(MixerTest, SumsVoicesWithTheirVolumes) {
  auto a = mixer.CreateVoice(), b = mixer.CreateVoice(), idle = mixer.CreateVoice();
  mixer.SetClip(a, Constant(0.5f, 100));
  mixer.SetVolume(a, 0.5f);
  mixer.SetClip(b, AudioClip::Create("lr", 2, 48000, std::vector<float>(200, 0.1f)));
  mixer.SetClip(idle, Constant(1.0f, 100));  // has a clip but never plays
  mixer.Play(a, 0);
  mixer.Play(b, 0);
  Mix(10);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f + 0.1f);
  EXPECT_EQ(mixer.PlayingCount(), 2);
}

TEST_F(MixerTest, StopsAndRewindsAtTheEndUnlessLooping) {
  auto once = mixer.CreateVoice(), looped = mixer.CreateVoice();
  mixer.SetClip(once, Constant(1.0f, 30));
  mixer.SetClip(looped, Constant(0.0f, 30));
  mixer.SetLoop(looped, true);
  mixer.Play(once, 0);
  mixer.Play(looped, 0);
  Mix(20);
  EXPECT_TRUE(mixer.State(once).playing);
  EXPECT_NEAR(mixer.State(once).seconds, 20 / 48000.0, 1e-9);
  Mix(20);
  // The one-shot clip filled 10 frames, then silence; it stopped and rewound.
  EXPECT_FLOAT_EQ(out[2 * 9], 1.0f);
  EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);
  EXPECT_FALSE(mixer.State(once).playing);
  EXPECT_EQ(mixer.State(once).seconds, 0);
  EXPECT_TRUE(mixer.State(looped).playing);
  EXPECT_NEAR(mixer.State(looped).seconds, 10 / 48000.0, 1e-9);
}

TEST_F(MixerTest, ResamplesSlowerClipsByInterpolation) {
  // A 24 kHz ramp 0, 1, 2, ... plays at half speed at 48 kHz: halfway values in between.
  std::vector<float> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[i] = i * 0.01f;
  auto v = mixer.CreateVoice();
  mixer.SetClip(v, AudioClip::Create("ramp", 1, 24000, ramp));
  mixer.Play(v, 0);
  Mix(8);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[2 * i], i * 0.005f, 1e-6) << i;
  Mix(200);  // 100 clip frames last 200 output frames: 192 more here
  EXPECT_FALSE(mixer.State(v).playing);
  EXPECT_NEAR(out[2 * 192], 0.0f, 1e-6);
  EXPECT_GT(out[2 * 191], 0.9f);

  // Looping, the last frame leans towards the first: 0, .5, 1, .5, 0, .5, ...
  auto looped = mixer.CreateVoice();
  mixer.SetClip(looped, AudioClip::Create("two", 2, 24000, {0, 0, 1, 1}));
  mixer.SetLoop(looped, true);
  mixer.Play(looped, 0);
  Mix(6);
  const float expected[] = {0, 0.5f, 1, 0.5f, 0, 0.5f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
    EXPECT_NEAR(out[2 * i + 1], expected[i], 1e-6) << i;
  }
  EXPECT_TRUE(mixer.State(looped).playing);
}

TEST_F(MixerTest, RampsAVolumeChangeAcrossOneBlock) {
  auto v = mixer.CreateVoice();
  mixer.SetClip(v, Constant(1.0f, 1000));
  mixer.Play(v, 0);
  Mix(10);
  mixer.SetVolume(v, 0.0f);
  Mix(10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_NEAR(out[2 * 5], 0.5f, 1e-6);
  EXPECT_GT(out[2 * 9], 0.0f);
  Mix(10);
  for (float s : out) EXPECT_EQ(s, 0.0f);
  EXPECT_TRUE(mixer.State(v).playing);  // silent voices still advance
  EXPECT_NEAR(mixer.State(v).seconds, 30 / 48000.0, 1e-9);
}

// The master bus as the game runs it.
class MasterBusTest : public MixerTest {
 protected:
  MasterBusTest() { mixer.SetMasterSettings({}); }
  AudioMixer::MasterSettings master;
  float Peak() const {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  // Mean level of the left channel over frames [from, to) of the last mix.
  float Level(int from, int to) const {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += std::fabs(out[2 * i]);
    return static_cast<float>(sum / (to - from));
  }
};

TEST_F(MasterBusTest, QuietSoundsPassWithHeadroomAndLoudOverlapsStayBelowTheCeiling) {
  // One sound well below the ceiling: only the headroom gain, no limiting.
  auto a = mixer.CreateVoice();
  mixer.SetClip(a, Constant(0.5f, 48000));
  mixer.Play(a, 0);
  Mix(480);
  EXPECT_NEAR(out[2 * 479], 0.5f * master.headroom, 1e-6);

  // Three full-scale sounds with opposite-signed bursts on top: the raw sum
  // reaches 3.6, the output never passes the ceiling, not even at the burst onsets.
  auto b = mixer.CreateVoice(), c = mixer.CreateVoice();
  std::vector<float> bursts(48000);
  for (size_t i = 0; i < bursts.size(); ++i) bursts[i] = (i / 100) % 2 ? 1.0f : -1.0f;
  mixer.SetClip(a, Constant(1.0f, 48000));
  mixer.SetClip(b, Constant(1.0f, 48000));
  mixer.SetClip(c, AudioClip::Create("bursts", 1, 48000, bursts));
  for (auto& v : {a, b, c}) mixer.SetBus(v, Engine::AudioBus::Effects), mixer.Play(v, 0);
  for (int block = 0; block < 20; ++block) {
    Mix(1024);
    ASSERT_LE(Peak(), master.ceiling) << block;
  }
  // When the overlap ends the limiter lets go within a few release times.
  mixer.Stop(a);
  mixer.Stop(c);
  Mix(48000 / 2);
  EXPECT_NEAR(out[2 * (48000 / 2 - 1)], 1.0f * master.headroom, 1e-3);
}

TEST_F(MasterBusTest, MusicDucksUnderAVoiceLineAndComesBackAfterIt) {
  auto music = mixer.CreateVoice(), voice = mixer.CreateVoice(), effect = mixer.CreateVoice();
  mixer.SetClip(music, Constant(0.2f, 480000));
  mixer.SetLoop(music, true);
  mixer.SetBus(music, Engine::AudioBus::Music);
  mixer.SetClip(effect, Constant(0.2f, 480000));
  mixer.Play(music, 0);
  Mix(4800);
  const float full = Level(4700, 4800);
  EXPECT_NEAR(full, 0.2f * master.headroom, 1e-6);

  // A line on the voice bus: music falls to the duck gain; an effect does not duck it.
  mixer.SetClip(voice, Constant(0.0f, 48000));  // silent, so the output is the music alone
  mixer.SetBus(voice, Engine::AudioBus::Voice);
  mixer.Play(voice, 0);
  Mix(48000 / 2);
  EXPECT_NEAR(Level(48000 / 2 - 100, 48000 / 2), full * master.duckGain, 1e-4);
  EXPECT_LT(mixer.DuckGain(), 1.0f);
  mixer.Stop(voice);
  Mix(48000);
  EXPECT_NEAR(Level(47900, 48000), full, 1e-4);

  mixer.Play(effect, 0);
  Mix(4800);
  EXPECT_FLOAT_EQ(mixer.DuckGain(), 1.0f);
  mixer.Stop(effect);

  // A hold on the music bus silences it smoothly, whatever the duck does.
  mixer.SetBusGain(Engine::AudioBus::Music, 0.0f);
  Mix(4800);
  EXPECT_GT(std::fabs(out[0]), 0.0f);  // no click: it fades
  EXPECT_EQ(Level(4700, 4800), 0.0f);
  mixer.SetBusGain(Engine::AudioBus::Music, 1.0f);
  Mix(4800);
  EXPECT_NEAR(Level(4700, 4800), full, 1e-4);
}

}  // namespace
