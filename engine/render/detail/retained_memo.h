#pragma once
// The mesh draws of the last retained frame, kept by everything that decides
// their recorded shape: the mesh (its id and version), the sub-mesh, the
// matrix to clip space, the target's size, the shader, the scissor and the
// bindings' hashed values. A draw recorded again with all of them the same
// takes its resolved vertices, hashes and bounds from here instead of
// transforming and hashing every vertex and binding again (a still screen
// records the same draws frame after frame). Anything that differs, to the
// bit, is a miss: the draw is prepared and hashed afresh and replaces the
// kept one. Texture versions are not part of the key because they are not
// part of the hashes either: the recorder compares them itself, every frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/detail/rasterizer.h"
#include "engine/render/detail/retained_frame.h"

namespace Engine {
class Mesh;
class Shader;
}  // namespace Engine

namespace Engine::detail {

struct MeshDrawKey {
  int64_t mesh = 0;
  uint64_t version = 0;
  int subMesh = 0;
  Matrix4x4 objectToClip;
  int width = 0, height = 0;
  const Shader* shader = nullptr;
  bool scissored = false;
  Scissor scissor{0, 0, 0, 0};
  MeshDrawKey(const Mesh& m, int sub, const Matrix4x4& toClip, int w, int h, const Shader& s, const Scissor* sc);
};

class RetainedMemo {
 public:
  struct Kept {
    std::vector<RasterVertex> vertices;  // as recorded: on the 1/256-pixel grid
    std::vector<uint8_t> counts;
    uint64_t shapeHash = 0, hash = 0;
    RectInt bounds;
  };
  // The draw kept for exactly this key and these bindings, or nullptr.
  const Kept* Find(const MeshDrawKey& key, const ShaderBindings& bindings);
  // Keeps `item` of `f`, just recorded for key and bindings.
  void Keep(const MeshDrawKey& key, const ShaderBindings& bindings, const Frame& f, const Item& item);
  // A frame begins: draws not recorded in the last one are forgotten.
  void BeginFrame();
  void Clear();

 private:
  struct Entry {
    MeshDrawKey key;
    ShaderBindings bindings;
    int64_t sourceIds[ShaderBindings::kMax] = {};  // the bound textures' ids (the hash has them, not their pointers)
    Kept kept;
    uint64_t frame = 0;
  };
  std::unordered_map<uint64_t, Entry> m_entries;  // by a hash of the key
  uint64_t m_frame = 0;
};

}  // namespace Engine::detail
