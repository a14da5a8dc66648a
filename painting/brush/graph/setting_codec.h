#pragma once
// How each kind of node setting is written to and read from brush JSON. One
// codec per setting type; Read returns false when the JSON value has the
// wrong type, leaving the setting untouched.
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <utility>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "painting/brush/asset_reference.h"
#include "painting/brush/painting_brush_properties.h"
#include "painting/brush/painting_point.h"

namespace FernHall::Games::Painting::Tools {

// Enums written by member name. Specialise with a name table; flag enums
// (several members at once) set `flags` and are written as integers.
// A float as the shortest decimal that reads back to the same float, so a
// written 0.1f is 0.1 in the file and compares equal to an authored 0.1.
nlohmann::json FloatJson(float v);

template <class E>
struct EnumInfo;

template <class E, std::size_t N>
struct EnumTable {
  const char* typeName;
  std::pair<const char*, E> members[N];
};

template <class V, class = void>
struct SettingCodec;

template <>
struct SettingCodec<bool> {
  static std::string Type() { return "bool"; }
  static nlohmann::json Write(bool v) { return v; }
  static bool Read(const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
};

template <>
struct SettingCodec<float> {
  static std::string Type() { return "float"; }
  static nlohmann::json Write(float v) { return FloatJson(v); }
  static bool Read(const nlohmann::json& j, float& v) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
  }
};

template <>
struct SettingCodec<Engine::Vector2> {
  static std::string Type() { return "Vector2"; }
  static nlohmann::json Write(Engine::Vector2 v) { return nlohmann::json::array({FloatJson(v.x), FloatJson(v.y)}); }
  static bool Read(const nlohmann::json& j, Engine::Vector2& v);
};

template <>
struct SettingCodec<Engine::Rect> {
  static std::string Type() { return "Rect"; }
  static nlohmann::json Write(const Engine::Rect& r) {
    return nlohmann::json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)});
  }
  static bool Read(const nlohmann::json& j, Engine::Rect& r);
};

template <class E>
struct SettingCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Type() {
    return std::string(EnumInfo<E>::flags ? "flags:" : "enum:") + EnumInfo<E>::table.typeName;
  }
  static nlohmann::json Write(E v) {
    if constexpr (EnumInfo<E>::flags) {
      return static_cast<int>(v);
    } else {
      for (auto& [name, value] : EnumInfo<E>::table.members)
        if (value == v) return name;
      return static_cast<int>(v);
    }
  }
  static bool Read(const nlohmann::json& j, E& v) {
    if constexpr (EnumInfo<E>::flags) {
      if (!j.is_number_integer()) return false;
      v = static_cast<E>(j.get<int>());
      return true;
    } else {
      if (!j.is_string()) return false;
      for (auto& [name, value] : EnumInfo<E>::table.members)
        if (j.get<std::string>() == name) {
          v = value;
          return true;
        }
      return false;
    }
  }
};

template <>
struct SettingCodec<PaintingSpacingProperty> {
  static std::string Type() { return "PaintingSpacingProperty"; }
  static nlohmann::json Write(const PaintingSpacingProperty& p);
  static bool Read(const nlohmann::json& j, PaintingSpacingProperty& p);
};

// Authored colours keep alpha and RGB; HSV is recomputed on loading so the
// hue and value filters start from the colour actually stored.
template <>
struct SettingCodec<PaintingPointColor> {
  static std::string Type() { return "PaintingPointColor"; }
  static nlohmann::json Write(const PaintingPointColor& c);
  static bool Read(const nlohmann::json& j, PaintingPointColor& c);
};

template <class T>
struct SettingCodec<AssetReference<T>> {
  static std::string Type() { return AssetReference<T>::KindName(); }
  static nlohmann::json Write(const AssetReference<T>& r) {
    return r.address.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.address);
  }
  static bool Read(const nlohmann::json& j, AssetReference<T>& r) {
    if (j.is_null()) {
      r.address.clear();
      return true;
    }
    if (!j.is_string()) return false;
    r.address = j.get<std::string>();
    return true;
  }
};

// Reads a JSON object whose keys are exactly `names`, each a number.
bool ReadNumberRecord(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields);

template <>
struct EnumInfo<PaintingPointType> {
  static constexpr bool flags = true;
  static constexpr EnumTable<PaintingPointType, 2> table{
      "PaintingPointType",
      {{"BasePoint", PaintingPointType::BasePoint}, {"InterpolatedPoint", PaintingPointType::InterpolatedPoint}}};
};

template <>
struct EnumInfo<PaintingPointStatus> {
  static constexpr bool flags = false;
  static constexpr EnumTable<PaintingPointStatus, 6> table{
      "PaintingPointStatus",
      {{"NotSet", PaintingPointStatus::NotSet},
       {"PositionSet", PaintingPointStatus::PositionSet},
       {"Temporary", PaintingPointStatus::Temporary},
       {"ReadyToApply", PaintingPointStatus::ReadyToApply},
       {"CopiedToCanvas", PaintingPointStatus::CopiedToCanvas},
       {"NotCopiedToCanvas", PaintingPointStatus::NotCopiedToCanvas}}};
};

template <>
struct EnumInfo<BrushPropertyType> {
  static constexpr bool flags = false;
  static constexpr EnumTable<BrushPropertyType, 2> table{
      "BrushPropertyType", {{"Fixed", BrushPropertyType::Fixed}, {"Adjustable", BrushPropertyType::Adjustable}}};
};

}  // namespace FernHall::Games::Painting::Tools
