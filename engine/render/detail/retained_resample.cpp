#include "engine/render/detail/retained_resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/detail/bilinear_lerp.h"
#include "engine/render/detail/kept_texel_rows.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/shader.h"
#include "engine/render/texel_span.h"
#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

// Below this many pixels the two probes cost more than they save.
constexpr int64_t kMinPixels = 64 * 32;

// What the rasterizer hands a shader for one span.
struct ProbedSpan {
  int y, x0, x1;
  Vector2 uv, duv;
  Color color, dcolor;
};

// A shader that only notes the spans it is given.
class Probe final : public Shader {
 public:
  explicit Probe(std::vector<ProbedSpan>& out) : Shader("Retained/Probe"), m_out(out) {}
  void Shade(const ShaderBindings&, const ShadeSpan& s) const override {
    m_out.push_back({s.y, s.x0, s.x1, s.uv[0], s.duv[0], s.color, s.dcolor});
  }

 private:
  std::vector<ProbedSpan>& m_out;
};

// An axis-aligned rectangle whose u follows x and v follows y, in one colour:
// its pixel rectangle [x0, x1) x [y0, y1) of surely covered pixel centres.
bool PlainRectangle(const RasterVertex* v, RectInt& inside) {
  float xa = v[0].x, xb = v[0].x, ya = v[0].y, yb = v[0].y;
  for (int k = 0; k < 4; ++k) {
    if (!(v[k].color == v[0].color)) return false;
    xa = std::min(xa, v[k].x), xb = std::max(xb, v[k].x), ya = std::min(ya, v[k].y), yb = std::max(yb, v[k].y);
  }
  if (!(xa < xb && ya < yb)) return false;
  for (int k = 0; k < 4; ++k) {
    if ((v[k].x != xa && v[k].x != xb) || (v[k].y != ya && v[k].y != yb)) return false;
    for (int m = 0; m < 4; ++m) {
      if (v[m].x == v[k].x && v[m].uv[0].x != v[k].uv[0].x) return false;
      if (v[m].y == v[k].y && v[m].uv[0].y != v[k].uv[0].y) return false;
    }
  }
  // A pixel's centre lies inside when it is more than a pixel from every edge.
  const int x0 = int(std::ceil(xa)) + 1, y0 = int(std::ceil(ya)) + 1;
  const int x1 = int(std::floor(xb)) - 1, y1 = int(std::floor(yb)) - 1;
  inside = x0 < x1 && y0 < y1 ? RectInt(x0, y0, x1 - x0, y1 - y0) : RectInt();
  return !Empty(inside);
}

// The texel coordinates a textured shader makes of a span (as TexturedSpan does).
TexelSpan TexelsOf(const BoundTexture& t, const ProbedSpan& p) {
  const Vector2 uv{p.uv.x * t.scale.x + t.offset.x, p.uv.y * t.scale.y + t.offset.y};
  const Vector2 duv{p.duv.x * t.scale.x, p.duv.y * t.scale.y};
  TexelSpan s = MakeTexelSpan(t, uv, duv);
  s.keepRows = true;
  return s;
}

// The part of one span inside the clip: pixels [from, to) of the span,
// landing at column `at` of the clip.
struct Piece {
  TexelSpan texels;
  int from, to, at;
};

}  // namespace

