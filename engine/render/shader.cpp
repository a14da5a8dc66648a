/*
 * Keeps the registry of shaders by name and turns a material's values into the fixed arrays a
 * shader reads while drawing. The Add calls declare properties and give each a slot among those of
 * its own type. Bind walks that list and fills each slot from the material, or from the declared
 * default when the material has no value for it. The built-in shaders are registered by the first
 * Find.
 */
#include "engine/render/shader.h"

#include <map>

#include "engine/render/detail/builtin_shaders.h"
#include "engine/render/detail/sampling.h"
#include "engine/render/detail/span_rows.h"
#include "engine/render/material.h"

namespace Engine {

namespace {
std::map<std::string, std::unique_ptr<Shader>>& Registry() {
  static std::map<std::string, std::unique_ptr<Shader>> registry;
  return registry;
}
void EnsureBuiltins() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a Find made during registration returns here instead of starting it
  // again.
  done = true;
  detail::RegisterBuiltinShaders();
}
}  // namespace

Shader::Shader(std::string name) { SetName(std::move(name)); }
Shader::~Shader() = default;

void Shader::ShadeSpans(const ShaderBindings& bindings, const ShadeSpan* spans, int count) const {
  for (int i = 0; i < count; ++i) Shade(bindings, spans[i]);
}

// Handles each pixel as one 32-bit word, which relies on Color32 being exactly four bytes.
void Shader::BlendSourceRow(Color32* target, const Color32* source, int n) const {
  detail::BlendOverRow(reinterpret_cast<uint32_t*>(target), reinterpret_cast<const uint32_t*>(source), n);
}

Shader* Shader::Find(const std::string& name) {
  EnsureBuiltins();
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

Shader* Shader::Register(std::unique_ptr<Shader> shader) {
  if (!shader) return nullptr;
  Shader* raw = shader.get();
  // Assigning over a name already present destroys the shader held there, so pointers from an
  // earlier Find of it must not be used afterwards.
  Registry()[raw->Name()] = std::move(shader);
  return raw;
}

// The index counts properties of all types together, as a material's values do; it is not the slot
// in a binding array. If a name was declared twice, the first one wins.
int Shader::PropertyIndex(const std::string& name) const {
  for (size_t i = 0; i < m_properties.size(); ++i)
    if (m_properties[i].name == name) return int(i);
  return -1;
}

namespace {
int CountOf(const std::vector<ShaderProperty>& props, ShaderPropertyType type) {
  int n = 0;
  for (auto& p : props) n += p.type == type;
  return n;
}
}  // namespace

void Shader::AddTexture(std::string name, std::string defaultTexture) {
  // Counted before the property is added, so the first of a type gets slot 0: declaring texture,
  // float, texture gives slots 0, 0 and 1. Both lists must grow together, as Bind reads them with
  // one index.
  m_slotOfProperty.push_back(CountOf(m_properties, ShaderPropertyType::Texture));
  m_properties.push_back({std::move(name), ShaderPropertyType::Texture, {1, 1, 0, 0}, std::move(defaultTexture)});
}
void Shader::AddFloat(std::string name, float value) {
  m_slotOfProperty.push_back(CountOf(m_properties, ShaderPropertyType::Float));
  m_properties.push_back({std::move(name), ShaderPropertyType::Float, {value, 0, 0, 0}});
}
void Shader::AddColor(std::string name, Color value) {
  m_slotOfProperty.push_back(CountOf(m_properties, ShaderPropertyType::Color));
  m_properties.push_back({std::move(name), ShaderPropertyType::Color, {value.r, value.g, value.b, value.a}});
}
void Shader::AddVector(std::string name, Vector4 value) {
  m_slotOfProperty.push_back(CountOf(m_properties, ShaderPropertyType::Vector));
  m_properties.push_back({std::move(name), ShaderPropertyType::Vector, value});
}
void Shader::AddKeyword(std::string keyword) { m_keywords.push_back(std::move(keyword)); }

void Shader::Bind(const Material& material, ShaderBindings& out) const {
  // A material's values are laid out in its shader's declared order.
  const auto& values = material.Values();
  // Values laid out for another shader would land on the wrong properties, so in that case every
  // property takes its default.
  bool aligned = material.GetShader() == this;
  for (size_t i = 0; i < m_properties.size(); ++i) {
    const ShaderProperty& p = m_properties[i];
    int slot = m_slotOfProperty[i];
    // Each type has 8 slots, so a ninth texture (slot 8) is skipped rather than written past the
    // array.
    if (slot >= ShaderBindings::kMax) continue;
    const Material::Value* v = aligned && i < values.size() && values[i].set ? &values[i] : nullptr;
    switch (p.type) {
      case ShaderPropertyType::Texture: {
        Texture* tex = v ? v->texture.Get() : nullptr;
        BoundTexture& t = out.textures[slot];
        t = tex && tex->HasPixels() ? detail::BindTexture(*tex) : detail::DefaultTexture(p.defaultTexture.c_str());
        // Must follow the assignment above, which replaces the whole binding. The material's scale
        // and offset apply even when the default texture is bound.
        if (v) t.scale = v->scale, t.offset = v->offset;
        break;
      }
      case ShaderPropertyType::Float:
        out.floats[slot] = v ? v->vector.x : p.defaultValue.x;
        break;
      case ShaderPropertyType::Color: {
        Vector4 c = v ? v->vector : p.defaultValue;
        out.colors[slot] = Color(c.x, c.y, c.z, c.w);
        break;
      }
      case ShaderPropertyType::Vector:
        out.vectors[slot] = v ? v->vector : p.defaultValue;
        break;
    }
  }
  out.keywords = 0;
  // The mask has 32 bits, so later keywords are never reported. With keywords 0 and 2 enabled it
  // becomes 1 + 4 = 5.
  for (size_t k = 0; k < m_keywords.size() && k < 32; ++k)
    if (material.IsKeywordEnabled(m_keywords[k])) out.keywords |= 1u << k;
}

}  // namespace Engine
