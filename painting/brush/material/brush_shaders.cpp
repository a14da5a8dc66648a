// The brush shaders that stamp strokes into a canvas. A stamp is a quad whose
// UV set 0 spans the brush texture and whose UV set 1 holds each corner's
// position on the canvas (0..1 across it). Per pixel:
//   colour  = _MainTex(uv0) x vertex colour x _Color
//   Stamp:  alpha x= _RegionTex(uv1).a         (the page mask; unbound: no clip)
//   Region: kept only where _RegionTex(uv1) equals _RegionTex(_OriginX, _OriginY),
//           the region the line started in (channels within _RegionTolerance x 255)
//   Pattern variants: colour x= _TileTex(uv1 x scale + offset), tiled over the canvas
//   all:    alpha x= _ClippingMask(uv1 x scale + offset).a  (unbound: no clip)
// then blended "over" into the canvas. Pixels left with zero alpha are not
// touched at all, so a stamp confined by a mask or region leaves every pixel
// outside it as it was.
#include "painting/brush/material/brush_shaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/detail/blend.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "painting/brush/material/detail/region_fill_row.h"
#include "painting/brush/material/detail/stamp_row.h"

namespace FernHall::Games::Painting::Tools {

namespace {

using namespace Engine;
using namespace Engine::detail;  // the engine's blending and texel addressing, shared by every shader
using namespace FernHall::Games::Painting::Tools::detail;

enum Slot { kMain = 0, kRegion = 1, kClip = 2, kTile = 3 };
enum FloatSlot { kOriginX = 0, kOriginY = 1, kTolerance = 2 };

constexpr int kFix = 16;  // texel coordinates in 48.16 fixed point
constexpr int64_t kOne = int64_t(1) << kFix;

inline uint32_t Pack(Color32 c) {
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;
}

// A texture walked along a span in fixed-point texel coordinates. Point
// sampling floors them; bilinear sampling first shifts by half a texel so
// texel centres get full weight.
struct Walker {
  const uint32_t* pixels;
  int width, height;
  bool clamp;  // Clamp wrap: a branch-free clamp instead of the general wrap
  bool bilinear;
  bool direct = false;  // see Prepare
  TextureWrapMode wrap;
  int64_t u, v, du, dv;

  Walker(const BoundTexture& t, float u0, float v0, float du0, float dv0, bool allowBilinear) {
    pixels = reinterpret_cast<const uint32_t*>(t.pixels);
    width = t.width;
    height = t.height;
    wrap = t.wrap;
    clamp = t.wrap == TextureWrapMode::Clamp;
    bilinear = Bilinear(t, allowBilinear);
    Start(t, u0, v0, bilinear, u, v);
    Steps(t, du0, dv0, du, dv);
  }

  static bool Bilinear(const BoundTexture& t, bool allowBilinear) {
    return allowBilinear && t.filter != FilterMode::Point && (t.width > 1 || t.height > 1);
  }
  // Texture coordinates after the property's scale and offset, in texels.
  static void Start(const BoundTexture& t, float u0, float v0, bool bilinear, int64_t& u, int64_t& v) {
    double fu = (double(u0) * t.scale.x + t.offset.x) * t.width, fv = (double(v0) * t.scale.y + t.offset.y) * t.height;
    if (bilinear) fu -= 0.5, fv -= 0.5;
    u = Fix(fu), v = Fix(fv);
  }
  static void Steps(const BoundTexture& t, float du0, float dv0, int64_t& du, int64_t& dv) {
    du = Fix(double(du0) * t.scale.x * t.width), dv = Fix(double(dv0) * t.scale.y * t.height);
  }
  static int64_t Fix(double d) {
    if (!(d == d)) return int64_t(0);  // NaN reads as 0
    d = d > 1e12 ? 1e12 : (d < -1e12 ? -1e12 : d);
    d *= double(kOne);
    return int64_t(d >= 0 ? d + 0.5 : d - 0.5);  // rounded, without a libm call
  }

