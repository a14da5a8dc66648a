#include "engine/app/detail/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/detail/x11_watch.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/image/png_codec.h"
#include "engine/input/input.h"
#include "engine/ui/back_control.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Window"};

namespace Engine::detail {

SdlWindow::~SdlWindow() {
  // A window destroyed from outside is not torn down: every request about it
  // would fail again, and the errors arrive after SDL has put back Xlib's
  // handler, which exits the program.
  if (X11WindowLost()) return;
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// The desktop entry's id (desktop/org.marrowfen.Marrowfen.desktop): as the
// window's class, desktops match the window to its menu entry and icon.
constexpr const char* kAppId = "org.marrowfen.Marrowfen";
// The window's own icon, in the content folder (drawn by tools/icons).
constexpr const char* kIconFile = "icons/marrowfen-128.png";

void SetIcon(SDL_Window* window) {
  const std::string path = Application::ContentPath() + "/" + kIconFile;
  ImageData icon;
  std::string error;
  auto bytes = Files::ReadBytes(path);
  MFN_WARN_FAIL_COND(!bytes || !PngCodec::Decode(*bytes, icon, error) || icon.channels != 4, kLog,
                     "No window icon from " + path + (error.empty() ? "" : ": " + error));
  // Our rows run bottom-up; SDL's top-down.
  std::vector<uint8_t> rows(icon.pixels.size());
  const size_t row = static_cast<size_t>(icon.width) * 4;
  for (int y = 0; y < icon.height; ++y)
    std::memcpy(rows.data() + y * row, icon.pixels.data() + (icon.height - 1 - y) * row, row);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), icon.width, icon.height, 32,
                                                            static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
}  // namespace

bool SdlWindow::Open(const std::string& title, int width, int height, bool fullscreen, bool presents) {
  // Read when the video system starts; a class the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  MFN_ERR_FAIL_COND_V(SDL_InitSubSystem(SDL_INIT_VIDEO) != 0, false, kLog,
                      std::string("Cannot start the video system: ") + SDL_GetError());
  m_sdlStarted = true;
  // Mouse clicks are reported once, by us, as the first touch: SDL must not add its own.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  MFN_ERR_FAIL_COND_V(!m_window, false, kLog, std::string("Cannot open the window: ") + SDL_GetError());
  Input::SetMouseAsFirstTouch(true);
  if (!presents) return true;
  // The frame is already drawn; this only shows it. A renderer that draws
  // with the CPU would spend a core on redrawing the whole window every
  // frame, so on a software display the image goes into the window's
  // surface instead. With a renderer, presenting waits for the display's
  // vertical blank where it offers one; the frame loop keeps its 60 Hz pace
  // either way.
  const char* choice = std::getenv("MARROWFEN_PRESENT");
  const std::string path = choice ? choice : "";
  if (path != "surface") {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
  }
  if (path == "surface" || !m_renderer || (path != "texture" && RendererIsSoftware())) {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    // Without this SDL backs the window's surface with a GL texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_useSurface = SDL_GetWindowSurface(m_window) != nullptr;
    if (!m_useSurface) {
      kLog.Warning(std::string("No window surface (") + SDL_GetError() + "), presenting through a renderer");
      m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    }
  }
  MFN_ERR_FAIL_COND_V(!m_useSurface && !m_renderer, false, kLog,
                      std::string("Cannot create a renderer: ") + SDL_GetError());
  SetIcon(m_window);
  SDL_RendererInfo info;
  m_vsync = m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  kLog.Info(std::string("Presenting ") + (m_useSurface ? "into the window's surface" : "through a renderer") +
            (m_vsync ? " on the vertical blank" : " without vsync"));
  WatchX11(m_window);
  if (fullscreen) SetFullscreen(true);
  return true;
}

Vector2Int SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  if (m_renderer)
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
  else if (m_window)
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
  return {w, h};
}

bool SdlWindow::RendererIsSoftware() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return false;
  const std::string name = info.name;
  if (name == "software") return true;
  if (name.rfind("opengl", 0) != 0) return false;
  // The GL renderer leaves its context current: ask it who draws.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* who = getString ? getString(kGlRenderer) : nullptr;
  if (!who) return false;
  std::string gl = reinterpret_cast<const char*>(who);
  std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return std::tolower(c); });
  kLog.Info("GL renderer: " + gl);
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software"})
    if (gl.find(cpu) != std::string::npos) return true;
  return false;
}

