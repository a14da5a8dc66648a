#pragma once
// The vector instruction sets the pixel rows may use. Every place that
// chooses between a vector row and its portable twin asks here, so one
// switch takes them all to the portable rows: MARROWFEN_DISABLE_SIMD set
// (to anything but "" or "0") in the environment, read once, at the first
// question (the program asks at start). It lets the portable rows be tested
// on a machine that has the vector units, and rules the vector rows out
// when a picture looks wrong on one machine only.
//
// A new kind of vector row adds its flag to Features, set in Detect() from
// what the build or the CPU offers.
//
// MFN_X86: the x86 rows (AVX, AVX2, AVX-512) are compiled on x86 only.
// MFN_WASM_SIMD: the WebAssembly SIMD128 rows, compiled where the build
// targets SIMD128 (-msimd128). A WebAssembly module is validated whole, so
// a browser without SIMD128 refuses the program before it starts: there the
// choice is the build's, not the run's (the page says so to such a browser).
#if defined(__x86_64__) || defined(__i386__)
#define MFN_X86 1
#else
#define MFN_X86 0
#endif
#if defined(__wasm_simd128__)
#define MFN_WASM_SIMD 1
#else
#define MFN_WASM_SIMD 0
#endif

namespace Engine::Simd {

struct Features {
  bool avx = false;   // x86: 256-bit loads and stores
  bool avx2 = false;  // x86: 256-bit integer arithmetic
  bool avx512bw = false;  // x86: 512-bit integer arithmetic down to bytes (AVX-512F and BW)
  bool simd128 = false;   // WebAssembly: 128-bit vectors
};

// What this CPU offers, or nothing when the switch is set.
const Features& Available();
// MARROWFEN_DISABLE_SIMD was set.
bool Disabled();
// The switch's reading of a value of the variable (nullptr: unset).
bool DisablesSimd(const char* value);
// Tests only: every row that asks Available() at each call takes its
// portable twin while `enabled` is false, and what the machine offers again
// once it is true (the span rows, which choose once, have their own switch).
void SetVectorRowsForTesting(bool enabled);

}  // namespace Engine::Simd
