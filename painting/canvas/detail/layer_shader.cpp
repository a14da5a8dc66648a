#include "painting/canvas/detail/layer_shader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/render/shader.h"
#include "engine/render/texel_span.h"

namespace FernHall::Games::Painting::detail {

namespace {

uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

uint8_t ToByte(float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255.0f + 0.5f)); }

// Straight-alpha "over": source (r, g, b, a) onto the destination pixel.
inline void Over(Engine::Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a == 255 || d.a == 0) {
    d = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    return;
  }
  const uint32_t keep = Div255(uint32_t(d.a) * (255 - a));  // destination weight
  const uint32_t outA = a + keep;
  d.r = uint8_t((r * a + d.r * keep + outA / 2) / outA);
  d.g = uint8_t((g * a + d.g * keep + outA / 2) / outA);
  d.b = uint8_t((b * a + d.b * keep + outA / 2) / outA);
  d.a = uint8_t(outA);
}

class LayerShader final : public Engine::Shader {
 public:
  LayerShader() : Shader(kLayerShaderName) {
    AddTexture("_MainTex", "white");
    AddColor("_Color", Engine::Color::white());
  }

  void Shade(const Engine::ShaderBindings& bindings, const Engine::ShadeSpan& s) const override {
    Run(bindings, s, false);
  }
  // No state of its own, and only the layer texture is sampled.
  bool ShadesConcurrently() const override { return true; }
  bool ShadesWindows() const override { return true; }
  bool SamplesOnlyMainTexture() const override { return true; }
  bool DependsOnTargetPosition() const override { return false; }
  // The layer's (tinted) texels do not depend on the target; they are
  // blended with this shader's "over".
  bool ShadesSource(const Engine::ShaderBindings&) const override { return true; }
  void ShadeSource(const Engine::ShaderBindings& bindings, const Engine::ShadeSpan& s) const override {
    Run(bindings, s, true);
  }
  void BlendSourceRow(Engine::Color32* target, const Engine::Color32* source, int n) const override {
    BlendRow(source, target, n);
  }

 private:
  // Shades the span: blended over the row, or with `store` written as it is.
  static void Run(const Engine::ShaderBindings& bindings, const Engine::ShadeSpan& s, bool store) {
    const Engine::BoundTexture& t = bindings.textures[0];
    const Engine::Color tint = bindings.colors[0];
    Engine::Vector2 uv{s.uv[0].x * t.scale.x + t.offset.x, s.uv[0].y * t.scale.y + t.offset.y};
    const Engine::Vector2 duv{s.duv[0].x * t.scale.x, s.duv[0].y * t.scale.y};
    const Engine::Color c0 = s.color * tint, dc = s.dcolor * tint;
    const bool plain = c0 == Engine::Color::white() && dc == Engine::Color(0, 0, 0, 0);
    if (plain && TexelRun(t, uv, duv, s, store)) return;
    // The engine's texel rows fetch the layer (scaled, in range: bilinear
    // runs without a wrap per pixel), a stack buffer at a time.
    const Engine::TexelSpan texels = Engine::MakeTexelSpan(t, uv, duv);
    constexpr int kRun = 256;
    Engine::Color32 buffer[kRun];
    for (int i = s.WantedFrom() - s.x0, n = s.WantedTo() - s.x0; i < n; i += kRun) {
      const int m = std::min(kRun, n - i);
      Engine::FetchTexels(texels, i, m, reinterpret_cast<uint32_t*>(buffer));
      Engine::Color32* row = s.row + s.x0 + i;
      if (plain) {
        if (store)
          std::memcpy(row, buffer, size_t(m) * sizeof(Engine::Color32));
        else
          BlendRow(buffer, row, m);
        continue;
      }
      for (int k = 0; k < m; ++k) {
        const Engine::Color c = c0 + dc * float(i + k);
        const Engine::Color32 p = buffer[k];
        const Engine::Color32 tinted(uint8_t(Div255(p.r * ToByte(c.r))), uint8_t(Div255(p.g * ToByte(c.g))),
                                     uint8_t(Div255(p.b * ToByte(c.b))), uint8_t(Div255(p.a * ToByte(c.a))));
        if (store)
          row[k] = tinted;
        else
          Over(row[k], tinted.r, tinted.g, tinted.b, tinted.a);
      }
    }
  }

  // One texel per pixel on texel centres, inside the texture: the row as is
  // (whether it is depends on the whole span, not on the wanted part).
  static bool TexelRun(const Engine::BoundTexture& t, Engine::Vector2 uv, Engine::Vector2 duv,
                       const Engine::ShadeSpan& s, bool store) {
    const int n = s.x1 - s.x0;
    const float fx = uv.x * float(t.width) - 0.5f, fy = uv.y * float(t.height) - 0.5f;
    const float kx = std::nearbyint(fx), ky = std::nearbyint(fy);
    constexpr float kSnap = 1.0f / 512.0f;  // below the 8-bit bilinear weight step
    if (std::fabs(fx - kx) > kSnap || std::fabs(fy - ky) > kSnap) return false;
    if (std::fabs(duv.x * float(t.width) - 1.0f) * float(n) > kSnap) return false;
    if (std::fabs(duv.y * float(t.height)) * float(n) > kSnap) return false;
    const int x0 = int(kx), y = int(ky);
    if (x0 < 0 || y < 0 || y >= t.height || x0 + n > t.width) return false;
    const int first = s.WantedFrom() - s.x0, end = s.WantedTo() - s.x0;
    if (end <= first) return true;
    const Engine::Color32* texels = t.pixels + size_t(y) * size_t(t.width) + size_t(x0 + first);
    if (store)
      std::memcpy(s.row + s.x0 + first, texels, size_t(end - first) * sizeof(Engine::Color32));
    else
      BlendRow(texels, s.row + s.x0 + first, end - first);
    return true;
  }

  // Runs of clear texels are skipped and runs of opaque ones copied, found
  // eight pixels at a time: line art is mostly clear, paintings mostly opaque.
  static void BlendRow(const Engine::Color32* src, Engine::Color32* dst, int n) {
    constexpr uint64_t kAlpha = 0xFF000000FF000000ull;  // the alpha bytes of two pixels
    int i = 0;
    while (i < n) {
      const uint8_t a = src[i].a;
      int j = i + 1;
      if (a == 0 || a == 255) {
        // Eight pixels per step: all clear (alpha bits OR to 0) or all opaque (AND to all ones).
        const bool clear = a == 0;
        while (j + 8 <= n) {
          uint64_t q[4];
          std::memcpy(q, src + j, sizeof q);
          const uint64_t bits = clear ? (q[0] | q[1] | q[2] | q[3]) : (q[0] & q[1] & q[2] & q[3]);
          if ((bits & kAlpha) != (clear ? 0 : kAlpha)) break;
          j += 8;
        }
        while (j < n && src[j].a == a) ++j;
        if (a == 255) std::memcpy(dst + i, src + i, size_t(j - i) * sizeof(Engine::Color32));
      } else {
        Over(dst[i], src[i].r, src[i].g, src[i].b, a);
      }
      i = j;
    }
  }
};

}  // namespace

void EnsureLayerShader() {
  if (!Engine::Shader::Find(kLayerShaderName)) Engine::Shader::Register(std::make_unique<LayerShader>());
}

}  // namespace FernHall::Games::Painting::detail
