#include "engine/input/input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Input"};

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.Input";
constexpr int kButtons = 3;

enum class Kind { Down, Move, Up, Cancel };
struct PointerEvent {
  Kind kind;
  Vector2 position;
  double time;  // frame-clock seconds
};

// A finger's touch and the events not yet applied to it.
struct Finger {
  bool live = false;  // a touch exists for it this frame
  Touch touch;
  uint64_t order = 0;  // when it began, for the oldest-first order
  float lastChange = 0;
  std::deque<PointerEvent> pending;
};

struct Button {
  bool held = false, down = false, up = false;
};

struct MouseEvent {
  Kind kind;  // Move, Down or Up
  int button;
  Vector2 position;
  double time;  // frame-clock seconds
};

struct State {
  std::map<int, Finger> fingers;  // real touches by finger id
  Finger mouseFinger;             // the left button as a touch
  std::vector<Touch> touches;     // this frame's, as read by the game
  std::vector<TouchSample> samples;  // the events applied this frame, in delivery order
  double clockToRealtime = 0;     // add to a frame-clock time to get Time::RealtimeSinceStartup's
  Button buttons[kButtons];
  std::deque<MouseEvent> mousePending;
  Vector2 mousePosition;
  bool touchSupported = false;
  bool mousePresent = false;
  bool mouseAsTouch = false;
  uint64_t nextOrder = 1;
};

State& S() {
  static State s;
  return s;
}

void EnsureInstalled() {
  if (!App::HasHook(kHookName)) Input::Install();
}

double EventTime(double time) { return time < 0 ? Time::GetClock().Now() : time; }

void KeepSample(int fingerId, const PointerEvent& e, TouchPhase phase) {
  S().samples.push_back({fingerId, e.position, phase, static_cast<float>(e.time + S().clockToRealtime)});
}

// Applies queued events to one finger. A frame shows at most one edge per
// finger: an event that would be a second edge waits for the next frame.
// A touch that begins shows its down position: what follows the down waits
// for the next frame, so a quick stroke keeps its start.
void AdvanceFinger(Finger& f, int fingerId, float now) {
  if (f.live && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled)) f.live = false;
  Vector2 before = f.touch.position;
  bool began = false, moved = false, ended = false;
  while (!f.pending.empty()) {
    PointerEvent e = f.pending.front();
    if (!f.live) {
      f.pending.pop_front();
      if (e.kind != Kind::Down) continue;  // a move or up without a down: nothing to show
      f.live = true;
      began = true;
      f.touch.position = before = e.position;
      f.touch.tapCount = 1;
      f.order = S().nextOrder++;
      KeepSample(fingerId, e, TouchPhase::Began);
      continue;
    }
    if (began) break;  // began this frame: moves and the release show next frame
    f.pending.pop_front();
    if (e.kind == Kind::Down) e.kind = Kind::Move;  // already down: a repeated down is only a move
    f.touch.position = e.position;
    if (e.kind == Kind::Move) {
      moved = true;
      KeepSample(fingerId, e, TouchPhase::Moved);
    }
    if (e.kind == Kind::Up || e.kind == Kind::Cancel) {
      f.touch.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      KeepSample(fingerId, e, f.touch.phase);
      ended = true;
      break;
    }
  }
  if (!f.live) return;
  f.touch.deltaPosition = began ? Vector2{} : f.touch.position - before;
  if (began) {
    f.touch.phase = TouchPhase::Began;
  } else if (!ended) {
    bool changed = moved && f.touch.deltaPosition.SqrMagnitude() > 0;
    f.touch.phase = changed ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  bool changedNow = began || ended || f.touch.phase == TouchPhase::Moved;
  f.touch.deltaTime = changedNow ? now - f.lastChange : f.touch.deltaTime;
  if (changedNow) f.lastChange = now;
}

// Applies queued mouse events up to the second edge (press or release) of
// the frame, so a click between two frames reads down, then up next frame.
// The left button also drives the mouse's touch when that is on.
void AdvanceMouse(State& s) {
  for (auto& b : s.buttons) b.down = b.up = false;
  bool edge = false;
  while (!s.mousePending.empty()) {
    MouseEvent e = s.mousePending.front();
    Button& b = s.buttons[e.button];
    bool isEdge = (e.kind == Kind::Down && !b.held) || (e.kind == Kind::Up && b.held);
    if (isEdge && edge) break;
    s.mousePending.pop_front();
    s.mousePosition = e.position;
    if (e.kind == Kind::Down && isEdge) b.held = b.down = true;
    if (e.kind == Kind::Up && isEdge) b.held = false, b.up = true;
    edge = edge || isEdge;
    bool leftMatters = e.kind == Kind::Move || (e.button == 0 && isEdge);
    if (s.mouseAsTouch && leftMatters) s.mouseFinger.pending.push_back({e.kind, e.position, e.time});
  }
}
}  // namespace

void Input::Install() {
  if (!App::HasHook(kHookName)) App::AddHook(FramePhase::Input, kHookName, &Input::BeginFrame);
  App::AddResetHook(kHookName, &Input::Reset);
  // Queued events are work: a release fed just before the end must still reach the game.
  App::AddPendingWork(kHookName, [] {
    const State& s = S();
    if (!s.mousePending.empty() || !s.mouseFinger.pending.empty()) return true;
    return std::any_of(s.fingers.begin(), s.fingers.end(), [](const auto& f) { return !f.second.pending.empty(); });
  });
}

