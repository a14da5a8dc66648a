/*
 * Supplies the outline materials by name, preferring the engine's built-in resources and otherwise
 * building each one on first request.
 */
#include "utilities/outline_materials.h"

#include <memory>

#include "engine/render/builtin_resources.h"
#include "engine/render/material.h"
#include "utilities/detail/outline_shader.h"

using namespace Engine;

void OutlineMaterials::RegisterShaders() {
  if (!Shader::Find(kOutlineShader))
    Shader::Register(std::make_unique<Marrowfen::Utilities::detail::OutlineShader>(kOutlineShader, false));
  if (!Shader::Find(kSoftMaskShader))
    Shader::Register(std::make_unique<Marrowfen::Utilities::detail::OutlineShader>(kSoftMaskShader, true));
}

Material* OutlineMaterials::Find(const std::string& name) {
  if (Material* builtin = BuiltinResources::GetMaterial(name)) return builtin;
  static std::unique_ptr<Material> outline, softMask;
  // Unknown names leave before any shader is registered.
  if (name != kOutlineMaterial && name != kSoftMaskMaterial) return nullptr;
  RegisterShaders();
  auto& slot = name == kOutlineMaterial ? outline : softMask;
  if (!slot) {
    slot = std::make_unique<Material>(Shader::Find(name == kOutlineMaterial ? kOutlineShader : kSoftMaskShader));
    slot->SetName(name);
  }
  // The static slot keeps ownership, and later calls return the same object, so a change made
  // through this pointer is seen by everyone using it.
  return slot.get();
}