Vector2 SdlWindow::ToScreen(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(m_window, &ww, &wh);
  Vector2Int d = DrawableSize();
  float sx = ww > 0 ? static_cast<float>(d.x) / ww : 1;
  float sy = wh > 0 ? static_cast<float>(d.y) / wh : 1;
  return {x * sx, (wh - y) * sy};
}

namespace {
// When an event happened on the frame clock: SDL stamps events in
// milliseconds since its start, so the age of the event is taken off now.
double EventTime(const SDL_Event& e) {
  const Uint32 age = SDL_GetTicks() - e.common.timestamp;
  return Time::GetClock().Now() - age / 1000.0;
}
}  // namespace

bool SdlWindow::PumpEvents() {
  if (X11WindowLost()) return false;
  SDL_Event e;
  bool open = true;
  Vector2Int d = DrawableSize();
  m_inputArrived = false;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: m_inputArrived = true; break;
      default: break;
    }
    switch (e.type) {
      // The close button and Alt+F4; the frame loop ends once App::Quit is called.
      case SDL_QUIT: App::RequestClose(); break;
      case SDL_WINDOWEVENT:
        // What the window showed is gone or out of place: show it all again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          m_needsFull = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;  // a held key acts once
        if (e.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
          if (onFullscreenKey) onFullscreenKey(m_fullscreen);
        }
        if (e.key.keysym.sym == SDLK_F12) m_screenshotRequested = true;
        if (e.key.keysym.sym == SDLK_ESCAPE) BackControl::RequestBack();
        break;
      case SDL_MOUSEMOTION: Input::FeedMouseMove(ToScreen(e.motion.x, e.motion.y), EventTime(e)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL numbers buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b < 0) break;
        Vector2 p = ToScreen(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          Input::FeedMouseButtonDown(b, p, EventTime(e));
        else
          Input::FeedMouseButtonUp(b, p, EventTime(e));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Input::SetTouchSupported(true);
        // Finger coordinates are 0..1 of the window, top-left origin. Finger ids
        // start after the mouse's touch so the two never collide.
        Vector2 p{e.tfinger.x * d.x, (1 - e.tfinger.y) * d.y};
        int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
        if (e.type == SDL_FINGERDOWN)
          Input::FeedPointerDown(id, p, EventTime(e));
        else if (e.type == SDL_FINGERMOTION)
          Input::FeedPointerMove(id, p, EventTime(e));
        else
          Input::FeedPointerUp(id, p, EventTime(e));
        break;
      }
      default: break;
    }
  }
  return open && !X11WindowLost();
}

bool SdlWindow::WaitForEvent(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0 || X11WindowLost()) return false;
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1;
}

bool SdlWindow::Present(const uint8_t* rgba, int width, int height, RectInt changed) {
  if (!m_window || !rgba || width <= 0 || height <= 0 || X11WindowLost()) return false;
  if (m_needsFull) changed = RectInt(0, 0, width, height);
  const int x0 = std::max(changed.x, 0), x1 = std::min(changed.xMax(), width);
  const int y0 = std::max(changed.y, 0), y1 = std::min(changed.yMax(), height);
  // An empty change presents nothing (unless the window must be repaired).
  if (!m_needsFull && (x0 >= x1 || y0 >= y1)) return true;
  bool ok = m_useSurface ? PresentToSurface(rgba, width, height, RectInt(x0, y0, x1 - x0, y1 - y0))
                         : PresentToTexture(rgba, width, height, y0, y1);
  if (ok) m_needsFull = false;
  return ok;
}

