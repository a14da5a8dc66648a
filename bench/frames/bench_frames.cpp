// Whole frames of the game's real scenes, headless, on the virtual clock:
// the boot path's title, the main menu, the map idle and while a finger pans
// it, the painting idle, while a stroke is drawn and around a bucket fill.
// Every case runs at three screen sizes and prints, beside the frame times,
// a copy of the screen (memcpy of the screen image) measured in the same run
// and the share of a 60 Hz frame (16.7 ms).
//
// Each case plays a set-up script to reach its state, then times frames one
// by one: `median_ms` and `worst_ms` are over the timed frames, `x_copy` is
// the median over the screen copy, `x_copy_worst` the worst frame over it,
// `of_60Hz` the median's share of 16.7 ms. MARROWFEN_RENDER_THREADS sets the
// tile workers (scripts/bench pins one core).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/detail/engine_script_host.h"
#include "engine/app/script.h"
#include "engine/app/script_player.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/painting_scene.h"
#include "game/scenes/shell_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1024, 768}, {2048, 1536}, {2732, 2048}};

struct Case {
  const char* name;
  const char* scene;
  const char* setup;    // script steps that reach the measured state
  const char* measure;  // script steps played while frames are timed
  int frames;           // timed frames
};

// Script positions are screen pixels; the painting and map layouts scale
// with the screen, so positions are given for 1024 x 768 and scaled.
const Case kCases[] = {
    {"boot_title", "s00_Boot", R"([{"waitFrames": 4}, {"wait": 4}])", "[]", 60},
    {"s01_MainMenu", "s01_MainMenu", R"([{"wait": 4}])", "[]", 60},
    {"s03_ComputerMap_idle", "s03_ComputerMap", R"([{"wait": 16}])", "[]", 60},
    {"s03_ComputerMap_panning", "s03_ComputerMap", R"([{"wait": 16}])",
     R"([{"drag": {"from": [300, 300], "to": [900, 500], "seconds": 0.5}},
         {"drag": {"from": [900, 500], "to": [200, 250], "seconds": 0.5}}])", 60},
    {"s04_Painting_idle", "s04_Painting", R"([{"wait": 4}])", "[]", 60},
    {"s04_Painting_stroke", "s04_Painting", R"([{"wait": 4}, {"tap": "Tool-Marker"}, {"waitFrames": 2}])",
     R"([{"drag": {"from": [300, 400], "to": [700, 300], "seconds": 1.0}}])", 60},
    {"s04_Painting_bucket", "s04_Painting", R"([{"wait": 4}, {"tap": "Tool-Bucket"}, {"waitFrames": 2}])",
     R"([{"tap": [500, 200]}, {"waitFrames": 30}])", 34},
};

std::string Scaled(const char* text, Size size) {
  // Scales every number inside [x, y] pairs from 1024 x 768 to the screen.
  std::string s = text, out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '[' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      float x = 0, y = 0;
      int used = 0;
      if (std::sscanf(s.c_str() + i, "[%f, %f]%n", &x, &y, &used) == 2 && used > 0) {
        out += "[" + std::to_string(int(x * size.w / 1024)) + ", " + std::to_string(int(y * size.h / 768)) + "]";
        i += size_t(used);
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

void RegisterScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  MFN::Scenes::MenuScenes::Register();
  MFN::Scenes::MapScene::Register();
  MFN::Scenes::PaintingScene::Register();
  MFN::Scenes::ShellScenes::Register();
}

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Median time of one memcpy of a screen-sized image, in milliseconds.
double ScreenCopyMs(Size size) {
  const size_t bytes = size_t(size.w) * size_t(size.h) * 4;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  std::vector<double> times;
  for (int i = 0; i < 41; ++i) {
    auto t0 = Clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::swap(a, b);
  }
  return MedianOf(times);
}

Engine::ScriptPlayer::Status Play(Engine::ScriptPlayer& player) {
  Engine::ScriptPlayer::Status s = player.Advance();
  if (s == Engine::ScriptPlayer::Status::Failed) std::fprintf(stderr, "script failed: %s\n", player.Failure().c_str());
  return s;
}

std::optional<Engine::Script> Parse(const std::string& steps, const char* which) {
  std::string error;
  auto script = Engine::ParseScript(steps, which, error);
  if (!script) std::fprintf(stderr, "%s\n", error.c_str());
  return script;
}

// Runs one case and returns the timed frames in milliseconds (empty on failure).
std::vector<double> RunCase(const Case& c, Size size) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("marrowfen-bench-frames-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  Engine::Application::SetPersistentDataPath(data.string());
  Engine::Application::SetHeadless(true);
  Engine::Time::SetClock(std::make_shared<Engine::VirtualClock>(1.0 / 60.0));
  Engine::Random::InitState(5);
  Engine::Screen::SetResolution(size.w, size.h);
  Engine::Input::Install();
  Engine::RenderSystem::Install();
  std::vector<double> times;
  {
    Engine::detail::EngineScriptHost host;
    auto setup = Parse(Scaled(c.setup, size), "setup");
    auto measure = Parse(Scaled(c.measure, size), "measure");
    if (setup && measure && Engine::SceneManager::LoadSceneImmediate(c.scene)) {
      Engine::ScriptPlayer before(std::move(*setup), host);
      while (Play(before) == Engine::ScriptPlayer::Status::Running) Engine::App::Tick();
      Engine::ScriptPlayer during(std::move(*measure), host);
      bool ok = before.GetStatus() == Engine::ScriptPlayer::Status::Finished;
      for (int f = 0; ok && f < c.frames; ++f) {
        ok = Play(during) != Engine::ScriptPlayer::Status::Failed;
        auto t0 = Clock::now();
        Engine::App::Tick();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      if (!ok) times.clear();
    }
  }
  Engine::App::Reset();
  fs::remove_all(data);
  return times;
}

void BM_Frame(benchmark::State& state, const Case* c, Size size) {
  RegisterScenes();
  std::vector<double> frames;
  for (auto _ : state) {
    frames = RunCase(*c, size);
    if (frames.empty()) {
      state.SkipWithError("the case's script did not run");
      return;
    }
    double total = 0;
    for (double f : frames) total += f;
    state.SetIterationTime(total / 1000.0);
  }
  double copy = ScreenCopyMs(size);
  double median = MedianOf(frames), worst = *std::max_element(frames.begin(), frames.end());
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["copy_ms"] = copy;
  state.counters["x_copy"] = median / copy;
  state.counters["x_copy_worst"] = worst / copy;
  state.counters["of_60Hz"] = median / (1000.0 / 60.0);
}

const bool kRegistered = [] {
  Engine::Log::SetStderrEnabled(false);
  for (const Case& c : kCases)
    for (Size s : kSizes)
      benchmark::RegisterBenchmark((std::string("BM_Frame/") + c.name + "/" + std::to_string(s.w) + "x" +
                                    std::to_string(s.h)).c_str(),
                                   BM_Frame, &c, s)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