namespace {

// Resamples the item inside `clip`, which lies wholly inside the rectangle;
// false, drawing nothing, when the rasterizer's spans there are not plain.
// A draw of one quad: its vertices, shader and bindings.
struct Quad {
  const RasterVertex* v;
  const Shader& shader;
  const ShaderBindings& bindings;
};

bool DrawInside(const Quad& item, bool raw, Texture& target, const RectInt& clip) {
  const BoundTexture& t = item.bindings.textures[0];
  const RasterVertex* v = item.v;

  // The rasterizer's spans along the clip's first row and down its first column.
  thread_local std::vector<ProbedSpan> across, down;
  across.clear(), down.clear();
  const Probe acrossProbe(across), downProbe(down);
  const uint8_t counts[1] = {4};
  DrawPolygons(v, counts, 1, target, {clip.x, clip.y, clip.xMax(), clip.y + 1}, acrossProbe, item.bindings, true);
  if (t.uniform) {
    if (raw) return false;  // shaded as a source only through ShadeSource
    // One colour over the rectangle (a dimming sheet): every span gets the
    // same colour whatever its length, so each row is shaded as one span.
    if (across.empty() || !(across[0].dcolor == Color(0, 0, 0, 0))) return false;
    ShadeSpan span;
    span.targetWidth = target.Width(), span.targetHeight = target.Height();
    span.x0 = clip.x, span.x1 = clip.xMax();
    span.uv[0] = across[0].uv, span.duv[0] = across[0].duv;
    span.color = across[0].color, span.dcolor = Color(0, 0, 0, 0);
    for (int y = clip.y; y < clip.yMax(); ++y) {
      span.y = y, span.row = target.Row(y);
      item.shader.Shade(item.bindings, span);
    }
    return true;
  }
  if (!(across[0].color == Color::white())) return false;
  DrawPolygons(v, counts, 1, target, {clip.x, clip.y, clip.x + 1, clip.yMax()}, downProbe, item.bindings, true);
  if (across.empty() || int(down.size()) != clip.height) return false;
  const int64_t limit = int64_t(t.width - 1) << kTexelFix;  // left taps in [0, width - 2]
  thread_local std::vector<Piece> pieces;
  pieces.clear();
  int column = clip.x;
  for (const ProbedSpan& p : across) {
    if (!(p.color == Color::white()) || !(p.dcolor == Color(0, 0, 0, 0))) return false;
    const TexelSpan s = TexelsOf(t, p);
    const int from = std::max(p.x0, clip.x) - p.x0, to = std::min(p.x1, clip.xMax()) - p.x0;
    if (p.x0 + from != column || to <= from || s.dy != 0) return false;
    const int64_t first = s.x + s.dx * from, last = s.x + s.dx * (to - 1);
    if (std::min(first, last) < 0 || std::max(first, last) >= limit) return false;  // a tap would wrap
    pieces.push_back({s, from, to, column - clip.x});
    column += to - from;
  }
  if (column != clip.xMax()) return false;
  thread_local std::vector<int64_t> rowY;
  rowY.resize(size_t(clip.height));
  for (int j = 0; j < clip.height; ++j) {
    const ProbedSpan& p = down[size_t(j)];
    if (p.y != clip.y + j || !(p.color == Color::white()) || !(p.dcolor == Color(0, 0, 0, 0))) return false;
    rowY[size_t(j)] = TexelsOf(t, p).y;
  }

  const bool vectors = SpanRowsUseVectors();
  const int w = clip.width, n = int(pieces.size());
  thread_local std::vector<uint32_t> buffers;
  thread_local std::vector<uint8_t> opacity;
  buffers.resize(size_t(w) * 3);
  opacity.resize(size_t(n) * 2);
  uint32_t *top = buffers.data(), *bottom = top + w, *mixed = bottom + w;
  uint8_t *topOpaque = opacity.data(), *bottomOpaque = topOpaque + n;  // by piece
  int topRow = -1, bottomRow = -1;
  const uint32_t* texels = reinterpret_cast<const uint32_t*>(t.pixels);
  auto lerpAcross = [&](int row, uint32_t* out, uint8_t* opaque) {
    const uint32_t* r = texels + size_t(row) * size_t(t.width);
    for (int p = 0; p < n; ++p) {
      const Piece& piece = pieces[size_t(p)];
      opaque[p] = LerpTexelsAcross(piece.texels, r, piece.from, piece.to, out + piece.at, vectors);
    }
  };
  for (int j = 0; j < clip.height; ++j) {
    const int y0 = TexelOf(rowY[size_t(j)]);
    const uint32_t wy = WeightOf(rowY[size_t(j)]);
    const int ra = WrapCoord(y0, t.height, t.wrap), rb = WrapCoord(y0 + 1, t.height, t.wrap);
    if (ra == bottomRow) std::swap(top, bottom), std::swap(topRow, bottomRow), std::swap(topOpaque, bottomOpaque);
    if (ra != topRow) lerpAcross(ra, top, topOpaque), topRow = ra;
    const bool lower = wy != 0;  // else the upper row as it is
    if (lower && rb != bottomRow) lerpAcross(rb, bottom, bottomOpaque), bottomRow = rb;
    uint32_t* row = reinterpret_cast<uint32_t*>(target.Row(clip.y + j) + clip.x);
    // Runs of pieces: opaque ones are written straight into the row, the
    // others blended as the shader blends.
    auto opaqueAt = [&](int p) { return raw || (topOpaque[p] && (!lower || bottomOpaque[p])); };
    for (int p = 0; p < n;) {
      const bool opaque = opaqueAt(p);
      int q = p + 1;
      while (q < n && opaqueAt(q) == opaque) ++q;
      const int at = pieces[size_t(p)].at, length = (q < n ? pieces[size_t(q)].at : w) - at;
      uint32_t* out = opaque ? row + at : mixed + at;
      if (lower)
        LerpTexelsDown(top + at, bottom + at, wy, length, out, vectors);
      else
        std::memcpy(out, top + at, size_t(length) * sizeof(uint32_t));
      if (!opaque)
        item.shader.BlendSourceRow(reinterpret_cast<Color32*>(row + at), reinterpret_cast<const Color32*>(out), length);
      p = q;
    }
  }
  return true;
}

}  // namespace

