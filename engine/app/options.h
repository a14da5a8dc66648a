#pragma once
// Command-line options of the marrowfen program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/user_settings.h"

namespace Engine {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string script;      // headless: script to play
  int frames = -1;         // stop after this many frames (-1: until quit or the script ends)
  int width = 1024;        // screen size in pixels
  int height = 768;
  bool sizeGiven = false;
  std::string dataDir;     // persistent data folder (empty: the default)
  std::string screenshot;  // PNG written after the last frame
  std::string log;         // log file, started afresh, in addition to standard error
  std::string content;     // content folder (empty: searched for)
  std::string scene;       // scene to boot (empty: the program's default)
  // Seed of the engine's random generator (none: headless runs use a fixed
  // seed, windowed runs one taken from the clock).
  std::optional<uint32_t> seed;
  // The settings given as options (--fullscreen, --music off, ...); they
  // override the settings files.
  UserSettings settings;
  std::string settingsFile;  // --settings: read after the user's file, in any run
};

// Parses argv[1..]; on failure returns none and sets `error` to a line that
// names the argument's position and the problem.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string OptionsHelp(const std::string& program);
// "marrowfen <version>", the version being the project's in CMake.
std::string VersionLine();

}  // namespace Engine
