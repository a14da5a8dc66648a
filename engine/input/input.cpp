#include "engine/input/input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.Input";
constexpr int kButtons = 3;

enum class Kind { Down, Move, Up, Cancel };
struct PointerEvent {
  Kind kind;
  Vector2 position;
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
};

struct State {
  std::map<int, Finger> fingers;  // real touches by finger id
  Finger mouseFinger;             // the left button as a touch
  std::vector<Touch> touches;     // this frame's, as read by the game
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

// Applies queued events to one finger. A frame shows at most one edge per
// finger: an event that would be a second edge waits for the next frame.
void AdvanceFinger(Finger& f, float now) {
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
      continue;
    }
    if (e.kind == Kind::Down) {
      f.pending.pop_front();  // already down: a repeated down is only a move
      e.kind = Kind::Move;
    } else if (began && (e.kind == Kind::Up || e.kind == Kind::Cancel)) {
      break;  // began this frame: the release shows next frame
    } else {
      f.pending.pop_front();
    }
    f.touch.position = e.position;
    if (e.kind == Kind::Move) moved = true;
    if (e.kind == Kind::Up || e.kind == Kind::Cancel) {
      f.touch.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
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
    if (s.mouseAsTouch && leftMatters) s.mouseFinger.pending.push_back({e.kind, e.position});
  }
}
}  // namespace

void Input::Install() {
  if (!App::HasHook(kHookName)) App::AddHook(FramePhase::Input, kHookName, &Input::BeginFrame);
  App::AddResetHook(kHookName, &Input::Reset);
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
  AdvanceMouse(s);
  s.touches.clear();
  std::vector<const Finger*> live;
  AdvanceFinger(s.mouseFinger, now);
  for (auto& [id, f] : s.fingers) {
    AdvanceFinger(f, now);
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
  if (index < 0 || index >= TouchCount()) {
    Log::Warning("[Input] GetTouch: index " + std::to_string(index) + " is out of range (" +
                 std::to_string(TouchCount()) + " touches)");
    return Touch{};
  }
  return S().touches[index];
}

const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::TouchSupported() { return S().touchSupported; }
bool Input::MousePresent() { return S().mousePresent; }

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < kButtons && S().buttons[button].down; }
bool Input::GetMouseButton(int button) { return button >= 0 && button < kButtons && S().buttons[button].held; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kButtons && S().buttons[button].up; }
Vector3 Input::MousePosition() { return {S().mousePosition.x, S().mousePosition.y, 0}; }

void Input::FeedPointerDown(int fingerId, Vector2 position) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Down, position});
}
void Input::FeedPointerMove(int fingerId, Vector2 position) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Move, position});
}
void Input::FeedPointerUp(int fingerId, Vector2 position) {
  EnsureInstalled();
  S().fingers[fingerId].pending.push_back({Kind::Up, position});
}
void Input::FeedPointerCancel(int fingerId) {
  EnsureInstalled();
  Finger& f = S().fingers[fingerId];
  Vector2 at = f.pending.empty() ? f.touch.position : f.pending.back().position;
  f.pending.push_back({Kind::Cancel, at});
}

void Input::FeedMouseMove(Vector2 position) {
  EnsureInstalled();
  S().mousePresent = true;
  S().mousePending.push_back({Kind::Move, 0, position});
}

namespace {
// Queues a button press or release; a button other than 0..2 is logged
// under the calling Feed function's name and dropped.
void FeedMouseButton(const char* feed, Kind kind, int button, Vector2 position) {
  EnsureInstalled();
  S().mousePresent = true;
  if (button < 0 || button >= kButtons) {
    Log::Warning(std::string("[Input] ") + feed + ": button " + std::to_string(button) + " is not 0, 1 or 2");
    return;
  }
  S().mousePending.push_back({kind, button, position});
}
}  // namespace

void Input::FeedMouseButtonDown(int button, Vector2 position) {
  FeedMouseButton("FeedMouseButtonDown", Kind::Down, button, position);
}

void Input::FeedMouseButtonUp(int button, Vector2 position) {
  FeedMouseButton("FeedMouseButtonUp", Kind::Up, button, position);
}

void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }
void Input::SetMouseAsFirstTouch(bool enabled) { S().mouseAsTouch = enabled; }
bool Input::MouseAsFirstTouch() { return S().mouseAsTouch; }

}  // namespace Engine