bool Resamplable(const Frame& f, const Item& item, RectInt& inside) {
  if (item.kind != Item::Kind::Polygons || item.polygonCount != 1 || item.clipped ||
      f.polygons.counts[item.firstPolygon] != 4)
    return false;
  return Resamplable(*item.shader, item.bindings) && PlainRectangle(f.Vertices(item), inside);
}

bool Resamplable(const Shader& shader, const ShaderBindings& bindings) {
  const BoundTexture& t = bindings.textures[0];
  return (t.uniform || (t.filter != FilterMode::Point && t.width >= 2 && t.height >= 2)) &&
         shader.SourceIsMainTexels(bindings);
}

int64_t ResampleQuad(const RasterVertex* quad, const Shader& shader, const ShaderBindings& bindings,
                     const Shader& rimShader, bool raw, Texture& target, const RectInt& clip) {
  RectInt inside;
  if (!PlainRectangle(quad, inside)) return 0;
  const RectInt inner = Intersect(clip, inside);
  if (inner.width < kKeptRunMax || int64_t(inner.width) * inner.height < kMinPixels) return 0;
  if (!DrawInside({quad, shader, bindings}, raw, target, inner)) return 0;
  // The rim around the inside, by the rasterizer (a pixel's colour does not
  // depend on the scissor): the rows above and below, then the sides.
  const RectInt rim[] = {
      RectInt(clip.x, clip.y, clip.width, inner.y - clip.y),
      RectInt(clip.x, inner.yMax(), clip.width, clip.yMax() - inner.yMax()),
      RectInt(clip.x, inner.y, inner.x - clip.x, inner.height),
      RectInt(inner.xMax(), inner.y, clip.xMax() - inner.xMax(), inner.height),
  };
  const uint8_t counts[1] = {4};
  for (const RectInt& r : rim)
    if (!Empty(r)) DrawPolygons(quad, counts, 1, target, {r.x, r.y, r.xMax(), r.yMax()}, rimShader, bindings, true);
  return int64_t(inner.width) * inner.height;
}

int64_t DrawResampled(const Frame& f, const Item& item, Texture& target, const RectInt& clip) {
  RectInt inside;
  if (!Resamplable(f, item, inside)) return 0;
  return ResampleQuad(f.Vertices(item), *item.shader, item.bindings, *item.shader, false, target, clip);
}

}  // namespace Engine::detail
