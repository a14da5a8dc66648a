#pragma once
// JsonFileUtility: JSON text from the built-in resources, and JSON files in
// the persistent data folder. Paths into the data folder must stay inside it:
// an absolute path or one with ".." is refused with a log line. Failures are
// logged; nothing throws.
#include <optional>
#include <string>
#include <string_view>

namespace Fernhall {

class JsonFileUtility {
 public:
  // Text of the resource at `resourcePath` (every ".json" removed from it);
  // none when missing. A missing or empty resource logs an error.
  static std::optional<std::string> LoadJsonFromResources(const std::string& resourcePath);
  // Text of the file at `path` below the data folder, its lines joined
  // without their line breaks; none when missing, unreadable or outside.
  static std::optional<std::string> LoadJsonFromExternalFile(const std::string& path);
  // Writes `jsonContent` (UTF-8, no byte-order mark) to `pathInFiletype`
  // below the data folder, replacing any file there atomically. Returns
  // whether it was written; an empty text or a failed write logs an error.
  static bool SaveJsonToExternalFile(std::string_view jsonContent, const std::string& pathInFiletype);
};

}  // namespace Fernhall
