#pragma once
// The X connection under the desktop window. Xlib's default handlers end the
// process with exit() from inside whatever call met the error, mid-frame,
// with the engine's objects half torn down by the exit handlers. These
// handlers log the error and mark the window lost instead, so the run ends
// the ordinary way: open lines end, queued saves finish, main returns.
// Without X11 (another video driver, or built without it) they do nothing.
struct SDL_Window;

namespace Engine::detail {

// Installs the handlers for the display of `window` (an X11 window only).
void WatchX11(SDL_Window* window);
// True once the X window was destroyed from outside or the X connection broke.
bool X11WindowLost();
// Whether a window manager runs on the window's screen (the EWMH check
// window on the root). Without one nobody acts on a fullscreen request, so
// the window must be moved and sized by hand. True when not on X11.
bool X11HasWindowManager();
// The window's size as the X server has it, which is the truth when SDL's
// own record went wrong (a fullscreen request nobody acted on); false when
// not on X11 or the window is lost.
bool X11WindowSize(int& width, int& height);

}  // namespace Engine::detail
