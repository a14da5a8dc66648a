#pragma once
// A clean engine with the silent audio device and the audio catalog loaded.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::AudioSystem::UseDevice(std::make_unique<Engine::SilentAudioDevice>(48000));
    FernHall::Audio::AudioConfigLoader::RegisterAssetTypes();
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(SourcePath("content/audio/audio_catalog.json"), SourcePath("content")));
  }

  static FernHall::Audio::AudioManager* Manager() { return FernHall::Audio::AudioManager::Instance(); }
  static std::string Address(const std::string& name) { return "Audio/" + name; }
  static Engine::AssetKey Key(const std::string& name) { return Engine::AssetKey::FromAddress(Address(name)); }

  // Loads a config and keeps it loaded for the test, so plays of it start
  // within the call instead of after a worker's decode.
  void Hold(const std::string& name) {
    auto h = Engine::AssetLoader::LoadAssetAsync<FernHall::Audio::AudioConfig>(Address(name));
    ASSERT_GE(FramesUntilLoaded([&] { return h.IsDone(); }), 0) << name;
    ASSERT_EQ(h.Status(), Engine::AsyncOperationStatus::Succeeded) << name;
  }

  // Frames until `condition` holds (-1 if not within `max`).
  int FramesUntil(const std::function<bool()>& condition, int max = 600) {
    for (int i = 0; i <= max; ++i) {
      if (condition()) return i;
      Frames(1);
    }
    return -1;
  }

  // The same for conditions that wait on a worker's decode: the decode takes
  // real time, so each frame also gives the workers a moment (up to ~10 s).
  int FramesUntilLoaded(const std::function<bool()>& condition) {
    for (int i = 0; i <= 10000; ++i) {
      if (condition()) return i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return -1;
  }

  static float Volume(FernHall::Audio::AudioChannel* c) { return c->GetAudioSource()->Volume(); }
  static std::string ClipName(FernHall::Audio::AudioChannel* c) {
    auto* s = c->GetAudioSource();
    return s && s->Clip() ? s->Clip()->Name() : std::string("none");
  }
};

}  // namespace Marrowfen::Testing
