// The general-purpose built-in shaders: unlit textures, flat colour and the
// sprite/UI shader (texture x vertex colour x tint, alpha blended).
#include "engine/render/detail/builtin_shaders.h"

#include <algorithm>
#include <cstring>

#include "engine/render/detail/blend.h"
#include "engine/render/detail/fill.h"
#include "engine/render/detail/span_rows.h"
#include "engine/render/shader.h"

namespace Engine::detail {

namespace {

constexpr int kRun = 256;  // pixels fetched into the stack buffer at a time
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t Pack(const Color& c) { return ToByte(c.r) | ToByte(c.g) << 8 | ToByte(c.b) << 16 | ToByte(c.a) << 24; }
uint32_t Pack(Color32 c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }

// Opaque and Over write or blend the colours; Source stores them as they are.
enum class Write { Opaque, Over, Source };

// What the built-in shaders share: texels of the first UV set (with the
// texture's scale and offset), times a colour that is either constant along
// the span (`dcolor` zero) or stepped per pixel, written opaque or "over".
struct TexturedSpan {
  const BoundTexture& texture;
  const ShadeSpan& span;
  Color color, dcolor;  // white and zero when the shader ignores colour
  Write write;

  void Shade() const {
    const ShadeSpan& s = span;
    // Pixels [first, n) of the span's are wanted; attributes stay those of pixel x0.
    const int first = s.WantedFrom() - s.x0;
    const int n = s.WantedTo() - s.x0;
    if (n <= first) return;
    uint32_t* row = reinterpret_cast<uint32_t*>(s.row) + s.x0;
    const bool constant = dcolor == Color(0, 0, 0, 0);
    const uint32_t tint = constant ? Pack(color) : kWhite;
    if (texture.uniform && constant) {  // a solid rectangle
      uint32_t c = Pack(texture.uniformColor);
      TintRow(&c, 1, tint);
      if (write == Write::Opaque) c |= 0xFF000000u;
      if ((c >> 24) == 255) {
        FillPixels(s.row + s.x0 + first, size_t(n - first),
                   Color32(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)));
      } else {
        BlendOverConstantRow(row + first, n - first, c);
      }
      return;
    }
    const Vector2 uv{s.uv[0].x * texture.scale.x + texture.offset.x, s.uv[0].y * texture.scale.y + texture.offset.y};
    const Vector2 duv{s.duv[0].x * texture.scale.x, s.duv[0].y * texture.scale.y};
    TexelSpan texels = MakeTexelSpan(texture, uv, duv);
    if (write == Write::Over && ReadsOnlyClearRows(texels)) return;  // blends nothing over the row
    const Color32* texelsEnd = texture.pixels + size_t(texture.width) * size_t(texture.height);
    texels.keepRows = !(s.row >= texture.pixels && s.row < texelsEnd);  // not drawing into its own texture
    uint32_t buffer[kRun];
    for (int i = first; i < n; i += kRun) {
      const int m = std::min(kRun, n - i);
      // An unscaled copy reads its texels in place (the same bytes a fetch
      // gives), tinted into the buffer unless white.
      const uint32_t* src = TexelsInPlace(texels, i, m);
      if (!src || !constant || tint != kWhite) {
        if (src)
          std::memcpy(buffer, src, size_t(m) * sizeof(uint32_t));
        else
          FetchTexels(texels, i, m, buffer);
        if (constant) TintRow(buffer, m, tint);
        else TintEach(buffer, i, m);
        src = buffer;
      }
      if (write == Write::Opaque) CopyOpaqueRow(row + i, src, m);
      else if (write == Write::Over)
        BlendOverRow(row + i, src, m);
      else
        std::memcpy(row + i, src, size_t(m) * sizeof(uint32_t));
    }
  }

  // Whether every texel the span samples lies in wholly transparent rows
  // (along one row, clamped): its colours then have zero alpha everywhere,
  // and blending them over changes no pixel.
  bool ReadsOnlyClearRows(const TexelSpan& texels) const {
    if (!texture.clearRows || texels.dy != 0 || texture.wrap != TextureWrapMode::Clamp) return false;
    const int64_t y = texels.y >> 16;
    const int64_t last = texture.height - 1;
    const int64_t y0 = std::clamp<int64_t>(y, 0, last);
    const int64_t y1 = texels.bilinear ? std::clamp<int64_t>(y + 1, 0, last) : y0;
    return texture.clearRows[y0] && texture.clearRows[y1];
  }

