#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// A gettext catalogue (.mo) read whole into memory. The browser build's C
// library cannot map one from its file system, so there the messages are
// looked up here instead of through gettext.
class MessageCatalogue {
 public:
  // Reads `path` in place of what was read before; false, with one log line
  // naming the file, when it cannot be read or is not a catalogue.
  bool Load(const std::string& path);
  void Clear() { messages_.clear(); }
  // The translation of `key` ("context\4message" for a message with a
  // context), or nullptr when there is none.
  const char* Find(const std::string& key) const;

 private:
  std::unordered_map<std::string, std::string> messages_;
};

}  // namespace Engine
