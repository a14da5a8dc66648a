/*
 * Keeps the open scopes as a stack linked through m_parent, with its top in one process-wide state
 * that takes no lock, so scopes must close in reverse order of opening and on one thread.
 */
#include "engine/core/frame_costs.h"

namespace Engine::FrameCosts {
namespace {
struct State {
  bool enabled = false;
  std::vector<Cost> frame;
  Scope* innermost = nullptr;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void SetEnabled(bool on) { S().enabled = on; }
bool Enabled() { return S().enabled; }
void BeginFrame() { S().frame.clear(); }
const std::vector<Cost>& Frame() { return S().frame; }

void Scope::Begin(std::string_view name) {
  State& s = S();
  m_name = name;
  m_parent = s.innermost;
  s.innermost = this;
  m_open = true;
  m_start = std::chrono::steady_clock::now();
}

void Scope::End() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
  State& s = S();
  s.innermost = m_parent;
  // The parent is charged the whole span: a 10 ms scope around a 4 ms one books 6 ms as its own
  // and passes 10 ms up.
  if (m_parent) m_parent->m_childrenMs += ms;
  const double own = ms - m_childrenMs;
  for (Cost& c : s.frame)
    if (c.name == m_name) {
      c.ms += own;
      return;
    }
  s.frame.push_back({std::string(m_name), own});
}

}  // namespace Engine::FrameCosts