bool SdlWindow::PresentToTexture(const uint8_t* rgba, int width, int height, int changedFrom, int changedTo) {
  if (!m_texture || m_textureW != width || m_textureH != height) {
    if (m_texture) SDL_DestroyTexture(m_texture);
    // ABGR8888 is R, G, B, A in memory on little-endian machines, as our pixels are.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    MFN_ERR_FAIL_COND_V(!m_texture, false, kLog, std::string("Cannot create the screen texture: ") + SDL_GetError());
    m_textureW = width;
    m_textureH = height;
    changedFrom = 0;
    changedTo = height;
  }
  if (changedFrom >= changedTo) return true;  // the window still shows this picture
  // Our row 0 is the bottom; SDL's is the top. The locked rows are written whole.
  SDL_Rect rows{0, height - changedTo, width, changedTo - changedFrom};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(m_texture, &rows, &pixels, &pitch) != 0) return false;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = changedFrom; y < changedTo; ++y)
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(changedTo - 1 - y) * pitch,
                rgba + static_cast<size_t>(y) * row, row);
  SDL_UnlockTexture(m_texture);
  // The back buffer's old contents are undefined after a present: the whole texture is drawn.
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
  ++m_presented;
  return true;
}

namespace {
// One row of our R, G, B, A pixels into a surface row of `format`.
void ConvertRow(const uint8_t* from, uint8_t* to, int width, uint32_t format) {
  switch (format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888: std::memcpy(to, from, static_cast<size_t>(width) * 4); return;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_XRGB8888: {  // B, G, R, A in memory: red and blue swap
      for (int x = 0; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, from + x * 4, 4);
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        std::memcpy(to + x * 4, &p, 4);
      }
      return;
    }
    default: SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_ABGR8888, from, width * 4, format, to, width * 4); return;
  }
}
}  // namespace

bool SdlWindow::PresentToSurface(const uint8_t* rgba, int width, int height, RectInt changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  MFN_ERR_FAIL_COND_V(!surface, false, kLog, std::string("No window surface: ") + SDL_GetError());
  if (surface != m_surface || m_textureW != surface->w || m_textureH != surface->h) {
    m_surface = surface;
    m_textureW = surface->w;
    m_textureH = surface->h;
    changed = RectInt(0, 0, width, height);
  }
  // Our row 0 is the bottom; the surface's is the top. While the window is
  // being resized the image may not fit it yet: what lies outside is left.
  // Only the changed columns of the changed rows are converted and sent.
  const int x0 = changed.x, x1 = std::min(changed.xMax(), surface->w);
  const int top = std::max(height - changed.yMax(), 0), bottom = std::min(height - changed.y, surface->h);
  if (x0 >= x1 || top >= bottom) return true;  // nothing changed where the window shows it
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int sy = top; sy < bottom; ++sy)
    ConvertRow(
        rgba + static_cast<size_t>(height - 1 - sy) * row + static_cast<size_t>(x0) * 4,
        static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(sy) * surface->pitch + static_cast<size_t>(x0) * 4,
        x1 - x0, surface->format->format);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect area{x0, top, x1 - x0, bottom - top};
  if (SDL_UpdateWindowSurfaceRects(m_window, &area, 1) != 0) return false;
  ++m_presented;
  return true;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!m_window || on == m_fullscreen) return;
  m_fullscreen = on;
  m_needsFull = true;
  // Without a window manager there are no borders to take away either; SDL
  // would unmap the window to change them, and it would lose the keyboard.
  if (on && !X11HasWindowManager()) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &bounds) == 0) {
      SDL_GetWindowPosition(m_window, &m_restoreX, &m_restoreY);
      SDL_GetWindowSize(m_window, &m_restoreW, &m_restoreH);
      SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
      SDL_SetWindowSize(m_window, bounds.w, bounds.h);
      SDL_RaiseWindow(m_window);
      m_byHand = true;
      kLog.Info("Fullscreen by hand (no window manager): " + std::to_string(bounds.w) + "x" + std::to_string(bounds.h));
      return;
    }
  }
  if (!on && m_byHand) {
    m_byHand = false;
    SDL_SetWindowSize(m_window, m_restoreW, m_restoreH);
    SDL_SetWindowPosition(m_window, m_restoreX, m_restoreY);
    return;
  }
  if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    kLog.Warning(std::string("Fullscreen could not change: ") + SDL_GetError());
}

bool SdlWindow::TakeScreenshotRequest() {
  bool r = m_screenshotRequested;
  m_screenshotRequested = false;
  return r;
}

}  // namespace Engine::detail
