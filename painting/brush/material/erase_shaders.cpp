// The eraser's stamp shaders. A stamp is a quad whose UV set 0 spans the
// brush texture and whose UV set 1 holds each corner's place on the canvas
// (0..1 across it), as for the other brush shaders. Per pixel:
//   weight = _MainTex(uv0).a x vertex alpha x _Color.a   (the soft dab)
//   EraseRegion: kept only where _RegionTex(uv1) equals _RegionTex at
//                (_OriginX, _OriginY), the region the line started in
//   then the canvas pixel moves towards _StartTex(uv1), the page's starting
//   picture (its paper or initial drawing), by that weight: all four
//   channels, so a transparent page becomes transparent again, and a full
//   weight gives the starting pixel exactly.
// "Brush/Erase" ignores _RegionTex (the page mask the default material
// binds): outside the mask the starting picture is what is there anyway.
#include "painting/brush/material/erase_shaders.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/render/shader.h"

namespace FernHall::Games::Painting::Tools {

namespace {

enum Slot { kMain = 0, kRegion = 1, kStart = 2 };
enum FloatSlot { kOriginX = 0, kOriginY = 1, kTolerance = 2 };

inline uint32_t Div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

inline Engine::Color32 At(const Engine::BoundTexture& t, Engine::Vector2 uv) {
  return t.SamplePoint(uv.x * t.scale.x + t.offset.x, uv.y * t.scale.y + t.offset.y);
}

bool Same(Engine::Color32 a, Engine::Color32 b, int tolerance) {
  return std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance &&
         std::abs(int(a.b) - int(b.b)) <= tolerance && std::abs(int(a.a) - int(b.a)) <= tolerance;
}

inline uint8_t Towards(uint8_t from, uint8_t to, uint32_t weight) {
  return uint8_t(Div255(uint32_t(from) * (255 - weight) + uint32_t(to) * weight));
}

template <bool kRegionTest>
class EraseShader final : public Engine::Shader {
 public:
  explicit EraseShader(const char* name) : Shader(name) {
    AddTexture("_MainTex", "white");
    AddTexture("_RegionTex", "white");
    AddTexture("_StartTex", "clear");
    AddColor("_Color", Engine::Color::white());
    AddFloat("_OriginX", 0);
    AddFloat("_OriginY", 0);
    if (kRegionTest) AddFloat("_RegionTolerance", 0);
  }

  void Shade(const Engine::ShaderBindings& b, const Engine::ShadeSpan& s) const override {
    const Engine::BoundTexture& main = b.textures[kMain];
    const Engine::BoundTexture& region = b.textures[kRegion];
    const Engine::BoundTexture& start = b.textures[kStart];
    const bool confine = kRegionTest && region.assigned;
    Engine::Color32 origin{};
    int tolerance = 0;
    if (confine) {
      origin = At(region, {b.floats[kOriginX], b.floats[kOriginY]});
      tolerance = int(std::lround(b.floats[kTolerance] * 255.0f));
    }
    const float tint = b.colors[0].a;
    for (int i = 0, n = s.x1 - s.x0; i < n; ++i) {
      const float fi = float(i);
      const Engine::Vector2 canvasUv{s.uv[1].x + s.duv[1].x * fi, s.uv[1].y + s.duv[1].y * fi};
      if (confine && !Same(At(region, canvasUv), origin, tolerance)) continue;
      const float alpha = (s.color.a + s.dcolor.a * fi) * tint;
      const Engine::Color32 dab = main.Sample(s.uv[0].x + s.duv[0].x * fi, s.uv[0].y + s.duv[0].y * fi);
      const float w = float(dab.a) * (alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha));
      const uint32_t weight = uint32_t(w + 0.5f);
      if (weight == 0) continue;
      const Engine::Color32 target = At(start, canvasUv);
      Engine::Color32& d = s.row[s.x0 + i];
      d = {Towards(d.r, target.r, weight), Towards(d.g, target.g, weight), Towards(d.b, target.b, weight),
           Towards(d.a, target.a, weight)};
    }
  }
};

}  // namespace

void EnsureEraseShaders() {
  if (Engine::Shader::Find(c_eraseShaderName)) return;
  Engine::Shader::Register(std::make_unique<EraseShader<false>>(c_eraseShaderName));
  Engine::Shader::Register(std::make_unique<EraseShader<true>>(c_eraseRegionShaderName));
}

}  // namespace FernHall::Games::Painting::Tools
