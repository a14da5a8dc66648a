/*
 * Shades sprites in software, one horizontal span at a time, with optional outline, grey scale and
 * screen-wide mask. The constructor declares the inputs and their defaults, and Shade reads the
 * bound values for each span. A pixel is sampled and tinted, then greyed, laid over its outline,
 * masked and finally blended onto the target. That order matters: the outline keeps its colour
 * under grey scale, but the mask fades it too.
 */
#include "utilities/detail/outline_shader.h"

#include <algorithm>
#include <cmath>

namespace Marrowfen::Utilities::detail {

using namespace Engine;

OutlineShader::OutlineShader(const char* name, bool softMask) : Shader(name), m_softMask(softMask) {
  AddTexture("_MainTex", "white");
  if (softMask) AddTexture("_MaskTex", "white");
  AddColor("_Color", Color::white());
  AddColor("_OutlineColor", Color::white());
  AddFloat("_OutlineThickness", 6);
  AddKeyword("OUTLINE_ON");
  AddKeyword("DESATURATION_ON");
}

namespace {
// Straight-alpha "over" in floats: `top` over `bottom`.
Color Over(const Color& top, const Color& bottom) {
  // With a half-transparent top over an opaque bottom, a is 0.5 + 1 * 0.5 = 1 and each colour
  // counts half.
  float a = top.a + bottom.a * (1 - top.a);
  // Two fully transparent inputs would otherwise divide by zero below.
  if (a <= 0) return Color::clear();
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// Adding 0.5 rounds to nearest, as the cast alone would cut off the fraction.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Sixteen directions around a texel, so outlines stay round at every thickness.
struct Ring {
  float dx[16], dy[16];
  Ring() {
    for (int i = 0; i < 16; ++i) {
      dx[i] = std::cos(i * 3.14159265f / 8);
      dy[i] = std::sin(i * 3.14159265f / 8);
    }
  }
};
const Ring kRing;
}  // namespace

void OutlineShader::Shade(const ShaderBindings& b, const ShadeSpan& s) const {
  const BoundTexture& tex = b.textures[kMainTex];
  bool outline = b.keywords & (1u << kOutlineOn);
  bool grey = b.keywords & (1u << kDesaturationOn);
  Color tint = b.colors[kColor];
  Color outlineColor = b.colors[kOutlineColor];
  float thickness = std::max(0.0f, b.floats[kThickness]);
  // The size of one texel in texture coordinates, 0.025 for a width of 40.
  float tu = 1.0f / std::max(1, tex.width), tv = 1.0f / std::max(1, tex.height);
  float u = s.uv[0].x * tex.scale.x + tex.offset.x, v = s.uv[0].y * tex.scale.y + tex.offset.y;
  float du = s.duv[0].x * tex.scale.x, dv = s.duv[0].y * tex.scale.y;
  Color vc = s.color;
  // The steps sit in the loop header so that they also run when a pixel is skipped by continue.
  for (int x = s.x0; x < s.x1; ++x, u += du, v += dv, vc = vc + s.dcolor) {
    Color c = Color(tex.Sample(u, v)) * vc * tint;
    if (grey) {
      // Luma weights: the grey a viewer reads as equally bright.
      float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      c.r = c.g = c.b = l;
    }
    // An opaque pixel would hide the outline beneath it, so the 32 extra samples are spared.
    if (outline && thickness > 0 && c.a < 1) {
      // The strongest coverage within the thickness, on two rings (full and half radius).
      float near = 0;
      // The half-radius ring catches shapes too thin for the outer ring to hit.
      for (float r : {thickness, thickness * 0.5f})
        for (int i = 0; i < 16 && near < 1; ++i)
          near = std::max(near, tex.Sample(u + kRing.dx[i] * r * tu, v + kRing.dy[i] * r * tv).a / 255.0f);
      Color ring = outlineColor;
      // The image's own alpha fades the outline along with it.
      ring.a *= near * vc.a * tint.a;
      c = Over(c, ring);
    }
    if (m_softMask) {
      const BoundTexture& mask = b.textures[kMaskTex];
      // The mask is stretched over the whole target, not the sprite, and sampled at pixel centres.
      float mu = (x + 0.5f) / std::max(1, s.targetWidth), mv = (s.y + 0.5f) / std::max(1, s.targetHeight);
      c.a *= mask.Sample(mu, mv).a / 255.0f;
    }
    if (c.a <= 0) continue;
    Color32& d = s.row[x];
    Color out = Over(c, Color(d));
    d = Color32(Byte(out.r), Byte(out.g), Byte(out.b), Byte(out.a));
  }
}

}  // namespace Marrowfen::Utilities::detail
