#pragma once
// The app's folders: the persistent data folder (a setting; by default
// $XDG_DATA_HOME/marrowfen or ~/.local/share/marrowfen), the user's home
// folder it and the other user folders are found from, and the built-in
// resources folder (in the content folder: set by the program, else the
// first one FindContentFolder finds).
#include <optional>
#include <string>

namespace Engine {

class Application {
 public:
  // The user's home: $HOME when it is an absolute path, else the home the
  // password database gives the user (a relative $HOME would put the data
  // relative to wherever the game was started). None when neither has one.
  static std::optional<std::string> HomeFolder();
  // $XDG_DATA_HOME/marrowfen (when absolute), else <home>/.local/share/marrowfen;
  // none without a home folder. The program refuses to start without one
  // unless a data folder is named.
  static std::optional<std::string> DefaultPersistentDataPath();
  // The data folder in use (made when first asked for): the one set, else
  // the default. Without either (only a caller that skipped the program's
  // check), a folder of this user under /tmp, with one error line.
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
