#pragma once
// The program's keys that mean the same in the window and in scripts: Esc
// asks the current screen to go back (the back request that BackControls
// answer), F12 saves the screen into the pictures folder, "Close" is the
// window's close button (App::RequestClose). F11, fullscreen, only means
// something to the window.
#include <string>

namespace Engine::detail {

// The album (folder of the pictures folder) screenshots go to.
void SetScreenshotAlbum(std::string album);
// Writes the screen image as the next free screenshot-N.png in the album;
// logs where it went, or why it could not.
bool SaveScreenshotToPictures();
// "Escape", "F12" or "Close" as pressed; false for any other key.
bool PressProgramKey(const std::string& key);

}  // namespace Engine::detail
