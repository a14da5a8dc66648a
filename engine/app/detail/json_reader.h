#pragma once
// A small JSON reader that remembers where each value starts (line and
// column, both from 1), so script errors can point at the offending text.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::detail {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<JsonValue> items;                           // Array
  std::vector<JsonMember> members;                        // Object, in file order
  int line = 1, column = 1;

  bool Is(Type t) const { return type == t; }
  const JsonValue* Find(const std::string& key) const;
  static const char* TypeName(Type t);
};

// A member of an object. Not a std::pair: a pair may not hold the still
// incomplete JsonValue inside JsonValue's own definition (clang refuses it).
struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonError {
  int line = 1, column = 1;
  std::string message;
};

// Parses a whole document; on failure returns none and fills `error`.
std::optional<JsonValue> ParseJson(const std::string& text, JsonError& error);

}  // namespace Engine::detail
