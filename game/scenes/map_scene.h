#pragma once
// The rescue map scene "s03_ComputerMap": the city map with its seven alerts,
// the alert bar, arrow buttons, news and rescue popups and the video panel,
// wired to the map manager and its four states. Its timings are named here
// so tests and scripts can wait for them.
namespace MFN::Scenes {

class MapScene {
 public:
  static constexpr const char* kSceneName = "s03_ComputerMap";
  // Interactive state.
  static constexpr float kFirstDelay = 2.0f;    // seconds before the first alert
  static constexpr float kRescueDelay = 12.0f;  // seconds between alerts
  // Intro state.
  static constexpr float kIntroDelay = 0.5f;
  // Return from painting.
  static constexpr float kVideoPanelDelay = 0.6f;
  static constexpr float kIconChangeDelay = 0.4f;
  static constexpr float kChangeStateDelay = 1.5f;
  // News panel.
  static constexpr float kNewsIn = 0.5f, kNewsOut = 0.4f, kNewsPause = 0.8f;
  // Map movement.
  static constexpr float kStepDistance = 0.25f;  // world units per arrow step
  static constexpr float kStepInterval = 0.03f;  // seconds between arrow steps
  static constexpr float kGlideFactor = 20.0f;   // glide smoothing, in frames

  // Registers the scene builder.
  static void Register();
  static void Build();
};

}  // namespace MFN::Scenes
