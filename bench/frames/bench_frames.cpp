// Whole frames of the game's real scenes, headless, on the virtual clock,
// timed as a child sees them: each case from the first frame after its
// scene is loaded, through the intros and slides; the map while a finger
// keeps dragging it; the painting while a stroke is drawn, around a fill of
// its largest region and a capture; a long painting replayed in "My
// pictures"; a page turned in the book and in "My pictures". Every case
// runs at three screen sizes and prints, beside the frame times, a copy of
// the screen (memcpy of the screen image) measured in the same run and the
// share of a 60 Hz frame (16.7 ms).
//
// Each case plays a set-up script to reach its state (some first play
// another scene to make what they show: a painting to replay), then times
// frames one by one: `median_ms` and `worst_ms` are over the timed frames,
// `x_copy` is the median over the screen copy, `x_copy_worst` the worst
// frame over it, `of_60Hz` the median's share of 16.7 ms, `worst_at` the
// frame that was worst, `redrawn` the median share of the screen redrawn,
// `scrolled` the share of frames that moved the kept picture.
// MARROWFEN_RENDER_THREADS sets the tile workers (scripts/bench pins one
// core). MARROWFEN_FRAMES_TRACE=1 prints every timed frame: its time, the
// share of the screen redrawn, whether it scrolled and its three largest
// costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/detail/engine_script_host.h"
#include "engine/app/script.h"
#include "engine/app/script_player.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/detail/worker_pool.h"
#include "engine/core/app.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/frame_costs.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/image/png_codec.h"
#include "engine/input/input.h"
#include "engine/render/detail/retained.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/services/detail/gallery_writer.h"
#include "engine/services/gallery_pictures.h"
#include "engine/services/gallery_service.h"
#include "game/scenes/game_scenes.h"
#include "painting/canvas/detail/save_worker.h"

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
  // Played first, in a scene of its own, to make what the case shows.
  const char* prepareScene = nullptr;
  const char* prepare = nullptr;
  int albumPictures = 0;  // pictures put in the album before the case starts
};

// A long painting: eleven seconds of marker strokes, eight pointer samples a
// frame (5,000+ points), captured into the album with its replay.
constexpr const char* kLongPainting = R"([{"wait": 4}, {"tap": "Tool-Marker"}, {"tap": "Region Switch"},
  {"drag": {"from": [300, 450], "via": [[700, 600], [300, 300], [700, 450]], "to": [300, 600], "seconds": 4,
            "samplesPerFrame": 8}},
  {"drag": {"from": [320, 200], "via": [[680, 500], [330, 560], [690, 230]], "to": [500, 400], "seconds": 4,
            "samplesPerFrame": 8}},
  {"drag": {"from": [250, 150], "via": [[750, 150], [750, 620], [250, 620]], "to": [260, 160], "seconds": 3,
            "samplesPerFrame": 8}},
  {"tap": "Capture Button"},
  {"expect": {"log": "[PaintingStateCapture] Saved image to gallery Successfully!", "within": 10}},
  {"wait": 1}])";

