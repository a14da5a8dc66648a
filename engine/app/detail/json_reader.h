#pragma once
// A small JSON reader that remembers where each value starts (line and
// column, both from 1), so script errors can point at the offending text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::detail {

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> items;                           // Array
  std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order
  int line = 1, column = 1;

  bool Is(Type t) const { return type == t; }
  const JsonValue* Find(const std::string& key) const;
  static const char* TypeName(Type t);
};

struct JsonError {
  int line = 1, column = 1;
  std::string message;
};

// Parses a whole document; on failure returns none and fills `error`.
std::optional<JsonValue> ParseJson(const std::string& text, JsonError& error);

}  // namespace Engine::detail
