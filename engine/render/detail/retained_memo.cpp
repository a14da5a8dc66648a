/*
 * Remembers the resolved shape of mesh draws between frames, so an unchanged draw can skip
 * transforming and hashing. A lookup goes through a 64-bit hash of the key, then compares the full
 * key and the bindings, so a hash collision ends in a miss and not in a wrong shape. Find and Keep
 * stamp the entry they touch with the current frame number, and BeginFrame drops entries by that
 * stamp.
 */
#include "engine/render/detail/retained_memo.h"

#include <cstring>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine::detail {

namespace {

// Padding bytes could differ between equal values, so memcmp needs types made of floats alone.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float) &&
                  sizeof(Color) == 4 * sizeof(float) && sizeof(Vector4) == 4 * sizeof(float),
              "compared bit for bit as arrays of floats");

// Floats are compared by their bits, as the hashes see them (0 and -0 differ).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

uint64_t KeyHash(const MeshDrawKey& k) {
  Hasher h;
  h.Word(uint64_t(k.mesh));
  h.Word(k.version);
  // The casts to uint32_t stop a negative low half from sign-extending over the high one. Sub-mesh
  // 2 with a scissor gives 0x0000000200000001.
  h.Word(uint64_t(uint32_t(k.subMesh)) << 32 | uint32_t(k.scissored));
  for (const auto& column : k.objectToClip.m)
    for (float f : column) h.Float(f);
  h.Word(uint64_t(uint32_t(k.width)) << 32 | uint32_t(k.height));
  h.Word(reinterpret_cast<uintptr_t>(k.shader));
  h.Word(uint64_t(uint32_t(k.scissor.x0)) << 32 | uint32_t(k.scissor.y0));
  h.Word(uint64_t(uint32_t(k.scissor.x1)) << 32 | uint32_t(k.scissor.y1));
  return h.h;
}

bool SameKey(const MeshDrawKey& a, const MeshDrawKey& b) {
  return a.mesh == b.mesh && a.version == b.version && a.subMesh == b.subMesh &&
         SameBits(a.objectToClip, b.objectToClip) && a.width == b.width && a.height == b.height &&
         a.shader == b.shader && a.scissored == b.scissored && a.scissor.x0 == b.scissor.x0 &&
         a.scissor.y0 == b.scissor.y0 && a.scissor.x1 == b.scissor.x1 && a.scissor.y1 == b.scissor.y1;
}

int64_t SourceId(const BoundTexture& t) { return t.source ? t.source->InstanceId() : 0; }

// Whether the bindings agree on every value the recorder hashes (Hasher::Texture
// and the floats, colours, vectors and keywords); `keptIds` are the source ids
// of `kept`, whose textures may be gone.
bool SameHashedBindings(const ShaderBindings& kept, const int64_t* keptIds, const ShaderBindings& now) {
  if (kept.keywords != now.keywords || !SameBits(kept.floats, now.floats) || !SameBits(kept.colors, now.colors) ||
      !SameBits(kept.vectors, now.vectors))
    return false;
  for (int k = 0; k < ShaderBindings::kMax; ++k) {
    const BoundTexture &a = kept.textures[k], &b = now.textures[k];
    // The source's id is compared besides the pixel pointer, since a new texture can be allocated
    // at a freed one's address.
    if (a.pixels != b.pixels || a.width != b.width || a.height != b.height || a.filter != b.filter ||
        a.wrap != b.wrap || a.assigned != b.assigned || a.uniform != b.uniform || !SameBits(a.scale, b.scale) ||
        !SameBits(a.offset, b.offset) || !(a.uniformColor == b.uniformColor) || keptIds[k] != SourceId(b))
      return false;
  }
  return true;
}

}  // namespace

MeshDrawKey::MeshDrawKey(const Mesh& m, int sub, const Matrix4x4& toClip, int w, int h, const Shader& s,
                         const Scissor* sc)
    : mesh(m.InstanceId()),
      version(m.Version()),
      subMesh(sub),
      objectToClip(toClip),
      width(w),
      height(h),
      shader(&s),
      scissored(sc != nullptr),
      scissor(sc ? *sc : Scissor{0, 0, 0, 0}) {}

// The result points into the entry: a later Keep under the same hash overwrites it, and BeginFrame
// or Clear may free it.
const RetainedMemo::Kept* RetainedMemo::Find(const MeshDrawKey& key, const ShaderBindings& bindings) {
  auto it = m_entries.find(KeyHash(key));
  if (it == m_entries.end()) return nullptr;
  Entry& e = it->second;
  if (!SameKey(e.key, key) || !SameHashedBindings(e.bindings, e.sourceIds, bindings)) return nullptr;
  e.frame = m_frame;
  return &e.kept;
}

// Needs the item's final hashes and bounds, which are copied as they stand. Bindings are not
// hashed into the slot, so draws differing only in them share one entry and the last kept wins.
void RetainedMemo::Keep(const MeshDrawKey& key, const ShaderBindings& bindings, const Frame& f, const Item& item) {
  const uint64_t hash = KeyHash(key);
  auto it = m_entries.find(hash);
  // MeshDrawKey has no default constructor, which rules out operator[] here.
  if (it == m_entries.end()) it = m_entries.emplace(hash, Entry{key, {}, {}, {}, 0}).first;
  Entry& e = it->second;
  e.key = key;
  e.bindings = bindings;
  for (int k = 0; k < ShaderBindings::kMax; ++k) e.sourceIds[k] = SourceId(bindings.textures[k]);
  const RasterVertex* v = f.Vertices(item);
  e.kept.vertices.assign(v, v + item.vertexCount);
  const uint8_t* c = f.polygons.counts.data() + item.firstPolygon;
  e.kept.counts.assign(c, c + item.polygonCount);
  e.kept.shapeHash = item.shapeHash;
  e.kept.hash = item.hash;
  e.kept.bounds = item.bounds;
  e.frame = m_frame;
}

void RetainedMemo::BeginFrame() {
  // Must run before the increment: at frame 7, entries stamped 7 stay and those stamped 6 go;
  // incrementing first would erase them all.
  std::erase_if(m_entries, [this](const auto& kv) { return kv.second.frame != m_frame; });
  ++m_frame;
}

void RetainedMemo::Clear() { m_entries.clear(); }

}  // namespace Engine::detail
