#pragma once
// The marrowfen program's runtime: parses the command line, prepares the
// engine (folders, log file, clock, screen) and runs the chosen scene in a
// window or headless. The game's main registers its scenes, then calls Run.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/options.h"

namespace Engine {

struct ProgramSettings {
  std::string title = "Marrowfen";
  // Scene booted when --scene is not given; empty: the first registered scene.
  std::string defaultScene;
  // Applies the settings the game itself owns (sound switches, language,
  // the kiosk lock) once the data folder is known, before the first scene.
  std::function<void(const UserSettings&)> applySettings;
};

class Program {
 public:
  // Returns the process exit code: 0 done, 1 a script expectation failed or
  // the run could not start, 2 bad command line or script.
  static int Run(int argc, char** argv, const ProgramSettings& settings = {});
  // The settings a run uses: the settings files (windowed runs), the file
  // of --settings, then the options, each overriding the ones before.
  static UserSettings ChooseSettings(const AppOptions& options);
  // Makes `chosen` the active settings: the pictures folder here, the rest
  // through the program's applySettings.
  static void ApplySettings(const UserSettings& chosen, const ProgramSettings& settings);
  // The scene a run boots, for these options and settings.
  static std::string ChooseScene(const AppOptions& options, const ProgramSettings& settings);
  static int RunHeadless(const AppOptions& options, const std::string& scene);
  static int RunWindowed(const AppOptions& options, const std::string& scene, const std::string& title);
  // In the browser, windowed or scripted (--headless --script) alike; the
  // frame loop runs on the page's animation frames after this returns.
  static int RunWeb(const AppOptions& options, const std::string& scene, const std::string& title);
  // Seeds the engine's random generator and logs "[Program] Random seed N".
  static void SeedRandom(uint32_t seed);
  // A seed from the wall clock and the process, different on every launch.
  static uint32_t ClockSeed();
  // Frames a headless run without a script or --frames plays.
  static constexpr int kDefaultHeadlessFrames = 60;
};

}  // namespace Engine
