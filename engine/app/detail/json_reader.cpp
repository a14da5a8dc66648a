/*
 * Turns JSON text into a tree of JsonValue by recursive descent. Value picks the parser from the
 * first character, and Array and Object call back into it one level deeper. The parsers share one
 * cursor that carries its line and column along, so values and errors can name their place. A
 * parser that fails fills the error and returns false, and its callers pass that up without
 * parsing further.
 */
#include "engine/app/detail/json_reader.h"

#include <cstdlib>

namespace Engine::detail {

const JsonValue* JsonValue::Find(const std::string& key) const {
  // Duplicate names are all kept, so the first in file order is the one found. The pointer leads
  // into this value's own members and lasts only while they stay unchanged.
  for (auto& [k, v] : members)
    if (k == key) return &v;
  return nullptr;
}

const char* JsonValue::TypeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
  }
  return "?";
}

namespace {
class Reader {
 public:
  Reader(const std::string& text, JsonError& error) : m_text(text), m_error(error) {}

  std::optional<JsonValue> Document() {
    JsonValue v;
    if (!Value(v, 0)) return std::nullopt;
    Skip();
    if (m_pos < m_text.size()) return Fail("unexpected text after the end of the document");
    return v;
  }

 private:
  static constexpr int kMaxDepth = 64;  // deeper nesting is no script, and would blow the stack

  // Returning nullopt lets Document fail in a single return statement; FailB does the same for the
  // parsers that return bool.
  std::nullopt_t Fail(std::string message) {
    m_error = {m_line, m_column, std::move(message)};
    m_failed = true;
    return std::nullopt;
  }
  bool FailB(std::string message) {
    Fail(std::move(message));
    return false;
  }
  // The end reads as '\0', which matches no JSON character, so callers can compare without a
  // bounds check. A NUL inside the text looks the same, so where the end matters m_pos is compared
  // too.
  char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
  void Advance() {
    if (m_text[m_pos] == '\n') {
      ++m_line;
      m_column = 1;
    } else {
      ++m_column;
    }
    ++m_pos;
  }
  void Skip() {
    while (m_pos < m_text.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) Advance();
  }
  bool Literal(const char* word) {
    for (const char* c = word; *c; ++c) {
      if (Peek() != *c) return FailB(std::string("invalid literal, expected '") + word + "'");
      Advance();
    }
    return true;
  }

  bool Value(JsonValue& v, int depth) {
    Skip();
    // The document's own value has depth 0, so 65 arrays inside one another still pass, and a
    // value in the innermost fails at depth 65.
    if (depth > kMaxDepth) return FailB("nesting too deep");
    // Taken after the blanks are skipped, so the position is that of the value's first character.
    v.line = m_line;
    v.column = m_column;
    char c = Peek();
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.type = JsonValue::Type::String;
      return String(v.string);
    }
    if (c == 't' || c == 'f') {
      v.type = JsonValue::Type::Bool;
      v.boolean = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // The type is left at its default, Null, so v has to come in fresh.
    if (c == 'n') return Literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
    if (m_pos >= m_text.size()) return FailB("unexpected end of the document");
    return FailB(std::string("unexpected character '") + c + "'");
  }

  bool Number(JsonValue& v) {
    size_t start = m_pos;
    if (Peek() == '-') Advance();
    auto digits = [&] {
      size_t n = 0;
      while (Peek() >= '0' && Peek() <= '9') Advance(), ++n;
      return n;
    };
    if (digits() == 0) return FailB("invalid number");
    if (Peek() == '.') {
      Advance();
      if (digits() == 0) return FailB("invalid number");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      Advance();
      if (Peek() == '+' || Peek() == '-') Advance();
      if (digits() == 0) return FailB("invalid number");
    }
    v.type = JsonValue::Type::Number;
    // The copy ends where the checked digits end, as strtod alone could take more: from 0x10 it
    // would read 16, while here it gets 0 and the x is left for the caller to refuse.
    v.number = std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
    return true;
  }

  bool String(std::string& out) {
    Advance();  // opening quote
    while (true) {
      if (m_pos >= m_text.size()) return FailB("unterminated string");
      char c = Peek();
      if (c == '"') {
        Advance();
        return true;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be refused here.
      if (static_cast<unsigned char>(c) < 0x20) return FailB("control character in string");
      if (c == '\\') {
        Advance();
        char e = Peek();
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            unsigned code = 0;
            // Each round steps first, so the loop ends on the fourth digit, and the Advance after
            // the switch passes it just as it passes a one-letter escape.
            for (int i = 0; i < 4; ++i) {
              Advance();
              char h = Peek();
              int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                      : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
              if (d < 0) return FailB("invalid \\u escape");
              code = code * 16 + static_cast<unsigned>(d);
            }
            // UTF-8 of the basic plane; scripts name objects, not emoji.
            if (code < 0x80) {
              out += static_cast<char>(code);
            } else if (code < 0x800) {
              out += static_cast<char>(0xC0 | (code >> 6));
              out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
              out += static_cast<char>(0xE0 | (code >> 12));
              out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
              out += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
          }
          default: return FailB("invalid escape in string");
        }
        Advance();
        continue;
      }
      out += c;
      Advance();
    }
  }

  bool Array(JsonValue& v, int depth) {
    v.type = JsonValue::Type::Array;
    Advance();
    Skip();
    if (Peek() == ']') {
      Advance();
      return true;
    }
    while (true) {
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      Skip();
      if (Peek() == ',') {
        Advance();
        // After a comma Value must find another item, so [1,] fails at the bracket.
        continue;
      }
      if (Peek() == ']') {
        Advance();
        return true;
      }
      return FailB("expected ',' or ']' in array");
    }
  }

  bool Object(JsonValue& v, int depth) {
    v.type = JsonValue::Type::Object;
    Advance();
    Skip();
    if (Peek() == '}') {
      Advance();
      return true;
    }
    while (true) {
      Skip();
      if (Peek() != '"') return FailB("expected a quoted member name");
      std::string key;
      if (!String(key)) return false;
      Skip();
      if (Peek() != ':') return FailB("expected ':' after member name");
      Advance();
      JsonValue item;
      if (!Value(item, depth + 1)) return false;
      v.members.push_back({std::move(key), std::move(item)});
      Skip();
      if (Peek() == ',') {
        Advance();
        continue;
      }
      if (Peek() == '}') {
        Advance();
        return true;
      }
      return FailB("expected ',' or '}' in object");
    }
  }

  const std::string& m_text;
  JsonError& m_error;
  size_t m_pos = 0;
  int m_line = 1, m_column = 1;
  bool m_failed = false;
};
}  // namespace

std::optional<JsonValue> ParseJson(const std::string& text, JsonError& error) {
  return Reader(text, error).Document();
}

}  // namespace Engine::detail
