#pragma once
// FolderOpener: shows a folder in the desktop's file manager, the way a
// grown-up would from a menu: `xdg-open FOLDER`, started on its own and never
// waited for by the frame loop (its end is collected on a thread of its own).
// Headless runs open nothing, so a scripted run never touches the desktop;
// they log what they would have opened. Process-wide setting; App::Reset
// forgets it.
#include <string>

namespace Engine {

class FolderOpener {
 public:
  // Makes the folder if it is missing, then starts the opener with it.
  // Returns whether the opener started (headless: whether the folder is there);
  // a failure is logged with the folder and the reason.
  static bool Open(const std::string& folder);
  // The program started with the folder as its one argument ("xdg-open" by
  // default, looked up in $PATH).
  static void SetOpener(std::string program);
};

}  // namespace Engine
