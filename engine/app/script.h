#pragma once
// Scripts for headless runs: a JSON list of timed steps (taps, drags and
// holds at a position or on a named object, keys, waits, screenshots,
// expectations, quit). ParseScript checks the whole script before anything
// runs and reports the first problem with its line and column.
//
//   {"steps": [
//     {"wait": 0.5},
//     {"tap": "PlayButton"},
//     {"drag": {"from": [100, 200], "to": [300, 200], "seconds": 0.5}},
//     {"drag": {"from": [0, 0], "via": [[50, 80], [100, 0]], "to": [150, 80],
//               "seconds": 0.2, "samplesPerFrame": 8}},
//     {"hold": {"at": [40, 40], "seconds": 1}},
//     {"waitFrames": 3},
//     {"key": "Escape"},  {"key": "F12"},  {"key": "Close"},
//     {"screenshot": "after.png"},
//     {"expect": {"object": "Label"}},  {"expect": {"scene": "Demo"}},
//     {"expect": {"log": "[Demo] Clicked", "within": 1}},
//     {"expect": {"pixels": {"rect": [0, 0, 8, 8], "color": "#FF8800", "tolerance": 24}}},
//     {"quit": true}]}
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace Engine {

// A screen position in pixels from the bottom left, or a named object's centre on screen.
struct ScriptTarget {
  std::string objectName;  // empty: use `position`
  Vector2 position;
};

struct ScriptStep {
  enum class Kind { Tap, Drag, Hold, WaitSeconds, WaitFrames, Screenshot, ExpectObject, ExpectScene, ExpectLog,
                    ExpectPixels, Key, Quit };
  Kind kind = Kind::WaitFrames;
  int line = 1, column = 1;  // where the step starts in the script
  ScriptTarget at;           // Tap, Hold, Drag (from)
  ScriptTarget to;           // Drag
  std::vector<ScriptTarget> via;  // Drag: corners passed between `at` and `to`, at an even speed
  int samplesPerFrame = 1;   // Drag: pointer moves delivered before each frame, spread over its time
  float seconds = 0;         // WaitSeconds, Hold, Drag duration
  int frames = 0;            // WaitFrames
  std::string text;          // screenshot file, object, scene or log text
  RectInt rect;              // ExpectPixels region, pixels from the bottom left
  Color color;               // ExpectPixels colour
  int tolerance = 16;        // ExpectPixels: largest channel difference (0-255) that still matches
  float fraction = 1;        // ExpectPixels: share of the region's pixels that must match
  float within = 0;          // expectations: seconds to keep trying before failing (a log line: also of real time)
  bool negate = false;       // ExpectObject: the object must not exist
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;
};

// Parses script text; on failure returns none and sets `error` to
// "<file>:<line>:<column>: <problem>".
std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string& error);
// Reads and parses a script file (a missing file is an error too).
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace Engine
