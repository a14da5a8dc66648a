#pragma once
// ParticleSystem: emits particles over time and in bursts from its object,
// moves them with their start speed and gravity, and ages them out. Each
// particle gets its lifetime, speed, size, rotation and colour at random
// within the configured ranges (colours between two colours). Particles live
// in world space (they stay where they were emitted) or in the object's
// local space (they move with it). A ParticleSystemRenderer on the same
// object draws them. Steps in the frame loop's effects phase. Owned by its
// GameObject; its particles die with it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

// A constant, or a value drawn uniformly between min and max per particle.
struct MinMaxCurve {
  float min = 0, max = 0;
  constexpr MinMaxCurve() = default;
  constexpr MinMaxCurve(float constant) : min(constant), max(constant) {}
  constexpr MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
};

// One colour, or a colour between two (a random blend per particle).
// Channels are not clamped: a tint brighter than white stays so.
struct MinMaxColor {
  Color min = Color::white(), max = Color::white();
  MinMaxColor() = default;
  MinMaxColor(Color constant) : min(constant), max(constant) {}
  MinMaxColor(Color a, Color b) : min(a), max(b) {}
  Color Evaluate(float t) const { return min + (max - min) * t; }
};

struct ParticleBurst {
  float time = 0;          // seconds into the system's cycle
  int count = 10;          // particles per cycle of the burst
  int cycles = 1;          // repeats of the burst (<= 0: every interval for the rest of the cycle)
  float interval = 0.01f;  // seconds between repeats
  float probability = 1;   // chance that a repeat emits at all
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Point, Circle, Cone };

struct ParticleSettings {
  float duration = 5;        // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;   // plays whenever the object becomes active
  float startDelay = 0;      // seconds before the first emission after Play
  MinMaxCurve startLifetime = 5;   // seconds
  MinMaxCurve startSpeed = 5;      // world units per second
  MinMaxCurve startSize = 1;       // world units
  MinMaxCurve startRotation = 0;   // degrees about z
  MinMaxColor startColor;
  float gravityModifier = 0;       // times kGravity, pulling towards world -y
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  // Emission.
  float rateOverTime = 10;         // particles per second
  std::vector<ParticleBurst> bursts;
  // Shape, in the object's x/y plane: Point and Circle emit in every
  // direction (Circle from a random point within `radius`); Cone emits
  // along local +y, spread by up to `angle` degrees either side, from a line of width 2 * radius.
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25;
  float radius = 0;
  // Over the lifetime: size and colour multipliers, from birth to death.
  float sizeAtEnd = 1;
  Color colorAtEnd = Color::white();
};

struct Particle {
  Vector3 position;   // in the simulation space
  Vector3 velocity;   // units per second, simulation space
  float lifetime = 1; // seconds it lives
  float age = 0;      // seconds it has lived
  float startSize = 1;
  float rotation = 0; // degrees about z
  Color startColor = Color::white();
  float Fraction() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
 public:
  static constexpr float kGravity = 9.81f;

  ParticleSettings& Settings() { return m_settings; }
  const ParticleSettings& Settings() const { return m_settings; }
  void SetStartColor(MinMaxColor color) { m_settings.startColor = color; }

  // Starts (or restarts after Stop) emitting from the cycle's start; with
  // children, every particle system below it too. Resumes a paused system.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool IsPlaying() const { return m_playing; }
  bool IsEmitting() const { return m_playing && m_emitting; }
  bool IsPaused() const { return m_paused; }
  // Playing, or particles still alive.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(m_particles.size()); }
  const std::vector<Particle>& Particles() const { return m_particles; }
  // Seconds into the current cycle.
  float PlaybackTime() const { return m_time; }

  // Current size and colour of a particle, with the over-lifetime multipliers.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  // A particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;

  // Seeds this system's own random sequence (otherwise seeded from the engine's generator on creation).
  void SetRandomSeed(uint32_t seed) { m_rng = seed ? seed : 1; }

  // Advances the simulation by `seconds` (the frame loop calls this).
  void Simulate(float seconds);
  // Installs the effects-phase hook that steps every active system (also done on first use).
  static void Install();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  float Next01();
  float Pick(const MinMaxCurve& c) { return c.min + (c.max - c.min) * Next01(); }
  void EmitOne();
  void Emission(float from, float to);

  ParticleSettings m_settings;
  std::vector<Particle> m_particles;
  float m_time = 0;          // seconds into the cycle
  float m_delayLeft = 0;
  float m_rateCarry = 0;     // fractional particles owed by the rate
  bool m_playing = false;
  bool m_emitting = false;
  bool m_paused = false;
  uint32_t m_rng = 1;
};

}  // namespace Engine
