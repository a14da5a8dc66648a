#pragma once
// Material: a shader plus property values (textures with scale and offset,
// floats, colours, vectors) and keywords. Copying a material copies its values
// and gives the copy a new instance id. Values may be set for names the shader
// does not declare; they are kept but HasProperty reports only declared ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/shader.h"

namespace Engine {

class Material : public Object {
 public:
  explicit Material(Shader* shader);
  // A copy of `source`'s shader, values and keywords with a new instance id.
  explicit Material(const Material& source);
  static std::unique_ptr<Material> Copy(const Material& source) { return std::make_unique<Material>(source); }

  Shader* GetShader() const { return m_shader.Get(); }
  void SetShader(Shader* shader);

  bool HasProperty(const std::string& name) const;

  void SetTexture(const std::string& name, Texture* texture);
  Texture* GetTexture(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vector2 scale);
  Vector2 GetTextureScale(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vector2 offset);
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value) { SetFloat(name, float(value)); }
  void SetColor(const std::string& name, const Color& value);
  Color GetColor(const std::string& name) const;
  void SetVector(const std::string& name, const Vector4& value);
  Vector4 GetVector(const std::string& name) const;

  // "_MainTex" and "_Color" shorthands.
  Texture* MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
  Color GetMainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;
  const std::vector<std::string>& ShaderKeywords() const { return m_keywords; }

  struct Value {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Ref<Texture> texture;
    Vector2 scale{1, 1}, offset{0, 0};
    Vector4 vector;  // colours as (r, g, b, a); floats in x
    bool set = false;  // false: the shader's default applies
  };
  // Values aligned with the shader's declared properties first, then extras.
  const std::vector<Value>& Values() const { return m_values; }

 private:
  Value* Find(const std::string& name);
  const Value* Find(const std::string& name) const;
  Value& FindOrAdd(const std::string& name, ShaderPropertyType type);
  void Layout();

  Ref<Shader> m_shader;
  std::vector<Value> m_values;
  std::vector<std::string> m_keywords;
};

}  // namespace Engine
