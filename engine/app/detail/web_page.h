#pragma once
// The browser page's side of a web run (web/marrowfen_page.js): the frame
// goes to the page's canvas, files a script writes go to the server that
// serves the page, and the run's end is announced on the console. Outside
// the browser these do nothing.
#include <cstdint>
#include <string>

namespace Engine::detail {

// Copies rows [changedFrom, changedTo) of the RGBA image (row 0 at the
// bottom) into the canvas; all rows when `whole` (a new or resized canvas).
void WebPagePresent(const uint8_t* rgba, int width, int height, int changedFrom, int changedTo, bool whole);
// Sends the file at `path` to the serving script (a scripted run's screenshots).
void WebPagePostFile(const std::string& path);
// Writes the data folder through to the browser's storage, then logs
// "[Program] Exit <code>".
void WebPageExit(int code);

}  // namespace Engine::detail
