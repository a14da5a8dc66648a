#pragma once
// Extensions::JsonHelper: reads and writes a JSON array through a one-field
// wrapper record, whose JSON form is an object with the single member
// "Items". Element types convert through nlohmann-json (to_json/from_json).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_tag.h"
#include "utilities/extensions.h"

namespace Fernhall {

class Extensions::JsonHelper {
  static constexpr Engine::LogTag kJsonHelperLog{"JsonHelper"};

 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;

    friend void to_json(nlohmann::json& j, const Wrapper& w) { j = nlohmann::json{{"Items", w.Items}}; }
    friend void from_json(const nlohmann::json& j, Wrapper& w) { j.at("Items").get_to(w.Items); }
  };

  // The wrapped array of `json`; none, with a log line, when the text is not
  // such an object or an element does not convert.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    try {
      return nlohmann::json::parse(json).get<Wrapper<T>>().Items;
    } catch (const nlohmann::json::exception& e) {
      kJsonHelperLog.Error(std::string("FromJson: ") + e.what());
      return std::nullopt;
    }
  }

  // Compact JSON text of an object whose member "Items" holds `array`.
  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    return nlohmann::json(Wrapper<T>{array}).dump();
  }
};

}  // namespace Fernhall
