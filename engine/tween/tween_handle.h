#pragma once
// TweenHandle: the caller's grip on a tween, for chaining its settings
// (ease, delay, loops, callbacks) right after creating it. It holds only a
// weak pointer: once the tween has finished or been cancelled every call is
// a no-op, so a handle may be kept around safely.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace Engine {

namespace detail {
struct TweenState;
}
class Object;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state, int id) : m_state(std::move(state)), m_id(id) {}

  int Id() const { return m_id; }
  // Running or waiting for its delay.
  bool IsActive() const;
  void Cancel() const;

  TweenHandle& SetEase(Ease ease);
  // A custom curve from progress 0..1 to eased progress.
  TweenHandle& SetEase(std::function<float(float)> curve);
  TweenHandle& SetDelay(float seconds);
  // Back and forth `roundTrips` times (one round trip = there and back); <= 0 = endless.
  TweenHandle& SetLoopPingPong(int roundTrips = -1);
  // Plays `times` times from the start; <= 0 = endless.
  TweenHandle& SetRepeat(int times = -1);
  TweenHandle& SetUseUnscaledTime(bool unscaled = true);
  // Ties a free tween to an object: it ends quietly when that object is
  // destroyed and is cancelled with it (Cancel / IsTweening by that object).
  TweenHandle& SetTarget(Object* target);

  // When the delay is over, before the first value is written.
  TweenHandle& OnStart(std::function<void()> fn);
  // After every write, with the eased progress.
  TweenHandle& OnUpdate(std::function<void(float)> fn);
  // After the last write, when the tween finishes by itself (never on cancel).
  TweenHandle& OnComplete(std::function<void()> fn);

 private:
  std::shared_ptr<detail::TweenState> Lock() const { return m_state.lock(); }
  std::weak_ptr<detail::TweenState> m_state;
  int m_id = 0;
};

}  // namespace Engine
