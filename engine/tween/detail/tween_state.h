#pragma once
// The record of one running tween. The runner owns it; handles hold weak
// pointers to it, so a handle of a finished tween simply does nothing.
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace Engine::detail {

enum class TweenLoop { Once, Repeat, PingPong };

struct TweenState {
  int id = 0;
  Ref<Object> target;         // what the tween writes; the tween ends quietly once it is gone
  bool hasTarget = false;     // free value tweens have none
  int64_t ownerId = 0;        // GameObject id that Cancel / IsTweening match (0 = none)
  std::function<void()> begin;         // reads the start value when the delay is over
  std::function<void(float)> apply;    // writes the value at an eased progress
  float delay = 0;            // seconds before the start
  float duration = 0;         // seconds of one leg
  double waited = 0;          // seconds of the delay that have passed
  double elapsed = 0;         // seconds since the start (all legs)
  Ease ease = Ease::Linear;
  std::function<float(float)> curve;   // replaces `ease` when set
  TweenLoop loop = TweenLoop::Once;
  int loops = 1;              // repeats, or ping-pong round trips; <= 0 = endless
  bool unscaled = false;      // advances on unscaled time
  bool started = false;
  bool finished = false;      // completed or cancelled: skipped and removed
  std::function<void()> onStart;
  std::function<void(float)> onUpdate;  // eased progress
  std::function<void()> onComplete;

  float Eased(float t) const { return curve ? curve(t) : Easing::Evaluate(ease, t); }
};

}  // namespace Engine::detail