  // Whether every texel the span reads lies inside the texture, so indices
  // need neither clamping nor wrapping (the usual case: a mask read inside
  // the canvas, a brush texture inside the stamp).
  void Prepare(int n) {
    int64_t pad = bilinear ? 1 : 0;
    int64_t u1 = u + du * (n - 1), v1 = v + dv * (n - 1);
    direct = std::min(u, u1) >= 0 && std::min(v, v1) >= 0 && (std::max(u, u1) >> kFix) + pad < width &&
             (std::max(v, v1) >> kFix) + pad < height;
  }

  static int Wrap(int64_t i, int size, bool clampMode, TextureWrapMode mode) {
    if (clampMode) return i < 0 ? 0 : (i >= size ? size - 1 : int(i));
    i = i < -(int64_t(1) << 30) ? -(int64_t(1) << 30) : (i > (int64_t(1) << 30) ? (int64_t(1) << 30) : i);
    return WrapCoord(int(i), size, mode);
  }
  int X(int64_t i) const { return direct ? int(i) : Wrap(i, width, clamp, wrap); }
  int Y(int64_t i) const { return direct ? int(i) : Wrap(i, height, clamp, wrap); }

  uint32_t Point() const { return pixels[size_t(Y(v >> kFix)) * width + X(u >> kFix)]; }

  uint32_t Bilinear() const {
    int64_t iu = u >> kFix, iv = v >> kFix;
    uint32_t wx = uint32_t((u >> (kFix - 8)) & 0xFF), wy = uint32_t((v >> (kFix - 8)) & 0xFF);
    int x0 = X(iu), x1 = X(iu + 1);
    const uint32_t* r0 = pixels + size_t(Y(iv)) * width;
    const uint32_t* r1 = pixels + size_t(Y(iv + 1)) * width;
    return Lerp(Lerp(r0[x0], r0[x1], wx), Lerp(r1[x0], r1[x1], wx), wy);
  }

  uint32_t Sample() const { return bilinear ? Bilinear() : Point(); }
  void Step() { u += du, v += dv; }

