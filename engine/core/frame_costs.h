#pragma once
// Where a frame's time went, for tracing frame by frame (the frame
// benchmark's trace): the frame's steps, each hook by its name, and the
// parts of drawing the screen. A Scope times what it encloses; a scope
// inside another counts only its own time, not its children's, so the
// costs of a frame add up to the frame. Off (the default), a scope costs
// one branch.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::FrameCosts {

struct Cost {
  std::string name;
  double ms = 0;  // summed over the frame's scopes of that name, children's time excluded
};

void SetEnabled(bool on);
bool Enabled();
// Starts the next frame's list; the last frame's is kept until then.
void BeginFrame();
// The costs of the frame so far (after App::Tick: of the last frame).
const std::vector<Cost>& Frame();

class Scope {
 public:
  explicit Scope(std::string_view name) {
    if (Enabled()) Begin(name);
  }
  ~Scope() {
    if (m_open) End();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  void Begin(std::string_view name);
  void End();
  std::string_view m_name;
  std::chrono::steady_clock::time_point m_start;
  double m_childrenMs = 0;
  Scope* m_parent = nullptr;
  bool m_open = false;
};

}  // namespace Engine::FrameCosts
