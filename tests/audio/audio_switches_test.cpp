/*
 * Checks how stored preferences set the audio manager's three switches, and how a sound behaves
 * when its switch is off. The manager reads the store as it starts, so preferences have to be
 * written before the Manager() call that creates it. The stored values run against their key
 * names: absent or 0 means on, anything else means off.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/storage/preferences_store.h"
#include "tests/audio/audio_fixture.h"

namespace {

using FernHall::Audio::AudioGroup;
using FernHall::Audio::AudioManager;
using Marrowfen::Testing::AudioTest;

using AudioSwitchesTest = AudioTest;

TEST_F(AudioSwitchesTest, StartUpReadsTheStoredSwitches) {
  struct Case {
    std::optional<int> music, sfx, vo;  // none: key absent
    bool musicOn, sfxOn, voOn;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, true, true, true},
      {0, 0, 0, true, true, true},
      {1, std::nullopt, std::nullopt, false, true, true},
      {std::nullopt, 1, std::nullopt, true, false, true},
      {std::nullopt, std::nullopt, 1, true, true, false},
      {7, -1, 3, false, false, false},  // any value other than 0 means off
  };
  for (const Case& c : cases) {
    // Clears the previous row's keys, so that nullopt really tests an absent key.
    Engine::PreferencesStore::DeleteAll();
    if (c.music) Engine::PreferencesStore::SetInt("AudioMusicOn", *c.music);
    if (c.sfx) Engine::PreferencesStore::SetInt("AudioSfxOn", *c.sfx);
    if (c.vo) Engine::PreferencesStore::SetInt("AudioVoOn", *c.vo);
    // A manager left from the previous row would keep its old switches, since Manager() creates
    // one only when none exists.
    if (AudioManager::HasInstance()) Engine::DestroyImmediate(Manager()->GetGameObject());
    // The capture has to be open before Manager() runs, or the start-up line would be missed.
    Engine::LogCapture log;
    AudioManager* m = Manager();
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "[AudioManager] Init."), 1);
    EXPECT_EQ(m->MusicOn(), c.musicOn);
    EXPECT_EQ(m->SfxOn(), c.sfxOn);
    EXPECT_EQ(m->VoOn(), c.voOn);
    EXPECT_EQ(m->GetVolume(AudioGroup::VO), c.voOn ? 1.0f : 0.0f);
    EXPECT_EQ(m->GetVolume(AudioGroup::MUSIC), c.musicOn ? 1.0f : 0.0f);
    EXPECT_EQ(m->GetVolume(AudioGroup::SFX), c.sfxOn ? 1.0f : 0.0f);
    EXPECT_EQ(m->GetVolume(AudioGroup::NONE), 1.0f);
  }
}

TEST_F(AudioSwitchesTest, SoundLoadedWithItsSwitchOffPlaysSilentlyToItsEnd) {
  Engine::PreferencesStore::SetInt("AudioSfxOn", 1);
  Hold("sfx_jingle");
  bool done = false;
  auto* c = Manager()->PlaySFX(Address("sfx_jingle"), [&] { done = true; });
  EXPECT_EQ(Volume(c), 0.0f);
  EXPECT_TRUE(c->IsPlaying());
  // The jingle lasts 0.9 s, and 0.9 * 60 = 54 frames.
  EXPECT_NEAR(FramesUntil([&] { return done; }), 0.9 * 60, 2);
  // The toggles change the switch in memory only.
  EXPECT_TRUE(Manager()->ToggleSFX());
  EXPECT_EQ(Engine::PreferencesStore::GetInt("AudioSfxOn", 0), 1);
}

}  // namespace
