#pragma once
// Finding the game's content folder at run time. An installed program finds
// it beside itself (<prefix>/share/marrowfen seen from <prefix>/bin), a
// program whose data went elsewhere through $XDG_DATA_DIRS, and a build that
// runs from its build tree in the checkout it was built from.
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct ContentSearch {
  std::string executableDir;      // folder of the running program; empty: skipped
  std::string executableToData;   // from that folder to the content, e.g. "../share/marrowfen"
  std::string dataDirs;           // $XDG_DATA_DIRS as set; empty: "/usr/local/share:/usr/share"
  std::string checkout;           // the checkout's content folder; empty: none
};

// The search of this process: its executable, its environment and, for a
// program still in its build tree, the checkout it was built from.
ContentSearch DefaultContentSearch();
// Every folder the search tries, in order, without repeats. Relative entries
// of $XDG_DATA_DIRS are skipped, as the base directory rules ask.
std::vector<std::string> ContentCandidates(const ContentSearch& search);
// A content folder holds the asset catalog (catalog.json).
bool IsContentFolder(const std::string& folder);
// The first candidate that is a content folder; none when none is.
std::optional<std::string> FindContentFolder(const ContentSearch& search);

}  // namespace Engine
