#pragma once
// Input: touches and the mouse as the game sees them in one frame. The
// window front end or a script feeds raw events (Feed...); the frame loop's
// input phase turns the queued events into this frame's state. Edge states
// (a touch's Began / Ended, a button's down / up) last exactly one frame, and
// a press and release between two frames still shows the press in one frame
// and the release in the next. Beside that per-frame state, every pointer
// sample applied in the frame is kept in order with its time
// (TouchSamples), so code that draws can follow every corner of a fast
// movement. Process-wide, main thread only.
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;                     // stable while the finger is down
  Vector2 position;                     // pixels from the bottom left
  Vector2 deltaPosition;                // movement since the previous frame, pixels
  float deltaTime = 0;                  // seconds since the touch last changed
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// One pointer event as the window delivered it: a down (Began), a move
// (Moved) or a release (Ended / Canceled).
struct TouchSample {
  int fingerId = 0;
  Vector2 position;  // pixels from the bottom left
  TouchPhase phase = TouchPhase::Moved;
  float time = 0;  // when it was delivered, on the Time::RealtimeSinceStartup clock
};

class Input {
 public:
  // This frame's touches, oldest first (the mouse's touch, when reported as one, is always first).
  static int TouchCount();
  // The touch at `index`; a default touch (and a warning) when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  // The samples this frame's touch state was formed from, in delivery
  // order. A frame whose touch began shows only the down: moves and a
  // release queued after it belong to the next frame. A still finger has none.
  static const std::vector<TouchSample>& TouchSamples();
  static std::vector<TouchSample> TouchSamples(int fingerId);
  static bool TouchSupported();
  static bool MousePresent();

  // Mouse buttons 0 (left), 1 (right), 2 (middle); other numbers read as not pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom left; z is 0.
  static Vector3 MousePosition();

  // Feed API for the front end and scripts. Events queue until the next
  // input phase. `time` is when the event happened in seconds of the frame
  // clock (Time::GetClock()); kNow means the moment of the call.
  static constexpr double kNow = -1;
  static void FeedPointerDown(int fingerId, Vector2 position, double time = kNow);
  static void FeedPointerMove(int fingerId, Vector2 position, double time = kNow);
  static void FeedPointerUp(int fingerId, Vector2 position, double time = kNow);
  static void FeedPointerCancel(int fingerId, double time = kNow);
  static void FeedMouseMove(Vector2 position, double time = kNow);
  static void FeedMouseButtonDown(int button, Vector2 position, double time = kNow);
  static void FeedMouseButtonUp(int button, Vector2 position, double time = kNow);
  // The window sets these: whether the device has a touch screen, and whether
  // the left mouse button also shows as a touch (finger id kMouseFingerId).
  static void SetTouchSupported(bool supported);
  static void SetMouseAsFirstTouch(bool enabled);
  static bool MouseAsFirstTouch();
  static constexpr int kMouseFingerId = 0;

  // Queues a release of every finger and mouse button that is down, or will
  // be once the queued events are applied: a run that ends lets go of the
  // screen, so a line still being drawn ends like any other.
  static void ReleaseAll();

  // Forms this frame's state from the queued events (the input-phase hook).
  static void BeginFrame();
  // Installs the input-phase hook (also done by the first Feed call).
  static void Install();
  // Forgets every touch, button and queued event.
  static void Reset();
};

}  // namespace Engine
