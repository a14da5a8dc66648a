/*
 * Emits, moves and ages the particles of each system, stepped once per frame from a hook in the
 * effects phase. Simulate first ages and moves the living particles, then spends the same time on
 * the start delay and the emission cycle, where Emission turns rate and bursts into EmitOne calls.
 * Positions are kept in world or local space as the settings say, and WorldPosition resolves the
 * difference. Random draws come from the system's own generator, so their order affects the result
 * for a given seed.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/live_list.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.Particles";
constexpr float kMinDuration = 1e-3f;  // a cycle of zero length would never end
constexpr float kAgeSlack = 1e-5f;     // frame steps summing to a lifetime end it on that frame

LiveList<ParticleSystem>& Active() {
  static LiveList<ParticleSystem> list(kHookName);
  return list;
}

void StepAll() {
  Active().ForEach([](ParticleSystem& ps) {
    if (ps.IsActiveAndEnabled())
      ps.Simulate(ps.Settings().useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  });
}
}  // namespace

void ParticleSystem::Install() {
  App::EnsureHook(FramePhase::Effects, kHookName, StepAll);
  Active();
}

void ParticleSystem::Awake() { SetRandomSeed(Random::NextUInt()); }

// Only this system is started, without its children, since each enabled system runs its own
// OnEnable.
void ParticleSystem::OnEnable() {
  Install();
  Active().Add(this);
  if (m_settings.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Active().Remove(this);
  // An inactive system shows nothing and starts afresh when it comes back.
  m_playing = m_emitting = m_paused = false;
  m_particles.clear();
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren || !GetGameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) {
    // A paused system resumes with its cycle time, delay and carry untouched. The return ends this
    // system's turn only; ForTree goes on to the next.
    if (ps.m_paused) {
      ps.m_paused = false;
      return;
    }
    if (ps.m_playing && ps.m_emitting) return;
    ps.m_playing = ps.m_emitting = true;
    ps.m_time = 0;
    ps.m_delayLeft = std::max(0.0f, ps.m_settings.startDelay);
    ps.m_rateCarry = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  // Stopping ends emission only. Simulate does not look at m_playing when it moves particles, so
  // those left live out their time unless they are cleared.
  ForTree(withChildren, [behavior](ParticleSystem& ps) {
    ps.m_playing = ps.m_emitting = ps.m_paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.m_particles.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.m_paused = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Next01() {
  // xorshift32: cheap, and this system's own, so one system's draws do not shift another's.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1. The
  // generator state must not be zero, since the shifts would keep it zero.
  return static_cast<float>(m_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped, not queued, and this return comes before any random
  // draw.
  if (ParticleCount() >= m_settings.maxParticles) return;
  const ParticleSettings& s = m_settings;
  Vector2 pos, dir;
  switch (s.shape) {
    case ParticleShape::Point:
    case ParticleShape::Circle: {
      float a = Next01() * 2 * Mathf::PI;
      dir = {std::cos(a), std::sin(a)};
      // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
      // radius, which encloses a quarter of the disc. The position lies along dir, so particles
      // move outward.
      if (s.shape == ParticleShape::Circle) pos = dir * (std::sqrt(Next01()) * s.radius);
      break;
    }
    case ParticleShape::Cone: {
      // Spread runs from -angle to +angle around local up. With an angle of 60, a draw of 0.75
      // gives 30 degrees and the direction (-0.5, 0.87).
      float spread = (2 * Next01() - 1) * s.angle * Mathf::Deg2Rad;
      dir = {-std::sin(spread), std::cos(spread)};
      pos = {(2 * Next01() - 1) * s.radius, 0};
      break;
    }
  }
  Particle p;
  p.lifetime = std::max(0.0f, Pick(s.startLifetime));
  float speed = Pick(s.startSpeed);
  p.startSize = Pick(s.startSize);
  p.rotation = Pick(s.startRotation);
  p.startColor = s.startColor.Evaluate(Next01());
  Transform* tr = GetTransform();
  if (s.simulationSpace == ParticleSimulationSpace::World && tr) {
    // World particles take the object's transform once, at birth, and do not follow it later.
    // TransformDirection only rotates, so the object's scale does not change the speed.
    p.position = tr->TransformPoint(Vector3(pos));
    p.velocity = tr->TransformDirection(Vector3(dir)) * speed;
  } else {
    p.position = Vector3(pos);
    p.velocity = Vector3(dir) * speed;
  }
  m_particles.push_back(p);
}

// Emits what the rate and the bursts owe for the cycle time [from, to).
void ParticleSystem::Emission(float from, float to) {
  // Fractions of a particle are carried over: a rate of 10 with steps of 0.25 s owes 2.5, emits 2,
  // then reaches 3.0 and emits 3. The small term in the floor lets a sum just below a whole number
  // count as whole.
  m_rateCarry += std::max(0.0f, m_settings.rateOverTime) * (to - from);
  int n = static_cast<int>(std::floor(m_rateCarry + 1e-4f));
  m_rateCarry = std::max(0.0f, m_rateCarry - n);
  Emit(n);
  float duration = std::max(kMinDuration, m_settings.duration);
  for (const ParticleBurst& b : m_settings.bursts) {
    float interval = std::max(kMinDuration, b.interval);
    // Without a cycle count the burst repeats for the whole duration: time 1, interval 2 and
    // duration 5 give 3 rounds at 1, 3 and 5, of which the last falls outside the half-open
    // window.
    int cycles = b.cycles > 0 ? b.cycles : static_cast<int>((duration - b.time) / interval) + 1;
    for (int i = 0; i < cycles; ++i) {
      float t = b.time + i * interval;
      // Leaving out the upper bound makes a burst on the border of two steps fire once, in the
      // later one.
      if (t < from || t >= to) continue;
      if (b.probability >= 1 || Next01() < b.probability) Emit(b.count);
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (m_paused || seconds <= 0) return;
  Vector3 gravity{0, -kGravity * m_settings.gravityModifier, 0};
  Transform* tr = GetTransform();
  if (m_settings.simulationSpace == ParticleSimulationSpace::Local && tr)
    gravity = tr->Rotation().Inverse() * gravity;  // world down, seen from the object
  // Existing particles are handled before emission, so those emitted below neither age nor move
  // until the next call.
  std::erase_if(m_particles, [&](Particle& p) {
    p.age += seconds;
    if (p.age >= p.lifetime - kAgeSlack) return true;
    // Velocity changes before position, so gravity already acts on this step's movement.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    return false;
  });

  if (m_playing && m_emitting) {
    float left = seconds;
    if (m_delayLeft > 0) {
      float used = std::min(m_delayLeft, left);
      m_delayLeft -= used;
      // Only the time beyond the delay reaches emission: 0.5 s of delay in a 0.7 s step leaves 0.2
      // s.
      left -= used;
    }
    float duration = std::max(kMinDuration, m_settings.duration);
    while (left > 0 && m_emitting) {
      // Steps are cut at the end of the cycle. With duration 1, cycle time 0.9 and 0.3 s left, a
      // looping system emits for [0.9, 1), restarts at 0 and emits for [0, 0.2); a non-looping one
      // stops at 1.
      float step = std::min(left, duration - m_time);
      if (step > 0) Emission(m_time, m_time + step);
      m_time += std::max(step, 0.0f);
      // A remainder too small to move the cycle time on is spent.
      left = step > 0 && m_time < duration ? 0 : left - std::max(step, 0.0f);
      if (m_time >= duration) {
        if (m_settings.looping) m_time = 0;
        else m_emitting = false;
      }
    }
  }
  // A finished, non-looping system stops playing once its last particle is gone.
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  // The end size is a factor on the start size: start size 2 and sizeAtEnd 0.5 give 1.5 at a
  // fraction of 0.5.
  return p.startSize * Mathf::LerpUnclamped(1, m_settings.sizeAtEnd, Mathf::Clamp01(p.Fraction()));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  // The end color is likewise a multiplier that fades in from white, so a new particle shows its
  // plain start color.
  Color mult = Color::Lerp(Color::white(), m_settings.colorAtEnd, Mathf::Clamp01(p.Fraction()));
  return p.startColor * mult;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  Transform* tr = GetTransform();
  if (m_settings.simulationSpace == ParticleSimulationSpace::World || !tr) return p.position;
  // Local particles are transformed at the time of asking, so they follow the object as it moves,
  // turns or scales.
  return tr->TransformPoint(p.position);
}

}  // namespace Engine
