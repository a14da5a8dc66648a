#pragma once
// Built-in resources by name, owned by the engine for the process lifetime:
// textures "white", "black", "clear", "gray" (4 x 4); mesh "Quad" (1 x 1,
// centred, the six-vertex stamp layout); materials "Sprites-Default"
// ("Sprites/Default"), "Default-UI" ("UI/Default"), "Unlit-Texture",
// "Unlit-Transparent". Unknown names return nullptr.
#include <string>

namespace Engine {

class Material;
class Mesh;
class Texture2D;

class BuiltinResources {
 public:
  static Texture2D* GetTexture(const std::string& name);
  static Mesh* GetMesh(const std::string& name);
  static Material* GetMaterial(const std::string& name);
};

}  // namespace Engine
