// The windowed run: an SDL2 window, the real clock, a steady 60 frames per
// second while anything moves (a slower look-in on a still screen, woken by
// input), the screen image presented after every frame that changed it,
// only its changed rows.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/app/detail/engine_script_host.h"
#include "engine/app/detail/frame_pacer.h"
#include "engine/app/detail/program_keys.h"
#include "engine/app/detail/run_end.h"
#include "engine/app/detail/sdl_window.h"
#include "engine/app/program.h"
#include "engine/app/user_settings.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/storage/preferences_store.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Window"};

namespace Engine {

namespace {
// The preference F11 leaves behind: 1 fullscreen, 0 in a window.
constexpr const char* kKeyFullscreen = "WindowFullscreen";
}  // namespace

int Program::RunWindowed(const AppOptions& options, const std::string& scene, const std::string& title) {
  Application::SetHeadless(false);
  Time::SetClock(std::make_shared<RealClock>());
  // A new seed per launch, so alert orders and parent-gate codes differ run to run.
  SeedRandom(options.seed.value_or(ClockSeed()));
  // The window's size and mode: the options, else the settings files, else
  // (for the mode) how the last run left it.
  const UserSettings& chosen = UserSettings::Active();
  const bool sizeSet = !options.sizeGiven && chosen.width && chosen.height;
  const int width = sizeSet ? *chosen.width : options.width, height = sizeSet ? *chosen.height : options.height;
  const bool fullscreen = chosen.fullscreen.value_or(PreferencesStore::GetInt(kKeyFullscreen, 0) != 0);
  detail::SdlWindow window;
  if (!window.Open(title, width, height, fullscreen)) return 1;
  window.onFullscreenKey = [](bool on) { PreferencesStore::SetInt(kKeyFullscreen, on ? 1 : 0); };
  Vector2Int size = window.DrawableSize();
  Screen::SetResolution(size.x, size.y);
  Input::Install();
  RenderSystem::Install();
  // Sound through the sound card; if it cannot open, the silent device stays.
  AudioSystem::UseDevice(CreateSdlAudioDevice());
  uint64_t presentedVersion = 0;  // the screen image's version last presented
  bool firstShown = false;
  int hook = App::AddHook(FramePhase::Present, "WindowPresent", [&] {
    const RenderTexture& image = Screen::Image();
    // Only what changed since the last presented frame is copied; nothing
    // changed, the window keeps what it shows.
    RectInt changed = image.ChangedSince(presentedVersion);
    if (!window.Present(reinterpret_cast<const uint8_t*>(image.PixelData()), image.Width(), image.Height(), changed))
      return;
    presentedVersion = image.ContentVersion();
    if (!firstShown && window.PresentedFrames() > 0) {
      firstShown = true;
      kLog.Info("First frame presented (" + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + ")");
    }
  });
  if (!SceneManager::LoadSceneImmediate(scene)) {
    App::RemoveHook(hook);
    return 1;
  }

  detail::FramePacer pacer(detail::FramePacer::Clock::now());
  uint64_t frameVersion = Screen::Image().ContentVersion();
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (!window.PumpEvents() || App::QuitRequested()) break;
    Vector2Int now = window.DrawableSize();
    if (now.x > 0 && now.y > 0 && (now.x != Screen::Width() || now.y != Screen::Height()))
      Screen::SetResolution(now.x, now.y);
    App::Tick();
    if (window.TakeScreenshotRequest()) detail::SaveScreenshotToPictures();
    const uint64_t version = Screen::Image().ContentVersion();
    const bool held =
        Input::TouchCount() > 0 || Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
    pacer.FrameDone(version != frameVersion, window.InputArrived() || held, detail::FramePacer::Clock::now());
    frameVersion = version;
    if (!pacer.Idle()) {
      std::this_thread::sleep_until(pacer.NextFrame());
    } else if (window.WaitForEvent(pacer.NextFrame())) {
      pacer.Woken(detail::FramePacer::Clock::now());
    }
  }
  int code = 0;
  if (!options.screenshot.empty()) {
    std::string error;
    if (!detail::WriteScreenshot(options.screenshot, error)) {
      kLog.Error("Screenshot " + options.screenshot + " failed: " + error);
      code = 1;
    }
  }
  kLog.Info("Closed after " + std::to_string(window.PresentedFrames()) + " presented frames");
  App::RemoveHook(hook);  // it refers to this window, which may be gone
  detail::FinishRun();
  return code;
}

}  // namespace Engine
