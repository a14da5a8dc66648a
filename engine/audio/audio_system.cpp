#include "engine/audio/audio_system.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"AudioSystem"};

namespace Engine {
namespace {

constexpr const char* kHookName = "Engine.Audio";

struct State {
  std::unique_ptr<AudioDevice> device;
  std::vector<AudioSource*> sources;
};
// Never destroyed: sources that outlive main (objects still alive at exit)
// unregister from it, and the SDL thread may still be pulling from the mixer.
State& S() {
  static State* s = new State;
  return *s;
}

void OpenSilent() {
  S().device = std::make_unique<SilentAudioDevice>();
  S().device->Open(AudioMixer::Get(), nullptr);
}

}  // namespace

void AudioSystem::Install() {
  if (!S().device) OpenSilent();
  // A reset engine starts the silent device afresh: no owed fraction of a
  // frame and no capture from the previous run.
  App::EnsureHook(FramePhase::Effects, kHookName, &AudioSystem::FrameUpdate, [] {
    if (SilentAudioDevice* silent = Silent()) silent->Open(AudioMixer::Get(), nullptr);
  });
}

bool AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  if (S().device) S().device->Close();
  S().device.reset();
  std::string error;
  bool ok = device && device->Open(AudioMixer::Get(), &error);
  if (ok) {
    S().device = std::move(device);
  } else {
    kLog.Warning(std::string("Could not open the ") + (device ? device->Name() : "missing") +
                 " audio device, playing silently: " + error);
    OpenSilent();
  }
  Install();
  return ok;
}

AudioDevice& AudioSystem::Device() {
  if (!S().device) OpenSilent();
  return *S().device;
}

SilentAudioDevice* AudioSystem::Silent() { return dynamic_cast<SilentAudioDevice*>(&Device()); }

void AudioSystem::FrameUpdate() {
  Device().Advance(Time::UnscaledDeltaTime());
  for (AudioSource* source : S().sources) source->SyncFromMixer();
}

void AudioSystem::Register(AudioSource* source) { S().sources.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(S().sources, source); }

}  // namespace Engine
