#pragma once
// The desktop window: an SDL2 window that shows the software renderer's
// screen image. Where SDL has a real GPU the image goes through a streaming
// texture; on a software display (no GPU, or GL drawn by the CPU) it is
// written straight into the window's surface, which costs a copy of the
// changed rows instead of a software GL draw of the whole window. Frames
// whose picture did not change are not presented at all. Mouse and touch
// events go to engine input, the left button also as the first touch. Owned
// by the window front end for the length of a windowed run.
//
// Environment: MARROWFEN_PRESENT=surface or =texture chooses the path by
// hand (for measuring one against the other).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine::detail {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens a resizable, high-DPI aware window of `width` x `height` points
  // (fullscreen at once when asked); logs and returns false on failure.
  // Without `presents` it has no renderer: the caller shows the frames (the browser's canvas).
  bool Open(const std::string& title, int width, int height, bool fullscreen = false, bool presents = true);
  // Handles pending events; returns false once the window was closed.
  bool PumpEvents();
  // Whether input (pointer, touch or key) arrived in the last PumpEvents.
  bool InputArrived() const { return m_inputArrived; }
  // Waits until an event arrives or `deadline` passes, whichever is first
  // (the event stays queued for PumpEvents); true when an event arrived.
  bool WaitForEvent(std::chrono::steady_clock::time_point deadline);
  // Size in pixels of the drawable area (larger than the window on high-DPI screens).
  Vector2Int DrawableSize() const;
  // Shows an RGBA8 image whose row 0 is the bottom row. Only the pixels in
  // `changed` differ from the image presented last, so only they are copied
  // to the window (its whole rows through a texture; all of it when the
  // window was exposed, resized or switched to fullscreen since), and an
  // empty change with nothing to repair presents nothing. False when the
  // image could not be shown.
  bool Present(const uint8_t* rgba, int width, int height, RectInt changed);
  // Frames that reached the window (presents with nothing to show skipped).
  int PresentedFrames() const { return m_presented; }
  // Whether presenting waits for the display's vertical blank.
  bool VSync() const { return m_vsync; }
  // Fills the screen or goes back to the window's earlier place and size.
  // Without a window manager nobody acts on SDL's fullscreen request (the
  // window stayed small while SDL took it for the screen's size), so the
  // window is then moved and sized by hand, and the layout, which follows
  // the window's size, follows both ways.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
  bool Fullscreen() const { return m_fullscreen; }
  // Called after F11 changed the fullscreen state, with the new one.
  std::function<void(bool)> onFullscreenKey;
  // Set when F12 was pressed since the last call (the in-program screenshot key).
  bool TakeScreenshotRequest();

 private:
  // Window points (top-left origin) to screen pixels from the bottom left.
  Vector2 ToScreen(float x, float y) const;
  // Whether the renderer draws with the CPU (SDL's software renderer, or GL
  // on a software rasterizer).
  bool RendererIsSoftware() const;
  bool PresentToTexture(const uint8_t* rgba, int width, int height, int changedFrom, int changedTo);
  bool PresentToSurface(const uint8_t* rgba, int width, int height, RectInt changed);

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_textureW = 0, m_textureH = 0;
  // Writing into the window's surface instead of a renderer's texture.
  bool m_useSurface = false;
  bool m_inputArrived = false;
  // The surface written last: a new one (after a resize) is written whole.
  SDL_Surface* m_surface = nullptr;
  // Set when what the window shows was lost (exposed, resized, fullscreen):
  // the next present shows the whole image.
  bool m_needsFull = true;
  int m_presented = 0;
  bool m_fullscreen = false;
  bool m_byHand = false;  // fullscreen made by moving and sizing the window (no window manager)
  int m_restoreX = 0, m_restoreY = 0, m_restoreW = 0, m_restoreH = 0;
  bool m_screenshotRequested = false;
  bool m_sdlStarted = false;
  bool m_vsync = false;
};

}  // namespace Engine::detail
