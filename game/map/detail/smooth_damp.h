#pragma once
// Critically damped smoothing toward a target (the map's glide), per
// component, with no speed limit. `velocity` is carried between calls.
#include "engine/math/vector.h"

namespace MFN::Map::detail {

inline Engine::Vector3 SmoothDamp(Engine::Vector3 current, Engine::Vector3 target, Engine::Vector3& velocity,
                                  float smoothTime, float deltaTime) {
  smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Engine::Vector3 change = current - target;
  const Engine::Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  Engine::Vector3 output = target + (change + temp) * e;
  // Never past the target: stop there.
  const Engine::Vector3 toTarget = target - current;
  const Engine::Vector3 past = output - target;
  if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0) {
    output = target;
    velocity = {0, 0, 0};
  }
  return output;
}

}  // namespace MFN::Map::detail
