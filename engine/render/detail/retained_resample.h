#pragma once
// A large textured rectangle of the retained screen drawn in one pass: a
// title background zoomed in, a panel sliding over the map. Drawn by the
// rasterizer, such a draw is shaded in spans of 64 pixels, each sampling
// its texture through two gathered texel pairs a pixel and blending the
// result "over" the target. Here the draw is resampled row by row instead:
// each texture row is lerped across once for the pixel rows that share it,
// each pixel row is one vertical lerp of two such rows, and where both rows
// are opaque the result is written straight into the target (an opaque
// texel "over" anything is itself), so what lies under it costs nothing.
//
// The spans' texel coordinates are the rasterizer's own, taken from one row
// and one column of the draw (the rectangle is axis-aligned, so a span's
// horizontal coordinates are the same on every row and a row's vertical
// coordinate the same in every span), so every pixel has the bytes the
// rasterizer would give it.
#include <cstdint>

#include "engine/math/rect.h"
#include "engine/render/detail/retained_frame.h"

namespace Engine {
class Shader;
class Texture;
struct ShaderBindings;
}  // namespace Engine

namespace Engine::detail {

// Draws `item` inside `clip` (within its bounds) and returns how many of
// those pixels were resampled in one pass (the rim of the rectangle is left
// to the rasterizer), or returns 0, drawing nothing, when it is not such a
// rectangle or too little of it lies in `clip` to be worth it.
int64_t DrawResampled(const Frame& f, const Item& item, Texture& target, const RectInt& clip);
// Whether the item is such a rectangle; `inside`: its pixels that are
// resampled (those more than a pixel from its edges).
bool Resamplable(const Frame& f, const Item& item, RectInt& inside);
// Whether a rectangle drawn with this shader and bindings may be.
bool Resamplable(const Shader& shader, const ShaderBindings& bindings);
// The same for one quad given by its vertices (a kept source's draw moved
// into its image), when Resamplable(shader, bindings): with `raw` the
// colours are written as they are, not blended, and the rim of the
// rectangle is drawn by the rasterizer with `rimShader`.
int64_t ResampleQuad(const RasterVertex* quad, const Shader& shader, const ShaderBindings& bindings,
                     const Shader& rimShader, bool raw, Texture& target, const RectInt& clip);

}  // namespace Engine::detail
