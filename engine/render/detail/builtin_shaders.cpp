// The general-purpose built-in shaders: unlit textures, flat colour and the
// sprite/UI shader (texture x vertex colour x tint, alpha blended).
#include "engine/render/detail/blend.h"
#include "engine/render/detail/builtin_shaders.h"
#include "engine/render/shader.h"

namespace Engine::detail {

namespace {

// Walks a span with the first UV set and the vertex colour.
template <class Fn>
void ForEachPixel(const ShadeSpan& s, Fn fn) {
  float u = s.uv[0].x, v = s.uv[0].y;
  Color c = s.color;
  for (int x = s.x0; x < s.x1; ++x) {
    fn(s.row[x], u, v, c);
    u += s.duv[0].x;
    v += s.duv[0].y;
    c = c + s.dcolor;
  }
}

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
      Color32 p(ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
      for (int x = s.x0; x < s.x1; ++x) s.row[x] = p;
      return;
    }
    const BoundTexture& t = b.textures[0];
    ShadeSpan st = s;  // _MainTex scale and offset apply to the first UV set
    st.uv[0] = {s.uv[0].x * t.scale.x + t.offset.x, s.uv[0].y * t.scale.y + t.offset.y};
    st.duv[0] = {s.duv[0].x * t.scale.x, s.duv[0].y * t.scale.y};
    if (m_mode == UnlitMode::Texture) {
      ForEachPixel(st, [&](Color32& d, float u, float v, const Color&) {
        d = t.Sample(u, v);
        d.a = 255;
      });
    } else {
      ForEachPixel(st, [&](Color32& d, float u, float v, const Color&) {
        Color32 p = t.Sample(u, v);
        BlendOver(d, p.r, p.g, p.b, p.a);
      });
    }
  }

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
    const BoundTexture& t = b.textures[0];
    Color tint = b.colors[0];
    ShadeSpan st = s;
    st.uv[0] = {s.uv[0].x * t.scale.x + t.offset.x, s.uv[0].y * t.scale.y + t.offset.y};
    st.duv[0] = {s.duv[0].x * t.scale.x, s.duv[0].y * t.scale.y};
    st.color = s.color * tint;
    st.dcolor = s.dcolor * tint;
    ForEachPixel(st, [&](Color32& d, float u, float v, const Color& c) {
      Color32 p = t.Sample(u, v);
      BlendOver(d, Mul8(p.r, ToByte(c.r)), Mul8(p.g, ToByte(c.g)), Mul8(p.b, ToByte(c.b)), Mul8(p.a, ToByte(c.a)));
    });
  }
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