// Script positions are screen pixels from the bottom left; the layouts
// scale with the screen, so positions are given for 1024 x 768 and scaled.
const Case kCases[] = {
    {"boot_title", "s00_Boot", "[]", "[]", 300},
    {"s01_MainMenu", "s01_MainMenu", "[]", "[]", 300},
    {"s03_ComputerMap_arrival", "s03_ComputerMap", "[]", "[]", 960},
    // The first visit from the title: the news panel slides in over the map.
    {"s03_ComputerMap_news", "s03_ComputerMap", "[]", "[]", 120, "s01_MainMenu", R"([{"wait": 0.5}])"},
    {"s03_ComputerMap_idle", "s03_ComputerMap", R"([{"wait": 16}])", "[]", 60},
    {"s03_ComputerMap_scrolling", "s03_ComputerMap", R"([{"wait": 16}])",
     R"([{"drag": {"from": [560, 400], "via": [[460, 380], [560, 400], [460, 420], [560, 400], [460, 380]],
                   "to": [510, 400], "seconds": 3}}])",
     180},
    {"s04_Painting_open", "s04_Painting", "[]", "[]", 240},
    {"s04_Painting_idle", "s04_Painting", R"([{"wait": 4}])", "[]", 60},
    {"s04_Painting_stroke", "s04_Painting", R"([{"wait": 4}, {"tap": "Tool-Marker"}, {"waitFrames": 2}])",
     R"([{"drag": {"from": [300, 400], "to": [700, 300], "seconds": 1.0}}])", 60},
    {"s04_Painting_bucket_small", "s04_Painting", R"([{"wait": 4}, {"tap": "Tool-Bucket"}, {"waitFrames": 2}])",
     R"([{"tap": [500, 200]}, {"waitFrames": 30}])", 34},
    {"s04_Painting_bucket_largest", "s04_Painting", R"([{"wait": 4}, {"tap": "Tool-Bucket"}, {"waitFrames": 2}])",
     R"([{"tap": [560, 640]}, {"waitFrames": 60}])", 64},
    {"s04_Painting_capture", "s04_Painting",
     R"([{"wait": 4}, {"tap": "Tool-Marker"}, {"drag": {"from": [300, 400], "to": [700, 300], "seconds": 0.5}},
         {"wait": 0.5}])",
     R"([{"tap": "Capture Button"}])", 240},
    {"s06_MyPictures_replay", "s06_MyPictures",
     R"([{"wait": 1}, {"tap": "Tile0"}, {"wait": 1.5}, {"tap": "ReplayPicture"}])", "[]", 240, "s04_Painting",
     kLongPainting},
    {"s05_Book_turn", "s05_Book", R"([{"wait": 2}])", R"([{"tap": "BookNext"}])", 90},
    {"s06_MyPictures_turn", "s06_MyPictures", R"([{"wait": 2}])", R"([{"tap": "NextPage"}])", 90, nullptr, nullptr, 14},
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
  MFN::Scenes::GameScenes::Register();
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

struct Frame {
  double ms = 0;
  double redrawn = 0;  // share of the screen redrawn
  bool scrolled = false;
};

// Plays `script` in the running scene to its end; false when it failed.
bool PlayToEnd(const char* steps, Size size, Engine::detail::EngineScriptHost& host, const char* which) {
  auto script = Parse(Scaled(steps, size), which);
  if (!script) return false;
  Engine::ScriptPlayer player(std::move(*script), host);
  while (Play(player) == Engine::ScriptPlayer::Status::Running) Engine::App::Tick();
  return player.GetStatus() == Engine::ScriptPlayer::Status::Finished;
}

// Pictures of a few colours in the album, as captures are.
void FillAlbum(const std::string& album, int count, Size size) {
  std::filesystem::create_directories(album);
  for (int i = 0; i < count; ++i) {
    Engine::ImageData image{size.w / 2, size.h / 2, 4, {}};
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    for (size_t p = 0; p < image.pixels.size(); p += 4) {
      image.pixels[p] = uint8_t(40 * i + p / 4096);
      image.pixels[p + 1] = uint8_t(200 - 9 * i);
      image.pixels[p + 2] = uint8_t(p / 8192);
      image.pixels[p + 3] = 255;
    }
    Engine::Files::WriteAtomic(album + "/picture-" + std::to_string(100 + i) + ".png", Engine::PngCodec::Encode(image));
  }
}

void Trace(const Case& c, Size size, int frame, const Frame& f) {
  std::vector<Engine::FrameCosts::Cost> costs = Engine::FrameCosts::Frame();
  std::sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
  std::printf("trace %s %dx%d frame %d: %.2f ms, redrawn %.3f%s", c.name, size.w, size.h, frame, f.ms, f.redrawn,
              f.scrolled ? ", scrolled" : "");
  for (size_t i = 0; i < costs.size() && i < 3; ++i) std::printf("; %s %.2f", costs[i].name.c_str(), costs[i].ms);
  std::printf("\n");
}

// A paced game leaves the rest of each 60 Hz frame to its background
// threads (pictures and canvases being saved, thumbnails and assets being
// decoded), and no frame waits for them. Here the frames run back to back
// on one core, where those threads would take their time out of the timed
// frames (and on the virtual clock the next frame waits for a decode or a
// gallery save): between timed frames they get the time they need,
// untimed, as they get the idle time between paced frames.
void LetBackgroundWorkFinish() {
  Engine::detail::GalleryWriter::WaitIdle();
  FernHall::Games::Painting::detail::SaveWorker::WaitIdle();
  Engine::GalleryPictures::WaitIdle();
  Engine::detail::WorkerPool::Get().WaitIdle();
}

