/*
 * Keeps one process-wide generator behind static functions and turns its 32-bit draws into floats,
 * integers and points. It starts from a fixed seed, so the sequence repeats between runs unless
 * InitState or SetState changes it. The draw counter is saved and restored with the state.
 */
#include "engine/core/random.h"

#include <cmath>

namespace Engine {
namespace {

// xoshiro128** seeded through splitmix32: fast, small and well distributed.
struct Generator {
  uint32_t s[4];
  uint64_t draws = 0;
  explicit Generator(uint32_t seed) { Seed(seed); }
  void Seed(uint32_t seed) {
    uint32_t z = seed;
    for (auto& v : s) {
      z += 0x9e3779b9u;
      uint32_t t = z;
      t = (t ^ (t >> 16)) * 0x85ebca6bu;
      t = (t ^ (t >> 13)) * 0xc2b2ae35u;
      v = t ^ (t >> 16);
    }
    draws = 0;
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    ++draws;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& G() {
  static Generator g(12345u);
  return g;
}

}  // namespace

void Random::InitState(uint32_t seed) { G().Seed(seed); }

Random::State Random::GetState() {
  State state;
  for (int i = 0; i < 4; ++i) state.s[i] = G().s[i];
  state.draws = G().draws;
  return state;
}

void Random::SetState(const State& state) {
  for (int i = 0; i < 4; ++i) G().s[i] = state.s[i];
  G().draws = state.draws;
}

Random::State Random::StateFromSeed(uint32_t seed) {
  Generator g(seed);
  State state;
  for (int i = 0; i < 4; ++i) state.s[i] = g.s[i];
  return state;
}
uint32_t Random::NextUInt() { return G().Next(); }
uint64_t Random::DrawCount() { return G().draws; }

float Random::Value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(G().Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Scales the draw by multiply and shift: with a = 10, b = 20 and a draw of 0x80000000, (2^31 *
  // 10) >> 32 is 5, giving 15. The 64-bit span keeps b - a from overflowing.
  return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(G().Next()) * span) >> 32));
}

Vector2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 6.28318530718f);
  // The square root spreads points evenly over the area: a radius below 0.5 needs a Value() below
  // 0.25, matching that inner disc's quarter share.
  float radius = std::sqrt(Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace Engine
