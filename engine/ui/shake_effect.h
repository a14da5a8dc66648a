#pragma once
// ShakeEffect: shakes its object (a UI element's anchored position, or the
// local position of any other object) around where it rests, fading out
// over the duration, then puts it back exactly.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class ShakeEffect : public Component {
 public:
  float duration = 0.4f;  // seconds of one shake
  float frequency = 30;   // new offsets per second

  // Starts a shake; `strength` is the largest offset in local units (pixels on a canvas).
  void Shake(float strength);
  void Shake(float strength, float seconds);
  bool IsShaking() const { return m_shaking; }
  void Stop();

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  Vector2 Position() const;
  void SetPosition(Vector2 p);

  bool m_shaking = false;
  float m_strength = 0;
  float m_total = 0;
  float m_left = 0;
  float m_sinceStep = 0;
  Vector2 m_rest;
};

}  // namespace Engine