  // Two channels at a time: (p * (256 - w) + q * w) / 256 per byte.
  __attribute__((always_inline)) static uint32_t Lerp(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    uint32_t ga = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ga;
  }
};

inline uint32_t R(uint32_t p) { return p & 0xFF; }
inline uint32_t G(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t A(uint32_t p) { return p >> 24; }

bool Within(uint32_t a, uint32_t b, int tolerance) {
  if (a == b) return true;
  if (tolerance <= 0) return false;
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The region test's origin colour and tolerance, as Shade reads them.
struct RegionTest {
  uint32_t origin = 0;
  int tolerance = 0;
};

RegionTest RegionTestOf(const ShaderBindings& b) {
  const BoundTexture& region = b.textures[kRegion];
  RegionTest t;
  t.origin = Pack(region.SamplePoint(b.floats[kOriginX] * region.scale.x + region.offset.x,
                                     b.floats[kOriginY] * region.scale.y + region.offset.y));
  t.tolerance = int(std::lround(b.floats[kTolerance] * 255.0f));
  return t;
}

// The vector loop's arguments for n pixels from dst, the brush read by m.
// Filled member by member: from a braced initialiser the compiler cleared
// the whole struct first with `rep stos`, whose start-up cost on every span
// took 8 % of the profile of 24-pixel stamps.
inline StampRowArgs RowArgs(uint32_t* dst, int n, const Walker& m, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  StampRowArgs args;  // region and origin keep their defaults: no region test
  args.dst = dst, args.n = n, args.mask = nullptr;
  args.tex = m.pixels, args.texWidth = m.width, args.texHeight = m.height;
  args.u = m.u, args.v = m.v, args.du = m.du, args.dv = m.dv;
  args.r = r, args.g = g, args.b = b, args.a = a;
  return args;
}

// The texels of the mask or region map under n pixels from r's position,
// when they lie inside the map along one texel row at one texel per pixel:
// the row the vector loop reads. That is within a quarter texel over the
// span when the map's rows run along the canvas's, or else exactly, pixel
// i reading texel i of the row as the per-pixel loop would (a canvas-sized
// map whose step across its rows is a rounding error off zero, as float
// corner coordinates give). nullptr otherwise.
inline const uint32_t* MapRow(const Walker& r, int n) {
  const int64_t row = r.v >> kFix, first = r.u >> kFix;
  if (row < 0 || row >= r.height || first < 0 || first + n > r.width) return nullptr;
  if (r.dv != 0 || std::abs(r.du - kOne) * n >= kOne / 4) {
    // Both ends in place put every pixel between in place: the steps are linear.
    const int64_t last = n - 1;
    if (((r.v + r.dv * last) >> kFix) != row || ((r.u + r.du * last) >> kFix) != first + last) return nullptr;
  }
  return r.pixels + size_t(row) * r.width + first;
}

// A stamp row confined by `map`: the mask's alpha for a stamp, the region
// test against `origin` for a region stamp, nothing when map is nullptr.
template <bool kRegionTest>
inline StampRowArgs StampArgs(uint32_t* dst, int n, const Walker& m, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                              const uint32_t* map, uint32_t origin) {
  StampRowArgs args = RowArgs(dst, n, m, r, g, b, a);
  if (!kRegionTest) args.mask = map;
  if (kRegionTest && map) {
    args.region = map;
    args.origin = origin;
  }
  return args;
}

// Starts fetching the cache lines of n pixels from p.
inline void PrefetchPixels(const void* p, int n, bool forWriting) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63);
  const uintptr_t last = reinterpret_cast<uintptr_t>(p) + uintptr_t(n) * 4 - 1;
  for (uintptr_t at = first; at <= last; at += 64) {
    if (forWriting)
      __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
    else
      __builtin_prefetch(reinterpret_cast<const void*>(at), 0);
  }
}

template <bool kRegionTest, bool kPattern>
class BrushShader final : public Shader {
 public:
  explicit BrushShader(const char* name) : Shader(name) {
    AddTexture("_MainTex", "white");
    AddTexture("_RegionTex", "white");
    AddTexture("_ClippingMask", "white");
    if (kPattern) AddTexture("_TileTex", "white");
    AddColor("_Color", Color::white());
    AddFloat("_OriginX", 0);
    AddFloat("_OriginY", 0);
    if (kRegionTest) AddFloat("_RegionTolerance", 0);
  }

