// The headless run: a virtual clock with a fixed 1/60 s step, scripted input,
// screenshots from the screen image. Same frames every run.
#include <memory>

#include "engine/app/detail/engine_script_host.h"
#include "engine/app/detail/run_end.h"
#include "engine/app/program.h"
#include "engine/app/script_player.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/log_tag.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogHeadless{"Headless"};
static constexpr Engine::LogTag kLogScript{"Script"};

namespace Engine {

namespace {
constexpr int kHeadlessSeed = 5;
}

int Program::RunHeadless(const AppOptions& options, const std::string& scene) {
  Application::SetHeadless(true);
  Time::SetClock(std::make_shared<VirtualClock>(1.0 / 60.0));
  // The same random draws every run, like the clock, unless --seed asks for others.
  SeedRandom(options.seed.value_or(kHeadlessSeed));
  Screen::SetResolution(options.width, options.height);
  Input::Install();
  RenderSystem::Install();
  detail::EngineScriptHost host;  // collects log lines from here on
  if (!SceneManager::LoadSceneImmediate(scene)) return 1;
  kLogHeadless.Info("Running scene " + scene + " at " + std::to_string(options.width) + "x" +
                    std::to_string(options.height));

  std::unique_ptr<ScriptPlayer> player;
  if (!options.script.empty()) {
    std::string error;
    auto script = LoadScript(options.script, error);
    if (!script) {  // checked at start-up; the file may have changed since
      kLogHeadless.Error(error);
      return 2;
    }
    player = std::make_unique<ScriptPlayer>(std::move(*script), host);
  }
  int limit = options.frames >= 0 ? options.frames : (player ? -1 : kDefaultHeadlessFrames);
  int code = 0;
  for (int frame = 0; limit < 0 || frame < limit; ++frame) {
    if (player) {
      ScriptPlayer::Status s = player->Advance();
      if (s == ScriptPlayer::Status::Failed) {
        kLogScript.Error(player->Failure());
        code = 1;
        break;
      }
      if (s == ScriptPlayer::Status::Finished) break;
    }
    App::Tick();
    if (App::QuitRequested()) break;
  }
  if (code == 0 && !options.screenshot.empty()) {
    std::string error;
    if (!detail::WriteScreenshot(options.screenshot, error)) {
      kLogHeadless.Error("Screenshot " + options.screenshot + " failed: " + error);
      code = 1;
    }
  }
  detail::FinishRun();
  return code;
}

}  // namespace Engine
