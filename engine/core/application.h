#pragma once
// The app's folders: the persistent data folder (a setting; by default
// $XDG_DATA_HOME/marrowfen or ~/.local/share/marrowfen) and the built-in
// resources folder (in the content folder: set by the program, else the
// first one FindContentFolder finds).
#include <optional>
#include <string>

namespace Engine {

class Application {
 public:
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Root of the authored content (catalog, brushes, pages, sounds...).
  static std::string ContentPath();
  static void SetContentPath(std::string path);
  // Built-in resources: ContentPath() + "/resources".
  static std::string ResourcesPath();
  static bool IsHeadless();
  static void SetHeadless(bool headless);
};

// Built-in text resources, addressed without their extension.
class Resources {
 public:
  // Text of resources/<path> (tried as is, then with .json and .txt); none when missing.
  static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace Engine
