#include "engine/core/simd.h"

#include <cstdlib>
#include <cstring>

namespace Engine::Simd {

namespace {

struct State {
  bool disabled = false;
  Features features;
  Features detected;  // what the machine offers, kept for SetVectorRowsForTesting
};

State& Detect() {
  // Function-local: a row's namespace-scope flag may ask during static initialisation.
  static State state = [] {
    State s;
    s.disabled = DisablesSimd(std::getenv("MARROWFEN_DISABLE_SIMD"));
    if (s.disabled) return s;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // may run before the constructors that would do it
    s.features.avx = __builtin_cpu_supports("avx");
    s.features.avx2 = __builtin_cpu_supports("avx2");
    s.features.avx512bw = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    s.features.simd128 = MFN_WASM_SIMD;  // the program would not have loaded without it
    s.detected = s.features;
    return s;
  }();
  return state;
}

}  // namespace

bool DisablesSimd(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

const Features& Available() { return Detect().features; }

bool Disabled() { return Detect().disabled; }

void SetVectorRowsForTesting(bool enabled) {
  State& s = Detect();
  s.features = enabled ? s.detected : Features{};
}

}  // namespace Engine::Simd