  // A polygon's spans: the stamps' common case (see Shade) set up once for
  // all its rows, the next rows' canvas and mask fetched ahead (a stamp's
  // rows lie far apart in memory); anything else span by span.
  void ShadeSpans(const ShaderBindings& b, const ShadeSpan* spans, int count) const override {
    if (count <= 0) return;
    const BoundTexture& main = b.textures[kMain];
    const BoundTexture& region = b.textures[kRegion];
    const bool useRegion = region.assigned;
    RegionTest test;
    if (kRegionTest && useRegion) test = RegionTestOf(b);
    const ShadeSpan& first = spans[0];  // the step along a row is the polygon's
    if (kPattern || b.textures[kClip].assigned || !(first.dcolor == Color(0, 0, 0, 0)) ||
        !Walker::Bilinear(main, true) || main.wrap != TextureWrapMode::Clamp || (kRegionTest && test.tolerance != 0)) {
      Shader::ShadeSpans(b, spans, count);
      return;
    }
    Walker m(main, first.uv[0].x, first.uv[0].y, first.duv[0].x, first.duv[0].y, true);
    Walker r(region, first.uv[1].x, first.uv[1].y, first.duv[1].x, first.duv[1].y, false);
    const Color tint = b.colors[0];
    Color colour = spans[0].color;
    const Color col = colour * tint;
    uint32_t vr = ToByte(col.r), vg = ToByte(col.g), vb = ToByte(col.b), va = ToByte(col.a);
    constexpr int kAhead = 3;  // rows fetched ahead of the one being shaded
    auto dstOf = [](const ShadeSpan& s) { return reinterpret_cast<uint32_t*>(s.row) + s.x0; };
    for (int i = 0; i < std::min(count, kAhead); ++i) PrefetchPixels(dstOf(spans[i]), spans[i].x1 - spans[i].x0, true);
    for (int i = 0; i < count; ++i) {
      const ShadeSpan& s = spans[i];
      const int n = s.x1 - s.x0;
      uint32_t* dst = dstOf(s);
      const uint32_t* map = nullptr;
      if (useRegion) {
        Walker::Start(region, s.uv[1].x, s.uv[1].y, false, r.u, r.v);
        map = MapRow(r, n);
        if (!map) {
          Shade(b, s);
          continue;
        }
      }
      if (i + kAhead < count) {
        const ShadeSpan& next = spans[i + kAhead];
        PrefetchPixels(dstOf(next), next.x1 - next.x0, true);
        // The map's texels under that row, where it is read one texel per
        // pixel along the canvas (an address only: nothing is read there).
        if (map)
          PrefetchPixels(
              reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(map) +
                                            uintptr_t(intptr_t(next.y - s.y) * r.width + next.x0 - s.x0) * 4),
              next.x1 - next.x0, false);
      }
      Walker::Start(main, s.uv[0].x, s.uv[0].y, true, m.u, m.v);
      if (!(s.color == colour)) {  // one colour all along, as a rule
        colour = s.color;
        const Color col = s.color * tint;
        vr = ToByte(col.r), vg = ToByte(col.g), vb = ToByte(col.b), va = ToByte(col.a);
      }
      StampRow(StampArgs<kRegionTest>(dst, n, m, vr, vg, vb, va, map, test.origin));
    }
  }

  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override {
    const BoundTexture& main = b.textures[kMain];
    const BoundTexture& region = b.textures[kRegion];
    const BoundTexture& clip = b.textures[kClip];
    const bool useRegion = region.assigned, useClip = clip.assigned;
    const int n = s.x1 - s.x0;
    uint32_t* dst = reinterpret_cast<uint32_t*>(s.row) + s.x0;

    uint32_t origin = 0;
    int tolerance = 0;
    if (kRegionTest && useRegion) {
      const RegionTest test = RegionTestOf(b);
      origin = test.origin, tolerance = test.tolerance;
    }

    Color tint = b.colors[0];
    Color col = s.color * tint, dcol = s.dcolor * tint;
    const bool flat = s.dcolor == Color(0, 0, 0, 0);
    uint32_t vr = ToByte(col.r), vg = ToByte(col.g), vb = ToByte(col.b), va = ToByte(col.a);

    Walker m(main, s.uv[0].x, s.uv[0].y, s.duv[0].x, s.duv[0].y, true);
    Walker r(region, s.uv[1].x, s.uv[1].y, s.duv[1].x, s.duv[1].y, false);

    // Constant source colour (a 1x1 main texture, as the bucket uses) over a
    // region map read one texel per pixel along its row: the vectorised fill.
    if (kRegionTest && !kPattern && useRegion && !useClip && flat && tolerance == 0 && main.width == 1 &&
        main.height == 1 && r.dv == 0 && std::abs(r.du - kOne) * n < kOne / 4) {
      uint32_t p = m.pixels[0];
      uint32_t a = Mul8(A(p), va);
      if (a == 255) {
        int64_t row = r.v >> kFix, first = r.u >> kFix;
        if (row >= 0 && row < r.height && first >= 0 && first + n <= r.width) {
          uint32_t colour = Mul8(R(p), vr) | Mul8(G(p), vg) << 8 | Mul8(B(p), vb) << 16 | 0xFF000000u;
          FillWhereEqual(dst, r.pixels + size_t(row) * r.width + first, n, origin, colour);
          return;
        }
      }
    }

    // The stamps' common case: no pattern, no clipping mask, one colour, a
    // clamped bilinear brush, the mask or region map read along its row.
    if (!kPattern && !useClip && flat && m.bilinear && m.clamp && (!kRegionTest || tolerance == 0)) {
      const uint32_t* maskRow = useRegion ? MapRow(r, n) : nullptr;
      const bool rowWise = !useRegion || maskRow;
      if (useRegion && !rowWise && r.dv == 0) {
        // The map read at another scale than the target (a fill's preview on
        // the screen): the texels under the span's pixels, gathered a chunk
        // at a time, make a row the vector loop reads like a canvas-sized
        // map (the same texels the per-pixel loop below would read).
        const int64_t row = r.v >> kFix, first = r.u >> kFix, last = (r.u + r.du * (n - 1)) >> kFix;
        if (row >= 0 && row < r.height && std::min(first, last) >= 0 && std::max(first, last) < r.width) {
          const uint32_t* texels = r.pixels + size_t(row) * r.width;
          StampRowArgs args = RowArgs(dst, 0, m, vr, vg, vb, va);
          if (kRegionTest) args.origin = origin;
          constexpr int kChunk = 128;
          uint32_t gathered[kChunk];
          for (int at = 0; at < n; at += kChunk) {
            const int count = std::min(kChunk, n - at);
            int64_t u = r.u + r.du * at;
            for (int i = 0; i < count; ++i, u += r.du) gathered[i] = texels[u >> kFix];
            args.dst = dst + at, args.n = count;
            (kRegionTest ? args.region : args.mask) = gathered;
            args.u = m.u + m.du * at, args.v = m.v + m.dv * at;
            StampRow(args);
          }
          return;
        }
      }
      if (rowWise) {
        StampRow(StampArgs<kRegionTest>(dst, n, m, vr, vg, vb, va, maskRow, origin));
        return;
      }
    }

    Walker c(clip, s.uv[1].x, s.uv[1].y, s.duv[1].x, s.duv[1].y, true);
    const BoundTexture& tileTex = b.textures[kPattern ? kTile : kMain];
    Walker t(tileTex, s.uv[1].x, s.uv[1].y, s.duv[1].x, s.duv[1].y, true);
    m.Prepare(n);
    r.Prepare(n);
    c.Prepare(n);
    t.Prepare(n);

    for (int i = 0; i < n; ++i, m.Step(), r.Step(), c.Step(), t.Step()) {
      uint32_t coverage = 255;
      if (useRegion) {
        uint32_t here = r.Point();
        if (kRegionTest) {
          if (!Within(here, origin, tolerance)) continue;
        } else {
          coverage = A(here);
          if (coverage == 0) continue;
        }
      }
      if (useClip) {
        coverage = Mul8(coverage, A(c.Sample()));
        if (coverage == 0) continue;
      }
      if (!flat) {
        Color k = col + dcol * float(i);
        vr = ToByte(k.r), vg = ToByte(k.g), vb = ToByte(k.b), va = ToByte(k.a);
      }
      uint32_t p = m.Sample();
      uint32_t a = Mul8(Mul8(A(p), va), coverage);
      if (a == 0) continue;
      uint32_t cr = Mul8(R(p), vr), cg = Mul8(G(p), vg), cb = Mul8(B(p), vb);
      if (kPattern) {
        uint32_t q = t.Sample();
        cr = Mul8(cr, R(q)), cg = Mul8(cg, G(q)), cb = Mul8(cb, B(q)), a = Mul8(a, A(q));
      }
      BlendOver(s.row[s.x0 + i], cr, cg, cb, a);
    }
  }
};

// The texel box [x0, x1) x [y0, y1) of the texels equal to the origin (within tolerance).
struct TexelBox {
  int x0, y0, x1, y1;
};

TexelBox KeptTexels(const BoundTexture& region, RegionTest test) {
  TexelBox box{region.width, region.height, 0, 0};
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(region.pixels);
  for (int y = 0; y < region.height; ++y) {
    const uint32_t* row = pixels + size_t(y) * size_t(region.width);
    int first = -1, last = -1;
    if (test.tolerance == 0) {
      for (int x = 0; x < region.width; ++x)
        if (row[x] == test.origin) {
          first = first < 0 ? x : first;
          last = x;
        }
    } else {
      for (int x = 0; x < region.width; ++x)
        if (Within(row[x], test.origin, test.tolerance)) {
          first = first < 0 ? x : first;
          last = x;
        }
    }
    if (first < 0) continue;
    box.x0 = std::min(box.x0, first), box.x1 = std::max(box.x1, last + 1);
    box.y0 = std::min(box.y0, y), box.y1 = y + 1;
  }
  return box;
}

}  // namespace

