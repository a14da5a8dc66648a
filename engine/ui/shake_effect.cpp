/*
 * Moves the object by random offsets around a stored rest point, with an amplitude that falls
 * linearly towards zero. Shake records the rest point, Update counts down and steps, and Stop
 * writes the point back when time runs out or the component is disabled.
 */
#include "engine/ui/shake_effect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

Vector2 ShakeEffect::Position() const {
  if (auto* rt = GetComponent<RectTransform>()) return rt->AnchoredPosition();
  return Vector2(GetTransform()->LocalPosition());
}

void ShakeEffect::SetPosition(Vector2 p) {
  if (auto* rt = GetComponent<RectTransform>()) {
    rt->SetAnchoredPosition(p);
    return;
  }
  Vector3 l = GetTransform()->LocalPosition();
  GetTransform()->SetLocalPosition({p.x, p.y, l.z});
}

void ShakeEffect::Shake(float strength) { Shake(strength, duration); }

void ShakeEffect::Shake(float strength, float seconds) {
  if (!IsShaking()) m_rest = Position();  // a shake during a shake keeps the first rest point
  m_strength = std::abs(strength);
  m_total = m_left = seconds > 0 ? seconds : 0;
  m_shaking = m_total > 0;
  m_sinceStep = 1e9f;  // move on the next frame
}

void ShakeEffect::Stop() {
  if (!m_shaking) return;
  m_shaking = false;
  m_left = 0;
  SetPosition(m_rest);
}

void ShakeEffect::Update() {
  if (!IsShaking()) return;
  float dt = Time::DeltaTime();
  m_left -= dt;
  if (m_left <= 0) {
    Stop();
    return;
  }
  m_sinceStep += dt;
  // At a frequency of 30 a new offset waits about 0.033 seconds; a frequency of 0 or less moves on
  // every frame.
  if (frequency > 0 && m_sinceStep < 1 / frequency) return;
  m_sinceStep = 0;
  // Halfway through a shake of strength 10, each axis stays within 5 of the rest point.
  float amplitude = m_strength * (m_left / m_total);
  SetPosition(m_rest + Vector2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)} * amplitude);
}

}  // namespace Engine
