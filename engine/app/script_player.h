#pragma once
// ScriptPlayer: plays a parsed Script one frame at a time. The runner calls
// Advance() before every frame; the player drives pointers, waits, takes
// screenshots and checks expectations through its host. A failed
// expectation stops the script with the reason.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/script.h"
#include "engine/math/color.h"

namespace Engine {

// What a script acts on: the pointer feed, the scene and the screen.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Pointer events at a position, happening at `time` (seconds of Now()'s clock).
  virtual void PointerDown(Vector2 position, double time) = 0;
  virtual void PointerMove(Vector2 position, double time) = 0;
  virtual void PointerUp(Vector2 position, double time) = 0;
  // Centre of the named object on screen (pixels); none when it is not found or not visible.
  virtual std::optional<Vector2> ScreenPositionOf(const std::string& objectName) = 0;
  virtual bool ObjectExists(const std::string& objectName) = 0;
  virtual bool SceneActive(const std::string& sceneName) = 0;
  // Whether a log line containing `text` was written since the run started.
  virtual bool LogSeen(const std::string& text) = 0;
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  // A key press ("Escape", "F12"), as the window would report it.
  virtual void Key(const std::string& key) = 0;
  // Colour of the last frame's pixel (pixels from the bottom left); none outside the screen.
  virtual std::optional<Color32> Pixel(int x, int y) = 0;
  // Size in pixels of the last frame's screen.
  virtual Vector2Int ScreenSize() = 0;
  // Seconds of the clock the frames run on.
  virtual double Now() = 0;
};

class ScriptPlayer {
 public:
  enum class Status { Running, Finished, Failed };

  ScriptPlayer(Script script, ScriptHost& host) : m_script(std::move(script)), m_host(host) {}
  // Runs the steps due before the next frame; returns where the script stands.
  Status Advance();
  Status GetStatus() const { return m_status; }
  // Why the script failed: "<file>:<line>:<column>: <reason>".
  const std::string& Failure() const { return m_failure; }
  bool QuitRequested() const { return m_quit; }

 private:
  // Runs the current step; returns true when it is complete.
  bool RunStep(const ScriptStep& s);
  bool Check(const ScriptStep& s, std::string& reason);
  bool ResolveTarget(const ScriptTarget& t, Vector2& out, const ScriptStep& s);
  void Fail(const ScriptStep& s, const std::string& reason);
  // The point at `fraction` (0..1) of the current drag's length.
  Vector2 PointAlongPath(float fraction) const;

  Script m_script;
  ScriptHost& m_host;
  size_t m_index = 0;
  Status m_status = Status::Running;
  std::string m_failure;
  bool m_quit = false;
  // Progress of the current step.
  int m_stepFrame = 0;
  double m_stepStart = 0;
  std::chrono::steady_clock::time_point m_stepRealStart;
  Vector2 m_from;
  std::vector<Vector2> m_path;  // a drag's from, corners and to
  double m_lastElapsed = 0;     // a drag's seconds at its previous frame
  bool m_released = false;      // the step just finished with a pointer release
};

}  // namespace Engine