std::optional<Rect> RegionStampCanvasBounds(const Material& material) {
  const Shader* shader = material.GetShader();
  if (!shader || (shader->Name() != kBrushStampRegion && shader->Name() != kBrushStampRegionPattern))
    return std::nullopt;
  ShaderBindings b;
  shader->Bind(material, b);
  const BoundTexture& region = b.textures[kRegion];
  // Only a clamped map maps each texel to one place on the canvas.
  if (!region.assigned || region.wrap != TextureWrapMode::Clamp || region.scale.x == 0 || region.scale.y == 0)
    return std::nullopt;
  const RegionTest test = RegionTestOf(b);

  struct Last {
    const Color32* pixels = nullptr;
    int width = 0, height = 0;
    const Texture* source = nullptr;
    uint64_t version = 0;
    RegionTest test;
    TexelBox box{};
  };
  static Last last;  // brush passes run on the main thread
  if (last.pixels != region.pixels || last.width != region.width || last.height != region.height ||
      last.source != region.source || last.version != region.sourceVersion || last.test.origin != test.origin ||
      last.test.tolerance != test.tolerance) {
    last = {region.pixels,        region.width, region.height,           region.source,
            region.sourceVersion, test,         KeptTexels(region, test)};
  }
  const TexelBox box = last.box;
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return Rect(0, 0, 0, 0);  // nothing kept: paints nowhere

  // Texel coordinate t = (uv * scale + offset) * size; pixels reading a
  // texel of the box lie within it, give or take the row fast paths'
  // quarter texel and float rounding: two texels of margin.
  constexpr double kMargin = 2, kFar = 1e6;
  auto toUv = [](double texel, int size, float scale, float offset) { return (texel / size - offset) / scale; };
  auto axis = [&](int t0, int t1, int size, float scale, float offset, float& lo, float& hi) {
    double a = t0 == 0 ? -kFar : toUv(t0 - kMargin, size, scale, offset);
    double c = t1 == size ? kFar : toUv(t1 + kMargin, size, scale, offset);
    if (scale < 0 && t0 == 0) a = kFar;  // a mirrored axis meets the far edges the other way round
    if (scale < 0 && t1 == size) c = -kFar;
    lo = float(std::min(a, c)), hi = float(std::max(a, c));
  };
  float u0, u1, v0, v1;
  axis(box.x0, box.x1, region.width, region.scale.x, region.offset.x, u0, u1);
  axis(box.y0, box.y1, region.height, region.scale.y, region.offset.y, v0, v1);
  return Rect(u0, v0, u1 - u0, v1 - v0);
}

void EnsureBrushShaders() {
  if (Shader::Find(kBrushStamp)) return;
  Shader::Register(std::make_unique<BrushShader<false, false>>(kBrushStamp));
  Shader::Register(std::make_unique<BrushShader<true, false>>(kBrushStampRegion));
  Shader::Register(std::make_unique<BrushShader<false, true>>(kBrushStampPattern));
  Shader::Register(std::make_unique<BrushShader<true, true>>(kBrushStampRegionPattern));
}

}  // namespace FernHall::Games::Painting::Tools
