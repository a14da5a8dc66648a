// The browser run: the frame loop is driven by the page's animation frames
// (emscripten_set_main_loop), input comes through SDL's browser back end,
// and each frame's changed screen rows are copied once into the page's
// canvas. A run with --headless --script plays the script on the virtual
// clock exactly as the headless runner does, as fast as the page allows,
// and shows its frames; the page hears the exit code through
// detail::WebPageExit.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/app/detail/engine_script_host.h"
#include "engine/app/detail/run_end.h"
#include "engine/app/detail/sdl_window.h"
#include "engine/app/detail/web_page.h"
#include "engine/app/program.h"
#include "engine/app/script_player.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/detail/tile_workers.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLog{"Web"};
static constexpr Engine::LogTag kLogScript{"Script"};

// web/marrowfen_library.js: brings in what SDL's browser sound needs.
extern "C" void marrowfen_sdl_sound_deps();

namespace Engine {

namespace {
constexpr int kHeadlessSeed = 5;
// A scripted run plays frames for this long per animation frame, so tests
// run faster than 60 frames a second yet the page still paints.
constexpr double kScriptSliceSeconds = 0.012;

// Everything the loop needs lives here: the call that starts the loop never
// returns, so nothing on its stack survives.
struct WebRun {
  AppOptions options;
  detail::SdlWindow window;
  std::unique_ptr<detail::EngineScriptHost> host;
  std::unique_ptr<ScriptPlayer> player;
  int frame = 0;
  int presented = 0;
  uint64_t presentedVersion = 0;
  int hook = 0;
  bool over = false;
  // MARROWFEN_WEB_THEN_PLAY set: a finished script hands over to the page's input.
  bool thenPlay = false;
};

void End(WebRun& run, int code) {
  if (run.over) return;
  run.over = true;
  emscripten_cancel_main_loop();
  if (code == 0 && !run.options.screenshot.empty()) {
    std::string error;
    if (!detail::WriteScreenshot(run.options.screenshot, error)) {
      kLog.Error("Screenshot " + run.options.screenshot + " failed: " + error);
      code = 1;
    }
  }
  App::RemoveHook(run.hook);
  // Where the tiles were drawn: on Web Workers beside the page's thread on a
  // cross-origin isolated page, on the page's thread alone elsewhere.
  kLog.Info(std::to_string(detail::RenderThreadCount()) + " threads drew the tiles, " +
            std::to_string(detail::TasksRunByRenderWorkers()) + " tiles on Web Workers");
  detail::FinishRun();
  detail::WebPageExit(code);
}

// One engine frame; false once the run is over.
bool Step(WebRun& run) {
  if (run.player) {
    ScriptPlayer::Status s = run.player->Advance();
    if (s == ScriptPlayer::Status::Failed) {
      kLogScript.Error(run.player->Failure());
      End(run, 1);
      return false;
    }
    if (s == ScriptPlayer::Status::Finished) {
      if (!run.thenPlay) {
        End(run, 0);
        return false;
      }
      // The page's own input plays on from where the script left the game.
      run.player.reset();
      run.options.headless = false;
      kLog.Info("Script finished; the page's input plays on");
    }
  }
  App::Tick();
  ++run.frame;
  if (App::QuitRequested() || (run.options.frames >= 0 && run.frame >= run.options.frames)) {
    End(run, 0);
    return false;
  }
  return true;
}

void AnimationFrame(void* arg) {
  WebRun& run = *static_cast<WebRun*>(arg);
  // A scripted run takes only the script's input, as the headless runner
  // does: the page's events are left unread.
  if (!run.options.headless) {
    if (!run.window.PumpEvents()) return End(run, 0);
    Vector2Int now = run.window.DrawableSize();
    if (now.x > 0 && now.y > 0 && (now.x != Screen::Width() || now.y != Screen::Height()))
      Screen::SetResolution(now.x, now.y);
    Step(run);
    return;
  }
  using clock = std::chrono::steady_clock;
  const auto until =
      clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kScriptSliceSeconds));
  while (Step(run) && clock::now() < until) {
  }
}
}  // namespace

int Program::RunWeb(const AppOptions& options, const std::string& scene, const std::string& title) {
  auto* run = new WebRun;  // lives as long as the page
  run->options = options;
  run->thenPlay = std::getenv("MARROWFEN_WEB_THEN_PLAY") != nullptr;
  const bool scripted = options.headless;
  Application::SetHeadless(scripted);
  if (scripted) {
    Time::SetClock(std::make_shared<VirtualClock>(1.0 / 60.0));
    SeedRandom(options.seed.value_or(kHeadlessSeed));
  } else {
    Time::SetClock(std::make_shared<RealClock>());
    SeedRandom(options.seed.value_or(ClockSeed()));
  }
  if (!run->window.Open(title, options.width, options.height, /*fullscreen=*/false, /*presents=*/false)) return 1;
  if (scripted) {
    Screen::SetResolution(options.width, options.height);
  } else {
    Vector2Int size = run->window.DrawableSize();
    Screen::SetResolution(size.x, size.y);
  }
  Input::Install();
  RenderSystem::Install();
  if (!scripted) {
    marrowfen_sdl_sound_deps();
    AudioSystem::UseDevice(CreateSdlAudioDevice());
  }
  run->host = std::make_unique<detail::EngineScriptHost>();
  run->hook = App::AddHook(FramePhase::Present, "WebPresent", [run] {
    const RenderTexture& image = Screen::Image();
    RectInt changed = image.ChangedSince(run->presentedVersion);
    detail::WebPagePresent(reinterpret_cast<const uint8_t*>(image.PixelData()), image.Width(), image.Height(),
                           changed.y, changed.yMax(), run->presentedVersion == 0);
    run->presentedVersion = image.ContentVersion();
    if (run->presented++ == 0)
      kLog.Info("First frame presented (" + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) + ")");
  });
  if (!SceneManager::LoadSceneImmediate(scene)) return 1;
  if (scripted) {
    kLog.Info("Running scene " + scene + " at " + std::to_string(options.width) + "x" + std::to_string(options.height));
    std::string error;
    auto script = LoadScript(options.script, error);
    if (!script) {
      kLog.Error(error);
      return 2;
    }
    run->player = std::make_unique<ScriptPlayer>(std::move(*script), *run->host);
  }
  // Does not return: the page calls the loop on every animation frame.
  emscripten_set_main_loop_arg(AnimationFrame, run, 0, 1);
  return 0;
}

}  // namespace Engine
#endif
