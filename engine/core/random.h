#pragma once
// The engine's global random generator, seedable so runs are repeatable.
#include <cstdint>

#include "engine/math/vector.h"

namespace Engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform in [a, b], both ends included.
  static float Range(float a, float b);
  // Uniform in [a, b); a when b <= a.
  static int Range(int a, int b);
  // Uniform in [0, 1].
  static float Value();
  // A point in the disc of radius 1.
  static Vector2 InsideUnitCircle();
  // Raw 32 bits (for engine internals that need their own distribution).
  static uint32_t NextUInt();
  // How many numbers have been drawn since the last seed (tests check draws).
  static uint64_t DrawCount();

  // The generator's whole state, so a caller can run a stretch of code on
  // a sequence of its own and put the global one back afterwards.
  struct State {
    uint32_t s[4] = {};
    uint64_t draws = 0;
  };
  static State GetState();
  static void SetState(const State& state);
  // The state a seed gives, without touching the global generator.
  static State StateFromSeed(uint32_t seed);
};

}  // namespace Engine
