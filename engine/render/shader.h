#pragma once
// Shader: a small C++ class registered by name (Shader::Find). It declares
// its properties (textures with scale and offset, floats, colours, vectors)
// and shades one span of pixels at a time: the rasterizer owns coverage and
// the fill rule, the shader owns the colour and how it blends into the
// target. Built-in shaders: "Unlit/Texture", "Unlit/Transparent",
// "Unlit/Color", "Sprites/Default" and "UI/Default"; other libraries
// register their own (the painting library's brush stamps).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace Engine {

class Material;

enum class ShaderPropertyType { Texture, Float, Color, Vector };

struct ShaderProperty {
  std::string name;         // e.g. "_MainTex"
  ShaderPropertyType type;
  Vector4 defaultValue;     // colours as (r, g, b, a); floats in x
  std::string defaultTexture = "white";  // "white", "black", "clear" or "gray" for an unbound texture
};

// A texture as the shader sees it during one draw.
struct BoundTexture {
  const Color32* pixels = nullptr;  // never null while bound: defaults are built-in textures
  int width = 1, height = 1;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  Vector2 scale{1, 1};   // texture-coordinate scale of the material property
  Vector2 offset{0, 0};  // texture-coordinate offset of the material property
  bool assigned = false; // false: the property's default texture is bound
  // Every texel is `uniformColor` (small textures are checked when bound):
  // any sampling gives that colour, so a draw of it is a solid fill.
  bool uniform = false;
  Color32 uniformColor;
  const Texture* source = nullptr;  // the bound texture, nullptr for a built-in default
  uint64_t sourceVersion = 0;       // its ContentVersion when bound
  // Per texel row, 1 where every texel of the row is fully transparent, when
  // the texture keeps that (Texture::KeepClearRows); nullptr: not known.
  const uint8_t* clearRows = nullptr;

  Color32 Sample(float u, float v) const;        // with this binding's filter and wrap
  Color32 SamplePoint(float u, float v) const;   // nearest texel
  Color32 SampleBilinear(float u, float v) const;
};

// The material's values in the shader's declared order, for one draw.
struct ShaderBindings {
  static constexpr int kMax = 8;
  BoundTexture textures[kMax];  // texture properties in declared order
  float floats[kMax] = {};      // float properties in declared order
  Color colors[kMax];           // colour properties in declared order
  Vector4 vectors[kMax];        // vector properties in declared order
  uint32_t keywords = 0;        // bit i: the shader's keyword i is enabled
};

// One run of pixels [x0, x1) of row y. Attributes are given at the centre of
// pixel x0 and as a step per pixel along the row (orthographic, so linear).
struct ShadeSpan {
  int y = 0, x0 = 0, x1 = 0;
  Color32* row = nullptr;    // the target's row y; row[x] is pixel x
  int targetWidth = 0, targetHeight = 0;
  Vector2 uv[4], duv[4];     // the four texture-coordinate sets
  Color color, dcolor;       // vertex colour
  // Of the span, only pixels [max(x0, wantFrom), min(x1, wantTo)) are wanted
  // (a span cut by a scissor). A shader that ShadesWindows() writes just
  // those, each as it would be with the whole span shaded; others get whole
  // spans only.
  int wantFrom = INT_MIN, wantTo = INT_MAX;
  int WantedFrom() const { return std::max(x0, wantFrom); }
  int WantedTo() const { return std::min(x1, wantTo); }
};

class Shader : public Object {
 public:
  ~Shader() override;

  // The registered shader of that name, or nullptr (no log: callers fall back).
  static Shader* Find(const std::string& name);
  // Registers a shader under its name (replacing one of the same name).
  static Shader* Register(std::unique_ptr<Shader> shader);

  const std::vector<ShaderProperty>& Properties() const { return m_properties; }
  int PropertyIndex(const std::string& name) const;  // -1 when not declared
  const std::vector<std::string>& Keywords() const { return m_keywords; }
  int PassCount() const { return m_passCount; }

  // Fills `out` from the material (or the defaults). Called once per draw.
  void Bind(const Material& material, ShaderBindings& out) const;
  // Shades and blends one span into the target row.
  virtual void Shade(const ShaderBindings& bindings, const ShadeSpan& span) const = 0;
  // Shades the spans of one polygon, in the rasterizer's order (rows upward),
  // none overlapping another; each must come out as Shade would make it. The
  // default shades them one by one; a shader whose set-up per draw is
  // costly next to a short span (small brush stamps) does it once here.
  virtual void ShadeSpans(const ShaderBindings& bindings, const ShadeSpan* spans, int count) const;
  // Whether Shade may run on several threads at once (different rows of one
  // target): true only for shaders without caches or other shared state.
  virtual bool ShadesConcurrently() const { return false; }
  // Whether Shade honours the span's wanted window (ShadeSpan::wantFrom,
  // wantTo): then a draw cut by a scissor costs only the pixels it keeps.
  virtual bool ShadesWindows() const { return false; }
  // Whether a pixel's colour depends only on the pixel under it, the bound
  // values and the first texture sampled (nearest or bilinear) at UV set 0.
  // Then a change to some of that texture's texels changes only the pixels
  // they map to, and a retained screen redraws just those.
  virtual bool SamplesOnlyMainTexture() const { return false; }
  // Whether a pixel's colour may depend on where on the target it lies (a
  // mask fixed to the screen), beyond the span's attributes and the pixel's
  // place along the span. A draw whose shader does not, moved by whole
  // pixels, gives the same pixels moved, so a retained screen whose view
  // scrolls moves them instead of shading them again.
  virtual bool DependsOnTargetPosition() const { return true; }
  // Whether, with these bindings and vertex colours of alpha 1, a pixel whose
  // main-texture taps (UV set 0) are all opaque comes out the same whatever
  // the target held: a retained screen need not draw it again when only what
  // lies under it changed.
  virtual bool CoversWhereTexelsOpaque(const ShaderBindings&) const { return false; }
  // Whether, with these bindings, Shade blends onto the target colours that
  // depend only on the bindings and the span (never on the target), which
  // ShadeSource writes into the row as they are and BlendSourceRow blends as
  // Shade does ("over" unless the shader says otherwise): a retained screen
  // may keep them and blend them again (detail/retained_sources.h).
  virtual bool ShadesSource(const ShaderBindings&) const { return false; }
  virtual void ShadeSource(const ShaderBindings&, const ShadeSpan&) const {}
  virtual void BlendSourceRow(Color32* target, const Color32* source, int n) const;
  // Whether, with these bindings, the shader draws the plain textured way:
  // the main texture's texels at UV set 0 (with the texture's scale and
  // offset) times the vertex colour, blended "over" as BlendSourceRow does
  // (opaque ones written as they are), and a solid texture in one colour
  // the same whatever the length of the span. A retained screen may then
  // draw a large rectangle row by row itself (detail/retained_resample.h).
  virtual bool SourceIsMainTexels(const ShaderBindings&) const { return false; }

 protected:
  explicit Shader(std::string name);
  void AddTexture(std::string name, std::string defaultTexture = "white");
  void AddFloat(std::string name, float value);
  void AddColor(std::string name, Color value);
  void AddVector(std::string name, Vector4 value);
  void AddKeyword(std::string keyword);
  void SetPassCount(int count) { m_passCount = count; }

 private:
  std::vector<ShaderProperty> m_properties;
  std::vector<int> m_slotOfProperty;  // index within its type's binding array
  std::vector<std::string> m_keywords;
  int m_passCount = 1;
};

}  // namespace Engine
