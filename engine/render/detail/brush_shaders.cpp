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
#include <cmath>
#include <cstdlib>

#include "engine/render/detail/blend.h"
#include "engine/render/detail/builtin_shaders.h"
#include "engine/render/shader.h"

namespace Engine::detail {

namespace {

enum Slot { kMain = 0, kRegion = 1, kClip = 2, kTile = 3 };
enum FloatSlot { kOriginX = 0, kOriginY = 1, kTolerance = 2 };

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

  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override {
    const BoundTexture& main = b.textures[kMain];
    const BoundTexture& region = b.textures[kRegion];
    const BoundTexture& clip = b.textures[kClip];
    const BoundTexture& tile = b.textures[kPattern ? kTile : kMain];
    const bool useRegion = region.assigned, useClip = clip.assigned;

    Color32 origin;
    int tolerance = 0;
    if (kRegionTest && useRegion) {
      origin = region.SamplePoint(b.floats[kOriginX] * region.scale.x + region.offset.x,
                                  b.floats[kOriginY] * region.scale.y + region.offset.y);
      tolerance = int(std::lround(b.floats[kTolerance] * 255.0f));
    }

    // Texture coordinates of each sampled texture, stepped along the row.
    float mu = s.uv[0].x * main.scale.x + main.offset.x, mv = s.uv[0].y * main.scale.y + main.offset.y;
    float mdu = s.duv[0].x * main.scale.x, mdv = s.duv[0].y * main.scale.y;
    float cu = s.uv[1].x, cv = s.uv[1].y, cdu = s.duv[1].x, cdv = s.duv[1].y;

    Color tint = b.colors[0];
    Color col = s.color * tint, dcol = s.dcolor * tint;
    const bool flat = s.dcolor == Color(0, 0, 0, 0);
    uint32_t vr = ToByte(col.r), vg = ToByte(col.g), vb = ToByte(col.b), va = ToByte(col.a);

    for (int x = s.x0; x < s.x1; ++x, mu += mdu, mv += mdv, cu += cdu, cv += cdv) {
      if (!flat) {
        Color c = col + dcol * float(x - s.x0);
        vr = ToByte(c.r), vg = ToByte(c.g), vb = ToByte(c.b), va = ToByte(c.a);
      }
      uint32_t coverage = 255;
      if (useRegion) {
        Color32 m = region.SamplePoint(cu * region.scale.x + region.offset.x, cv * region.scale.y + region.offset.y);
        if (kRegionTest) {
          if (std::abs(int(m.r) - int(origin.r)) > tolerance || std::abs(int(m.g) - int(origin.g)) > tolerance ||
              std::abs(int(m.b) - int(origin.b)) > tolerance || std::abs(int(m.a) - int(origin.a)) > tolerance)
            continue;
        } else {
          coverage = m.a;
          if (coverage == 0) continue;
        }
      }
      if (useClip) {
        coverage = Mul8(coverage, clip.Sample(cu * clip.scale.x + clip.offset.x, cv * clip.scale.y + clip.offset.y).a);
        if (coverage == 0) continue;
      }
      Color32 p = main.Sample(mu, mv);
      uint32_t r = Mul8(p.r, vr), g = Mul8(p.g, vg), bl = Mul8(p.b, vb), a = Mul8(Mul8(p.a, va), coverage);
      if (kPattern) {
        Color32 t = tile.Sample(cu * tile.scale.x + tile.offset.x, cv * tile.scale.y + tile.offset.y);
        r = Mul8(r, t.r), g = Mul8(g, t.g), bl = Mul8(bl, t.b), a = Mul8(a, t.a);
      }
      BlendOver(s.row[x], r, g, bl, a);
    }
  }
};

}  // namespace

void RegisterBrushShaders() {
  Shader::Register(std::make_unique<BrushShader<false, false>>("Brush/Stamp"));
  Shader::Register(std::make_unique<BrushShader<true, false>>("Brush/StampRegion"));
  Shader::Register(std::make_unique<BrushShader<false, true>>("Brush/StampPattern"));
  Shader::Register(std::make_unique<BrushShader<true, true>>("Brush/StampRegionPattern"));
}

}  // namespace Engine::detail
