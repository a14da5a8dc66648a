#pragma once
// AssetReference<T>: a setting that names an engine object (material,
// texture) by its asset address. Brush files store the address; a resolver
// installed by whoever owns those assets fills `value` after loading. Until
// then (or when the address is empty) the reference reads as none.
#include <string>

#include "engine/core/object.h"

namespace Engine {
class Material;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting::Tools {

class AssetReferenceBase {
 public:
  virtual ~AssetReferenceBase() = default;
  // "Material" or "Texture2D": which kind of object the address names.
  virtual const char* Kind() const = 0;
  std::string address;  // empty = no reference
};

template <class T>
class AssetReference : public AssetReferenceBase {
 public:
  const char* Kind() const override { return KindName(); }
  static const char* KindName();
  T* Get() const { return value.Get(); }
  Engine::Ref<T> value;
};

template <>
inline const char* AssetReference<Engine::Material>::KindName() { return "Material"; }
template <>
inline const char* AssetReference<Engine::Texture2D>::KindName() { return "Texture2D"; }

}  // namespace FernHall::Games::Painting::Tools
