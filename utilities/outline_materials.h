#pragma once
// The outline materials: "OutlineSpriteMaterial" (sprite or UI image with an
// optional outline around its opaque pixels and an optional grey-scale) and
// "SoftMaskGreyScaleMaterial" (the same, faded by a soft mask texture laid
// over the screen). Both understand the keywords "OUTLINE_ON" and
// "DESATURATION_ON" and the float "_OutlineThickness" (texels of the sprite).
// Their shaders are registered with the engine's shader registry on first
// use; the materials live for the process.
#include <string>

namespace Engine {
class Material;
}

class OutlineMaterials {
 public:
  static constexpr const char* kOutlineMaterial = "OutlineSpriteMaterial";
  static constexpr const char* kSoftMaskMaterial = "SoftMaskGreyScaleMaterial";
  static constexpr const char* kOutlineShader = "Marrowfen/OutlineSprite";
  static constexpr const char* kSoftMaskShader = "Marrowfen/SoftMaskGreyScale";

  // The material of that name from the engine's built-in resources, else
  // one of the two above; none for any other name.
  static Engine::Material* Find(const std::string& name);
  // Registers the two shaders (also done by Find).
  static void RegisterShaders();
};
