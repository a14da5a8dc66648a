#include "painting/brush/material/painting_material_cache.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "painting/brush/painting_brush_context.h"

namespace FernHall::Games::Painting::Utils {

using Tools::PaintingBrushContext;

int32_t PaintingMaterialCache::Key(const Engine::Object* material, const Engine::Object* texture) {
  // Unsigned arithmetic: the key wraps like a 32-bit integer instead of overflowing.
  const uint32_t m = material ? uint32_t(material->InstanceId()) : 0u;
  const uint32_t t = texture ? uint32_t(texture->InstanceId()) : 0u;
  return int32_t(31u * m + (texture ? 17u * t : 0u));
}

Engine::Material* PaintingMaterialCache::GetMaterial(PaintingBrushContext& c, Engine::Material* material) {
  return GetCachedMaterial(c, material, nullptr);
}

Engine::Material* PaintingMaterialCache::GetMaterial(PaintingBrushContext& c, Engine::Material* material,
                                                     Engine::Texture* texture) {
  return GetCachedMaterial(c, material, texture);
}

Engine::Material* PaintingMaterialCache::GetMaterial(PaintingBrushContext& c, Engine::Material* normalMaterial,
                                                     Engine::Material* regionMaterial) {
  return GetCachedMaterial(c, regionMaterial ? regionMaterial : normalMaterial, nullptr);
}

int PaintingMaterialCache::Count() { return int(materialCache.size()); }

void PaintingMaterialCache::Clear() {
  materialCache.clear();
  materialAddOrder.clear();
  s_owned.clear();
}

Engine::Material* PaintingMaterialCache::Insert(int32_t key, Engine::Material* parent, Engine::Texture* texture) {
  static const bool resetHook = [] {
    Engine::App::AddResetHook("PaintingMaterialCache", &PaintingMaterialCache::Clear);
    return true;
  }();
  (void)resetHook;
  s_owned.push_back(std::make_unique<Engine::Material>(*parent));
  Engine::Material* copy = s_owned.back().get();
  // A replaced entry's key leaves the add order, so the order names each
  // live key once and eviction never drops the entry just made.
  if (materialCache.erase(key))
    materialAddOrder.erase(std::find(materialAddOrder.begin(), materialAddOrder.end(), key));
  materialCache[key] = Entry{copy, parent->InstanceId(), texture ? texture->InstanceId() : 0};
  materialAddOrder.push_back(key);
  if (int(materialCache.size()) > materialCacheSize) {
    materialCache.erase(materialAddOrder.front());
    materialAddOrder.pop_front();
  }
  return copy;
}

Engine::Material* PaintingMaterialCache::GetCachedMaterial(PaintingBrushContext& context,
                                                           Engine::Material* parentMaterial,
                                                           Engine::Texture* texture) {
  if (!parentMaterial) return nullptr;
  const int32_t key = Key(parentMaterial, texture);
  Engine::Material* material = nullptr;
  auto it = materialCache.find(key);
  // Keys of different pairs can coincide (the sum wraps and ids are small
  // numbers), so a hit must also be for the same pair; otherwise the entry
  // is replaced like a dead one instead of handing out another pair's copy.
  if (it != materialCache.end() && it->second.copy && it->second.parentId == parentMaterial->InstanceId() &&
      it->second.textureId == (texture ? texture->InstanceId() : 0))
    material = it->second.copy.Get();
  else
    material = Insert(key, parentMaterial, texture);

  if (texture && (context.IsFirstPointInLine || context.IsLastPointInLine)) {
    material->SetTexture("_RegionTex", texture);
    material->SetFloat("_OriginX", context.FirstPointUVPosition.x);
    material->SetFloat("_OriginY", context.FirstPointUVPosition.y);
  }
  const Engine::Vector2 offset = context.ClippingMaskOffset;
  if (offset.x * offset.x + offset.y * offset.y >= 1e-10f && material->HasProperty("_ClippingMask"))
    material->SetTextureOffset("_ClippingMask", offset);
  return material;
}

}  // namespace FernHall::Games::Painting::Utils
