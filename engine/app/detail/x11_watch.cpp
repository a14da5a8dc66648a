/*
 * Turns X errors that would end the process into a flag the run can poll. WatchX11 records the
 * window and its display and installs the handlers; Xlib then calls these from inside whatever X
 * call met the trouble, and they set s_lost. The query functions look at that flag before they
 * touch the display, and fall back to a fixed answer once it is set.
 */
#include "engine/app/detail/x11_watch.h"

#include <atomic>
#include <string>

#include "engine/core/log_tag.h"

#if defined(MARROWFEN_X11)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Window"};
#endif

namespace Engine::detail {

namespace {
std::atomic<bool> s_lost{false};

#if defined(MARROWFEN_X11)
unsigned long s_window = 0;
Display* s_display = nullptr;

void MarkLost(const std::string& why) {
  // exchange returns the earlier value, so only the first loss is logged, though a broken
  // connection can arrive here through both I/O handlers.
  if (!s_lost.exchange(true)) kLog.Warning(why + "; the game closes");
}

// A protocol error about our window means it is gone; others are logged and passed over.
int OnXError(Display* display, XErrorEvent* error) {
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  if (error->resourceid == s_window && (error->error_code == BadWindow || error->error_code == BadDrawable))
    MarkLost(std::string("The window was destroyed from outside (") + text + ")");
  else if (!s_lost)
    kLog.Warning(std::string("X error passed over: ") + text);
  return 0;
}

int OnXIOError(Display*) {
  MarkLost("The connection to the X server was lost");
  return 0;
}

// Returning, instead of exit(), leaves the display marked broken: Xlib calls on it return at once.
void OnXIOErrorExit(Display*, void*) { MarkLost("The connection to the X server was lost"); }
#endif
}  // namespace

void WatchX11(SDL_Window* window) {
#if defined(MARROWFEN_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller has, so it must be filled
  // in before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Set before the handlers go in, because OnXError compares the failing resource with it.
  s_window = info.info.x11.window;
  s_display = info.info.x11.display;
  s_lost = false;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  XSetIOErrorExitHandler(info.info.x11.display, OnXIOErrorExit, nullptr);
#else
  (void)window;
#endif
}

bool X11WindowLost() { return s_lost; }

bool X11HasWindowManager() {
#if defined(MARROWFEN_X11)
  if (!s_display || s_lost) return true;
  // A running EWMH window manager names its check window on the root.
  Atom check = XInternAtom(s_display, "_NET_SUPPORTING_WM_CHECK", True);
  // With only-if-exists set, None means no client ever created the atom, so no manager can have
  // announced itself.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Success is also returned for a missing property, with type None and count 0, so the type and
  // count decide.
  bool found = XGetWindowProperty(s_display, DefaultRootWindow(s_display), check, 0, 1, False, XA_WINDOW, &type,
                                  &format, &count, &after, &data) == Success &&
               type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#else
  return true;
#endif
}

bool X11WindowSize(int& width, int& height) {
#if defined(MARROWFEN_X11)
  if (!s_display || !s_window || s_lost) return false;
  XWindowAttributes attributes{};
  // The error handler can run during this very call, hence the second look at s_lost.
  if (!XGetWindowAttributes(s_display, s_window, &attributes) || s_lost) return false;
  width = attributes.width;
  height = attributes.height;
  return width > 0 && height > 0;
#else
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace Engine::detail
