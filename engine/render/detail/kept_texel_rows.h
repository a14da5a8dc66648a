#pragma once
// Horizontal bilinear taps of texture rows, kept for the pixel rows that
// follow in the same draw. A magnified texture (a title background zoomed
// in, a panel drawn at twice its art's size) samples each pair of texture
// rows for several pixel rows in a row. The taps along a row (two gathers a
// pixel, the costly part) depend only on the texture row and the span's
// horizontal coordinates, so each texture row is lerped across once and a
// pixel row is then one vertical lerp of two kept rows: the same lerps in
// the same order as the per-pixel bilinear row, so the same bytes.
//
// Kept rows are good for one draw on one thread only: every draw starts by
// forgetting them, so a texture that changed between draws is never read
// from an old copy.
#include <cstdint>

#include "engine/render/texel_span.h"

namespace Engine::detail {

// The longest run kept: one aligned span of the retained screen.
constexpr int kKeptRunMax = 64;

// Pixels [from, to) of the span into out[from, to), both taps of every pixel
// inside texture rows `ra` and `rb` (vertical weight `wy`), from kept rows
// where this draw lerped them before. False, leaving out as it was, when
// the run is not worth keeping (minified, or longer than kKeptRunMax).
bool FetchFromKeptRows(const TexelSpan& s, const uint32_t* ra, const uint32_t* rb, uint32_t wy, int from, int to,
                       uint32_t* out, bool vectors);

// A new draw starts on this thread: rows kept so far are stale.
void ForgetKeptTexelRows();

// The two halves of a bilinear run, for callers that keep rows themselves.
// The horizontal taps of texture row `row` for pixels [from, to) of the span
// (both taps of each inside the row): out[i - from]; whether all are opaque.
bool LerpTexelsAcross(const TexelSpan& s, const uint32_t* row, int from, int to, uint32_t* out, bool vectors);
// out[i] = top[i] lerped toward bottom[i] by wy (0..255).
void LerpTexelsDown(const uint32_t* top, const uint32_t* bottom, uint32_t wy, int n, uint32_t* out, bool vectors);

}  // namespace Engine::detail
