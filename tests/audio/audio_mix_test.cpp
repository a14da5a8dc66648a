// The game's loudest overlap through the real audio manager and mixer: music,
// a voice line and every sound effect at once. Summed plainly they pass full
// scale; through the master bus no sample does, and the music ducks under
// the voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/audio/audio_fixture.h"

namespace {

using Engine::AudioMixer;
using Marrowfen::Testing::AudioTest;

class AudioMixTest : public AudioTest {
 protected:
  // The loudest sounds of each group the game plays together.
  static constexpr const char* kMusic = "music_map";
  static constexpr const char* kVoice = "vo_paint_instructions";
  static constexpr const char* kEffects[] = {"sfx_jingle", "sfx_tap", "sfx_tones"};

  // Peak of the mix over the overlap, played with `settings` on the master bus.
  float PeakOfOverlap(const AudioMixer::MasterSettings& settings) {
    Engine::AudioSystem::Mixer().SetMasterSettings(settings);
    auto* device = Engine::AudioSystem::Silent();
    device->SetCapture(48000 * 3);
    device->ClearCapture();
    Manager()->StopAll();
    Manager()->PlayMusic(Key(kMusic));
    Frames(30);
    Manager()->PlayVO(Key(kVoice));
    for (const char* effect : kEffects) Manager()->PlaySFX(Key(effect));
    Frames(120);
    float peak = 0;
    for (float s : device->Captured()) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  void TearDown() override {
    Engine::AudioSystem::Mixer().SetMasterSettings({});
    AudioTest::TearDown();
  }
};

TEST_F(AudioMixTest, TheLoudestOverlapNeverPassesFullScale) {
  for (const char* name : {kMusic, kVoice}) Hold(name);
  for (const char* name : kEffects) Hold(name);
  const float plain = PeakOfOverlap(AudioMixer::MasterSettings::Unity());
  EXPECT_GT(plain, 1.0f) << "the overlap should be loud enough to need the limiter";
  const AudioMixer::MasterSettings game;
  EXPECT_LE(PeakOfOverlap(game), game.ceiling);
  EXPECT_LT(Engine::AudioSystem::Mixer().DuckGain(), 1.0f) << "music ducks while the line plays";
}

}  // namespace
