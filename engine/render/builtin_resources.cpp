/*
 * Builds a fixed set of textures, meshes and materials on the first lookup and hands them out by
 * name. Each getter goes through Get(), which creates the one Builtins object, and then searches
 * the matching map. The maps own the objects, so callers receive borrowed pointers and must not
 * delete them.
 */
#include "engine/render/builtin_resources.h"

#include <map>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"

namespace Engine {

namespace {

struct Builtins {
  std::map<std::string, std::unique_ptr<Texture2D>> textures;
  std::map<std::string, std::unique_ptr<Mesh>> meshes;
  std::map<std::string, std::unique_ptr<Material>> materials;

  Builtins() {
    auto texture = [&](const char* name, Color32 c) {
      auto t = std::make_unique<Texture2D>(4, 4);
      t->SetName(name);
      t->Fill(c);
      textures[name] = std::move(t);
    };
    texture("white", {255, 255, 255, 255});
    texture("black", {0, 0, 0, 255});
    texture("clear", {0, 0, 0, 0});
    texture("gray", {128, 128, 128, 255});

    // The six-vertex stamp quad: triangles (0, 1, 2) and (3, 5, 4).
    auto quad = std::make_unique<Mesh>();
    quad->SetName("Quad");
    const Vector3 v[6] = {{-.5f, -.5f, 0}, {-.5f, .5f, 0}, {.5f, -.5f, 0}, {.5f, -.5f, 0}, {.5f, .5f, 0}, {-.5f, .5f, 0}};
    // Each coordinate is the vertex position plus 0.5, so (-.5, .5) maps to (0, 1).
    const Vector2 uv[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color c[6] = {Color::white(), Color::white(), Color::white(), Color::white(), Color::white(), Color::white()};
    // The second triangle runs 3, 5, 4 so that it winds clockwise in x/y like the first; 3, 4, 5
    // would face the other way.
    const int tris[6] = {0, 1, 2, 3, 5, 4};
    quad->SetVertices(v);
    quad->SetUVs(0, uv);
    quad->SetColors(c);
    quad->SetTriangles(tris);
    meshes["Quad"] = std::move(quad);

    auto material = [&](const char* name, const char* shader) {
      // The shader is looked up during construction, so even a first GetTexture() call resolves
      // all the shaders named below.
      auto m = std::make_unique<Material>(Shader::Find(shader));
      m->SetName(name);
      materials[name] = std::move(m);
    };
    material("Sprites-Default", "Sprites/Default");
    material("Default-UI", "UI/Default");
    material("Unlit-Texture", "Unlit/Texture");
    material("Unlit-Transparent", "Unlit/Transparent");
  }
};

Builtins& Get() {
  static Builtins* b = new Builtins();  // process lifetime, never destroyed
  return *b;
}

template <class T>
T* Lookup(const std::map<std::string, std::unique_ptr<T>>& map, const std::string& name) {
  // Matching is exact and case-sensitive: "Quad" is found, "quad" gives null.
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

Texture2D* BuiltinResources::GetTexture(const std::string& name) { return Lookup(Get().textures, name); }
Mesh* BuiltinResources::GetMesh(const std::string& name) { return Lookup(Get().meshes, name); }
Material* BuiltinResources::GetMaterial(const std::string& name) { return Lookup(Get().materials, name); }

}  // namespace Engine
