/*
 * Converts the compound brush settings to and from JSON, with floats written through FloatJson.
 * The readers check the shape of the whole value before they assign anything, which is how a
 * refused value leaves its target as it was. Vectors and rectangles share one array check, and
 * colours go through the record reader for named floats.
 */
#include "painting/brush/graph/setting_codec.h"

#include <cstdlib>

#include "engine/core/float_text.h"

namespace FernHall::Games::Painting::Tools {

// JSON numbers are held as doubles, so widening 0.1f directly would give 0.10000000149011612;
// parsing its short text gives the double 0.1.
nlohmann::json FloatJson(float v) { return std::strtod(Engine::ShortestFloatText(v).c_str(), nullptr); }

namespace {
bool NumberArray(const nlohmann::json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  return true;
}
}  // namespace

bool SettingCodec<Engine::Vector2>::Read(const nlohmann::json& j, Engine::Vector2& v) {
  if (!NumberArray(j, 2)) return false;
  v = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

bool SettingCodec<Engine::Rect>::Read(const nlohmann::json& j, Engine::Rect& r) {
  if (!NumberArray(j, 4)) return false;
  r = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  return true;
}

bool ReadNumberRecord(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields) {
  // Equal sizes plus every name found below rule out extra keys, provided the names in `fields`
  // are distinct.
  if (!j.is_object() || j.size() != fields.size()) return false;
  for (auto& [name, out] : fields) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number()) return false;
  }
  // Indexing a const JSON object needs the key to exist, which the first loop has established.
  for (auto& [name, out] : fields) *out = j[name].get<float>();
  return true;
}

nlohmann::json SettingCodec<PaintingSpacingProperty>::Write(const PaintingSpacingProperty& p) {
  return {{"PropertyType", SettingCodec<BrushPropertyType>::Write(p.PropertyType)}, {"Value", FloatJson(p.Value)}};
}

bool SettingCodec<PaintingSpacingProperty>::Read(const nlohmann::json& j, PaintingSpacingProperty& p) {
  if (!j.is_object() || j.size() != 2 || !j.contains("PropertyType") || !j.contains("Value")) return false;
  // Held in a local so that a valid PropertyType beside a non-numeric Value does not half-change
  // `p`.
  BrushPropertyType type;
  if (!SettingCodec<BrushPropertyType>::Read(j["PropertyType"], type) || !j["Value"].is_number()) return false;
  p.PropertyType = type;
  p.Value = j["Value"].get<float>();
  return true;
}

nlohmann::json SettingCodec<PaintingPointColor>::Write(const PaintingPointColor& c) {
  return {{"_alpha", FloatJson(c.Alpha())}, {"_r", FloatJson(c.R())}, {"_g", FloatJson(c.G())}, {"_b", FloatJson(c.B())}};
}

bool SettingCodec<PaintingPointColor>::Read(const nlohmann::json& j, PaintingPointColor& c) {
  float a = 0, r = 0, g = 0, b = 0;
  if (!ReadNumberRecord(j, {{"_alpha", &a}, {"_r", &r}, {"_g", &g}, {"_b", &b}})) return false;
  c.SetStoredRGBA(r, g, b, a);
  // Must follow the RGB store, since HSV is derived from it.
  c.ForceUpdateHSVBaseOnRGB();
  return true;
}

}  // namespace FernHall::Games::Painting::Tools