void Input::Reset() {
  bool supported = S().touchSupported, asTouch = S().mouseAsTouch;
  S() = State{};
  // Device capabilities belong to the front end, not to a run.
  S().touchSupported = supported;
  S().mouseAsTouch = asTouch;
}

void Input::BeginFrame() {
  State& s = S();
  float now = Time::RealtimeSinceStartup();
  s.clockToRealtime = static_cast<double>(now) - Time::GetClock().Now();
  AdvanceMouse(s);
  s.touches.clear();
  s.samples.clear();
  std::vector<const Finger*> live;
  AdvanceFinger(s.mouseFinger, kMouseFingerId, now);
  for (auto& [id, f] : s.fingers) {
    AdvanceFinger(f, id, now);
    f.touch.fingerId = id;
    if (f.live) live.push_back(&f);
  }
  std::sort(live.begin(), live.end(), [](const Finger* a, const Finger* b) { return a->order < b->order; });
  if (s.mouseFinger.live) {
    s.mouseFinger.touch.fingerId = kMouseFingerId;
    s.touches.push_back(s.mouseFinger.touch);
  }
  for (const Finger* f : live) s.touches.push_back(f->touch);
  std::erase_if(s.fingers, [](const auto& kv) { return !kv.second.live && kv.second.pending.empty(); });
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  MFN_WARN_FAIL_COND_V(
      index < 0 || index >= TouchCount(), Touch{}, kLog,
      "GetTouch: index " + std::to_string(index) + " is out of range (" + std::to_string(TouchCount()) + " touches)");
  return S().touches[index];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }
const std::vector<TouchSample>& Input::TouchSamples() { return S().samples; }

std::vector<TouchSample> Input::TouchSamples(int fingerId) {
  std::vector<TouchSample> out;
  for (const TouchSample& sample : S().samples)
    if (sample.fingerId == fingerId) out.push_back(sample);
  return out;
}
bool Input::TouchSupported() { return S().touchSupported; }
bool Input::MousePresent() { return S().mousePresent; }

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < kButtons && S().buttons[button].down; }
bool Input::GetMouseButton(int button) { return button >= 0 && button < kButtons && S().buttons[button].held; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kButtons && S().buttons[button].up; }
Vector3 Input::MousePosition() { return {S().mousePosition.x, S().mousePosition.y, 0}; }

void Input::FeedPointerDown(int fingerId, Vector2 position, double time) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Down, position, EventTime(time)});
}
void Input::FeedPointerMove(int fingerId, Vector2 position, double time) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Move, position, EventTime(time)});
}
void Input::FeedPointerUp(int fingerId, Vector2 position, double time) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Up, position, EventTime(time)});
}
void Input::FeedPointerCancel(int fingerId, double time) {
  EnsureInstalled();
  Finger& f = S().fingers[fingerId];
  Vector2 at = f.pending.empty() ? f.touch.position : f.pending.back().position;
  f.pending.push_back({Kind::Cancel, at, EventTime(time)});
}

void Input::FeedMouseMove(Vector2 position, double time) {
  EnsureInstalled();
  S().mousePresent = true;
  S().mousePending.push_back({Kind::Move, 0, position, EventTime(time)});
}

namespace {
// Queues a button press or release; a button other than 0..2 is logged
// under the calling Feed function's name and dropped.
void FeedMouseButton(const char* feed, Kind kind, int button, Vector2 position, double time) {
  EnsureInstalled();
  S().mousePresent = true;
  MFN_WARN_FAIL_COND(button < 0 || button >= kButtons, kLog,
                     std::string(feed) + ": button " + std::to_string(button) + " is not 0, 1 or 2");
  S().mousePending.push_back({kind, button, position, EventTime(time)});
}
}  // namespace

void Input::FeedMouseButtonDown(int button, Vector2 position, double time) {
  FeedMouseButton("FeedMouseButtonDown", Kind::Down, button, position, time);
}

void Input::FeedMouseButtonUp(int button, Vector2 position, double time) {
  FeedMouseButton("FeedMouseButtonUp", Kind::Up, button, position, time);
}

void Input::ReleaseAll() {
  State& s = S();
  std::vector<std::pair<int, Vector2>> lifts;
  for (const auto& [id, f] : s.fingers) {
    bool down = f.live && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
    for (const PointerEvent& e : f.pending) down = e.kind == Kind::Down || (down && e.kind == Kind::Move);
    if (down) lifts.emplace_back(id, f.pending.empty() ? f.touch.position : f.pending.back().position);
  }
  for (const auto& [id, at] : lifts) FeedPointerUp(id, at);
  Vector2 mouseAt = s.mousePending.empty() ? s.mousePosition : s.mousePending.back().position;
  for (int button = 0; button < kButtons; ++button) {
    bool held = s.buttons[button].held;
    for (const MouseEvent& e : s.mousePending)
      if (e.kind != Kind::Move && e.button == button) held = e.kind == Kind::Down;
    if (held) FeedMouseButtonUp(button, mouseAt);
  }
}

void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }
void Input::SetMouseAsFirstTouch(bool enabled) { S().mouseAsTouch = enabled; }
bool Input::MouseAsFirstTouch() { return S().mouseAsTouch; }

}  // namespace Engine
