/*
 * Stores a material's values in one list: first an entry for each property the shader declares, in
 * declared order, then extras under other names. Setting a shader rebuilds that order through
 * Layout and carries existing values over. Setters find an entry by name or append one, and mark
 * it as set. Until then, the float, colour and vector getters answer with the shader's default.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace Engine {

Material::Material(Shader* shader) { SetShader(shader); }

// The values are already laid out for the same shader, so Layout need not run again.
Material::Material(const Material& source)
    : Object(), m_shader(source.m_shader), m_values(source.m_values), m_keywords(source.m_keywords) {
  SetName(source.Name());
}

void Material::SetShader(Shader* shader) {
  m_shader = shader;
  Layout();
}

void Material::Layout() {
  std::vector<Value> old = std::move(m_values);
  m_values.clear();
  auto take = [&](const std::string& name) -> Value* {
    for (auto& v : old)
      if (v.name == name && !v.name.empty()) return &v;
    return nullptr;
  };
  if (Shader* s = m_shader.Get()) {
    for (const ShaderProperty& p : s->Properties()) {
      Value* existing = take(p.name);
      // A value is reused only if its type matches. If the old shader's float is declared as a
      // colour by the new one, a fresh unset colour takes the declared place and the float moves
      // to the extras, where Find, stopping at the first match, does not reach it.
      if (existing && existing->type == p.type) {
        m_values.push_back(std::move(*existing));
        // The empty name marks the entry as taken, so the last loop does not append it a second
        // time. It is cleared explicitly because a moved-from string may hold anything.
        existing->name.clear();
      } else {
        Value v;
        v.name = p.name;
        v.type = p.type;
        m_values.push_back(std::move(v));
      }
    }
  }
  for (auto& v : old)
    if (!v.name.empty()) m_values.push_back(std::move(v));
}

Material::Value* Material::Find(const std::string& name) {
  for (auto& v : m_values)
    if (v.name == name) return &v;
  return nullptr;
}
const Material::Value* Material::Find(const std::string& name) const {
  for (auto& v : m_values)
    if (v.name == name) return &v;
  return nullptr;
}

// The type matters only for a new entry; an existing one keeps its own. Appending can move the
// whole list, so the returned reference is good only until the next addition or shader change.
Material::Value& Material::FindOrAdd(const std::string& name, ShaderPropertyType type) {
  if (Value* v = Find(name)) return *v;
  Value v;
  v.name = name;
  v.type = type;
  m_values.push_back(std::move(v));
  return m_values.back();
}

bool Material::HasProperty(const std::string& name) const {
  Shader* s = m_shader.Get();
  return s && s->PropertyIndex(name) >= 0;
}

namespace {
// The shader's default for an unset declared property.
Vector4 DefaultOf(const Shader* s, const std::string& name) {
  if (!s) return {};
  int i = s->PropertyIndex(name);
  return i >= 0 ? s->Properties()[size_t(i)].defaultValue : Vector4{};
}
}  // namespace

void Material::SetTexture(const std::string& name, Texture* texture) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Texture);
  v.texture = texture;
  v.set = true;
}
Texture* Material::GetTexture(const std::string& name) const {
  const Value* v = Find(name);
  return v ? v->texture.Get() : nullptr;
}
void Material::SetTextureScale(const std::string& name, Vector2 scale) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Texture);
  v.scale = scale;
  // One flag covers the whole entry, so setting just the scale also marks its texture and offset
  // as set.
  v.set = true;
}
Vector2 Material::GetTextureScale(const std::string& name) const {
  const Value* v = Find(name);
  return v ? v->scale : Vector2{1, 1};
}
void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Texture);
  v.offset = offset;
  v.set = true;
}
Vector2 Material::GetTextureOffset(const std::string& name) const {
  const Value* v = Find(name);
  return v ? v->offset : Vector2{0, 0};
}
void Material::SetFloat(const std::string& name, float value) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Float);
  // Clears the other three components, so GetVector on the same name then gives (value, 0, 0, 0).
  v.vector = {value, 0, 0, 0};
  v.set = true;
}
float Material::GetFloat(const std::string& name) const {
  const Value* v = Find(name);
  // An entry that exists but was never set still yields the shader's default, since Layout creates
  // entries for declared properties without filling them in.
  return v && v->set ? v->vector.x : DefaultOf(m_shader.Get(), name).x;
}
void Material::SetColor(const std::string& name, const Color& c) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Color);
  v.vector = {c.r, c.g, c.b, c.a};
  v.set = true;
}
Color Material::GetColor(const std::string& name) const {
  const Value* v = Find(name);
  Vector4 c = v && v->set ? v->vector : DefaultOf(m_shader.Get(), name);
  return {c.x, c.y, c.z, c.w};
}
void Material::SetVector(const std::string& name, const Vector4& value) {
  Value& v = FindOrAdd(name, ShaderPropertyType::Vector);
  v.vector = value;
  v.set = true;
}
Vector4 Material::GetVector(const std::string& name) const {
  const Value* v = Find(name);
  return v && v->set ? v->vector : DefaultOf(m_shader.Get(), name);
}

void Material::EnableKeyword(const std::string& keyword) {
  // Keeps each keyword in the list once, however often it is enabled.
  if (!IsKeywordEnabled(keyword)) m_keywords.push_back(keyword);
}
void Material::DisableKeyword(const std::string& keyword) { std::erase(m_keywords, keyword); }
bool Material::IsKeywordEnabled(const std::string& keyword) const {
  return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

}  // namespace Engine