// Runs one case and returns its timed frames (empty on failure).
std::vector<Frame> RunCase(const Case& c, Size size) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("marrowfen-bench-frames-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  Engine::Application::SetPersistentDataPath(data.string());
  Engine::GalleryService::SetPicturesPath((data / "Pictures").string());
  if (c.albumPictures > 0) FillAlbum((data / "Pictures" / "Marrowfen").string(), c.albumPictures, size);
  Engine::Application::SetHeadless(true);
  Engine::Time::SetClock(std::make_shared<Engine::VirtualClock>(1.0 / 60.0));
  Engine::Random::InitState(5);
  Engine::Screen::SetResolution(size.w, size.h);
  Engine::Input::Install();
  Engine::RenderSystem::Install();
  const char* traceSwitch = std::getenv("MARROWFEN_FRAMES_TRACE");
  const bool trace = traceSwitch && std::strcmp(traceSwitch, "1") == 0;
  Engine::FrameCosts::SetEnabled(trace);
  std::vector<Frame> frames;
  {
    Engine::detail::EngineScriptHost host;
    bool ok = true;
    if (c.prepareScene) {
      ok = Engine::SceneManager::LoadSceneImmediate(c.prepareScene) && PlayToEnd(c.prepare, size, host, "prepare");
      Engine::GalleryPictures::WaitIdle();
    }
    auto measure = Parse(Scaled(c.measure, size), "measure");
    ok = ok && measure && Engine::SceneManager::LoadSceneImmediate(c.scene);
    // The loading display covers the scene until what it loads is in (the
    // scene's first frame starts its loads).
    if (ok) Engine::App::Tick();
    ok = ok && Engine::App::RunUntil([] { return Engine::AssetLoader::PendingLoadCount() == 0; }, 600);
    ok = ok && PlayToEnd(c.setup, size, host, "setup");
    if (ok) {
      Engine::ScriptPlayer during(std::move(*measure), host);
      const double screen = double(size.w) * size.h;
      for (int f = 0; ok && f < c.frames; ++f) {
        ok = Play(during) != Engine::ScriptPlayer::Status::Failed;
        auto t0 = Clock::now();
        Engine::App::Tick();
        Frame frame;
        frame.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const auto& stats = Engine::detail::RetainedRecorder::GetStats();
        frame.redrawn = double(stats.lastFramePixels) / screen;
        frame.scrolled = stats.lastFrameScrolled;
        if (trace) Trace(c, size, f, frame);
        frames.push_back(frame);
        LetBackgroundWorkFinish();
      }
    }
    if (!ok) frames.clear();
  }
  Engine::FrameCosts::SetEnabled(false);
  Engine::GalleryPictures::WaitIdle();
  Engine::App::Reset();
  fs::remove_all(data);
  return frames;
}

void BM_Frame(benchmark::State& state, const Case* c, Size size) {
  RegisterScenes();
  std::vector<Frame> frames;
  for (auto _ : state) {
    frames = RunCase(*c, size);
    if (frames.empty()) {
      state.SkipWithError("the case's script did not run");
      return;
    }
    double total = 0;
    for (const Frame& f : frames) total += f.ms;
    state.SetIterationTime(total / 1000.0);
  }
  double copy = ScreenCopyMs(size);
  std::vector<double> times, redrawn;
  double scrolled = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    times.push_back(frames[i].ms);
    redrawn.push_back(frames[i].redrawn);
    scrolled += frames[i].scrolled ? 1 : 0;
    if (frames[i].ms > frames[worstAt].ms) worstAt = i;
  }
  double median = MedianOf(times), worst = frames[worstAt].ms;
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["worst_at"] = double(worstAt);
  state.counters["copy_ms"] = copy;
  state.counters["x_copy"] = median / copy;
  state.counters["x_copy_worst"] = worst / copy;
  state.counters["of_60Hz"] = median / (1000.0 / 60.0);
  state.counters["redrawn"] = MedianOf(redrawn);
  state.counters["scrolled"] = scrolled / double(frames.size());
}

const bool kRegistered = [] {
  Engine::Log::SetStderrEnabled(false);
  for (const Case& c : kCases)
    for (Size s : kSizes)
      benchmark::RegisterBenchmark(
          (std::string("BM_Frame/") + c.name + "/" + std::to_string(s.w) + "x" + std::to_string(s.h)).c_str(), BM_Frame,
          &c, s)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
#ifdef __EMSCRIPTEN__
  // In the browser the program ends here, table written: the engine's
  // threads stay parked on their Web Workers, and waiting at exit for them
  // would keep the page from ever hearing the exit code.
  std::fflush(stdout);
  std::_Exit(0);
#endif
  return 0;
}
