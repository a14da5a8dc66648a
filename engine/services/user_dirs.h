#pragma once
// The desktop's own user folders, read the way `xdg-user-dir` reads them:
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs) holds
// shell assignments such as XDG_PICTURES_DIR="$HOME/Bilder", written by the
// desktop in the user's language. Read without running any program.
#include <optional>
#include <string>
#include <string_view>

namespace Engine::UserDirs {

// The folder that the text of a user-dirs.dirs file assigns to `key` (for
// example "XDG_PICTURES_DIR"): the last assignment wins, as when the shell
// sources the file; double quotes, single quotes and backslashes work as in
// the shell, and $HOME (or ${HOME}) becomes `home`. None when the key is
// not assigned, or assigned something that is not an absolute path or is
// the root folder itself.
std::optional<std::string> Parse(std::string_view text, std::string_view key, const std::string& home);

// The user's pictures folder: from user-dirs.dirs, else $XDG_PICTURES_DIR
// (when absolute and not "/"), else ~/Pictures. Empty when $HOME is not
// set either.
std::string PicturesDir();

}  // namespace Engine::UserDirs
