#pragma once
// A small scene holding the audio test controls: a play button per sample
// sound (music, effects, voice-over), fade-out and stop buttons per group,
// and a reload button. The program registers it by calling
// RegisterAudioTestScene(); it is loaded by name like any scene.
namespace FernHall::Audio {

inline constexpr const char* kAudioTestSceneName = "AudioTest";

// Registers the scene builder with the scene manager (again: replaces it).
void RegisterAudioTestScene();

}  // namespace FernHall::Audio