  // A colour that changes along the span: tinted pixel by pixel.
  void TintEach(uint32_t* pixels, int from, int m) const {
    for (int k = 0; k < m; ++k) {
      Color c = color + dcolor * float(from + k);
      TintRow(pixels + k, 1, Pack(c));
    }
  }
};

enum class UnlitMode { Texture, Transparent, Color };

// "Unlit/Texture" writes the texture opaque; "Unlit/Transparent" blends it;
// "Unlit/Color" writes _Color opaque. Vertex colours are ignored, as unlit
// shaders do.
class UnlitShader final : public Shader {
 public:
  UnlitShader(const char* name, UnlitMode mode) : Shader(name), m_mode(mode) {
    if (mode == UnlitMode::Color) {
      AddColor("_Color", Color::white());
    } else {
      AddTexture("_MainTex", "white");
    }
  }

  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override {
    if (m_mode == UnlitMode::Color) {
      Color c = b.colors[0];
      const int from = s.WantedFrom(), to = s.WantedTo();
      if (to > from) FillPixels(s.row + from, size_t(to - from), Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), 255));
      return;
    }
    TexturedSpan{b.textures[0], s, Color::white(), Color(0, 0, 0, 0),
                 m_mode == UnlitMode::Texture ? Write::Opaque : Write::Over}
        .Shade();
  }
  bool ShadesConcurrently() const override { return true; }
  bool ShadesWindows() const override { return true; }
  bool SamplesOnlyMainTexture() const override { return true; }
  bool DependsOnTargetPosition() const override { return false; }
  bool CoversWhereTexelsOpaque(const ShaderBindings&) const override { return m_mode != UnlitMode::Color; }
  // A solid texture is drawn as a fill, not through the row kept here.
  bool ShadesSource(const ShaderBindings& b) const override {
    return m_mode == UnlitMode::Transparent && !b.textures[0].uniform;
  }
  void ShadeSource(const ShaderBindings& b, const ShadeSpan& s) const override {
    TexturedSpan{b.textures[0], s, Color::white(), Color(0, 0, 0, 0), Write::Source}.Shade();
  }
  bool SourceIsMainTexels(const ShaderBindings&) const override { return m_mode == UnlitMode::Transparent; }

 private:
  UnlitMode m_mode;
};

// "Sprites/Default" and "UI/Default": texture x vertex colour x _Color, blended.
class SpriteShader final : public Shader {
 public:
  explicit SpriteShader(const char* name) : Shader(name) {
    AddTexture("_MainTex", "white");
    AddColor("_Color", Color::white());
  }

  void Shade(const ShaderBindings& b, const ShadeSpan& s) const override {
    Color tint = b.colors[0];
    TexturedSpan{b.textures[0], s, s.color * tint, s.dcolor * tint, Write::Over}.Shade();
  }
  bool ShadesConcurrently() const override { return true; }
  bool ShadesWindows() const override { return true; }
  bool SamplesOnlyMainTexture() const override { return true; }
  bool DependsOnTargetPosition() const override { return false; }
  // An opaque texel tinted opaque is written as it is.
  bool CoversWhereTexelsOpaque(const ShaderBindings& b) const override { return b.colors[0].a >= 1; }
  bool ShadesSource(const ShaderBindings& b) const override { return !b.textures[0].uniform; }
  void ShadeSource(const ShaderBindings& b, const ShadeSpan& s) const override {
    Color tint = b.colors[0];
    TexturedSpan{b.textures[0], s, s.color * tint, s.dcolor * tint, Write::Source}.Shade();
  }
  bool SourceIsMainTexels(const ShaderBindings& b) const override { return b.colors[0] == Color::white(); }
};

}  // namespace

void RegisterBuiltinShaders() {
  Shader::Register(std::make_unique<UnlitShader>("Unlit/Texture", UnlitMode::Texture));
  Shader::Register(std::make_unique<UnlitShader>("Unlit/Transparent", UnlitMode::Transparent));
  Shader::Register(std::make_unique<UnlitShader>("Unlit/Color", UnlitMode::Color));
  Shader::Register(std::make_unique<SpriteShader>("Sprites/Default"));
  Shader::Register(std::make_unique<SpriteShader>("UI/Default"));
}

}  // namespace Engine::detail
