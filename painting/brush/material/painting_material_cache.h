#pragma once
// PaintingMaterialCache: process-wide cache of brush material copies, one
// per (parent material, texture) pair, at most five kept (first in, first
// out). Copies are owned here for the life of the process: an evicted copy
// leaves the lookup but stays alive, since points of open lines may still
// draw with it. Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {
class PaintingBrushContext;
}

namespace FernHall::Games::Painting::Utils {

class PaintingMaterialCache {
 public:
  static constexpr int materialCacheSize = 5;

  // Copy of `material` with no texture bound by the cache.
  static Engine::Material* GetMaterial(Tools::PaintingBrushContext& brushLineContext, Engine::Material* material);
  // Copy for the pair; the texture goes to "_RegionTex" on a line's first
  // and last pass, with the line's first point as "_OriginX"/"_OriginY".
  static Engine::Material* GetMaterial(Tools::PaintingBrushContext& brushLineContext, Engine::Material* material,
                                       Engine::Texture* texture);
  // Copy of `regionMaterial`, or of `normalMaterial` when it is absent.
  static Engine::Material* GetMaterial(Tools::PaintingBrushContext& brushLineContext, Engine::Material* normalMaterial,
                                       Engine::Material* regionMaterial);

  // 31 x material id + 17 x texture id (0 without one), wrapping in 32 bits.
  static int32_t Key(const Engine::Object* material, const Engine::Object* texture);
  // Entries currently looked up (not counting evicted copies still alive).
  static int Count();
  static const std::deque<int32_t>& AddOrder() { return materialAddOrder; }
  // Drops and destroys every copy, evicted ones too (engine resets, scene
  // teardown once no line draws any more).
  static void Clear();

 private:
  struct Entry {
    Engine::Ref<Engine::Material> copy;
    int64_t parentId = 0, textureId = 0;  // the pair the copy was made for
  };
  static Engine::Material* GetCachedMaterial(Tools::PaintingBrushContext& context, Engine::Material* parentMaterial,
                                             Engine::Texture* texture);
  static Engine::Material* Insert(int32_t key, Engine::Material* parent, Engine::Texture* texture);

  static inline std::map<int32_t, Entry> materialCache;
  static inline std::deque<int32_t> materialAddOrder;
  static inline std::vector<std::unique_ptr<Engine::Material>> s_owned;
};

}  // namespace FernHall::Games::Painting::Utils
