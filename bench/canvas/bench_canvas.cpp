// Canvas benchmarks, each figure beside a floor measured in the same run:
//   canvas-only stroke frame: one frame of a bare canvas scene at 2048x1536 (a full-screen
//                 canvas with the marker brush, screen camera previews,
//                 painting input) while one stroke adds a point per frame,
//                 against memcpy of the screen image once;
//   save frame:   the frame in which a 2048x1536 canvas with its icon is
//                 saved (the line's last pass plus the end-of-frame read),
//                 against the same floor; the encode and write that follow
//                 on the save worker are timed separately;
//   PNG size:     the saved PNG against libpng's default level on the same
//                 painted pixels;
//   undo tile copy: the history step taken on the frame a line ends (the
//                 drawing compared with its snapshot copy, changed tiles
//                 kept) for a short stroke on a painted 2048x1536 canvas,
//                 against the save frame it is part of and the screen copy;
//   record a point: one input point appended to a canvas's stroke record,
//                 against copying the same 18 bytes into a buffer, with the
//                 heap allocations it made per point (operator new counted).
// Run on one core (scripts/bench uses taskset).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/common/ratio_reporter.h"
#include "engine/core/core.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "painting/canvas/canvas.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/detail/save_worker.h"

// Every heap allocation of the program, so a benchmark can report its own.
std::atomic<uint64_t> g_allocations{0};
void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

namespace Painting = FernHall::Games::Painting;
constexpr int kW = 2048, kH = 1536;

// A painting scene whose one canvas fills the 2048x1536 screen.
struct Bench {
  Painting::PaintingLogic* logic = nullptr;
  Painting::PaintingCanvasController* canvas = nullptr;
  std::shared_ptr<FernHall::Games::Painting::Tools::PaintingBrush> brush;
  std::string dataDir;
  std::shared_ptr<Engine::Sprite> outline, mask;

  Bench() {
    Engine::App::Reset();
    Engine::Time::SetClock(std::make_shared<Engine::VirtualClock>(1.0 / 60.0));
    dataDir = (std::filesystem::temp_directory_path() / "marrowfen-bench-canvas").string();
    std::filesystem::remove_all(dataDir);
    Engine::Application::SetPersistentDataPath(dataDir);
    Engine::Application::SetContentPath(MARROWFEN_CONTENT);
    Engine::Screen::SetResolution(kW, kH);
    Engine::Log::SetStderrEnabled(false);

    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* logicObject = Engine::GameObject::Create("PaintingLogic");
    logic = logicObject->AddComponent<Painting::PaintingLogic>();
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>()->SetOrthographicSize(kH / 2.0f);
    cam->AddComponent<Engine::Physics2DRaycaster>();
    logic->SetScreenCamera(cam->AddComponent<Painting::PaintingScreenCameraController>());
    Engine::GameObject::Create("Input")->AddComponent<Painting::PaintingInputController>()->SetPaintingLogic(logic);

    auto texture = [](Engine::Color32 c) {
      auto t = std::make_shared<Engine::Texture2D>(kW, kH);
      t->Fill(c);
      return t;
    };
    outline = Engine::Sprite::Create(texture({0, 0, 0, 0}), Engine::Rect(0, 0, kW, kH), {0.5f, 0.5f}, 1);
    mask = Engine::Sprite::Create(texture({255, 255, 255, 255}), Engine::Rect(0, 0, kW, kH), {0.5f, 0.5f}, 1);
    Painting::PaintingPageCanvas entry;
    entry.SetOutlineSprite(outline);
    entry.SetMaskSprite(mask);
    entry.SetSaveAndLoad(true);
    auto* go = Engine::GameObject::Create("Canvas", logicObject->GetTransform());
    canvas = go->AddComponent<Painting::PaintingCanvasController>();
    canvas->m_saveThumbnail = true;
    canvas->Init(logic, &entry, "bench", 0);
    logic->AddCanvas(canvas);

    FernHall::Games::Painting::Tools::PaintingBrushAssetResolver::Install();
    brush = FernHall::Games::Painting::Tools::PaintingBrushLoader::LoadFile(Engine::Application::ContentPath() +
                                                                             "/brushes/marker.json");
    logic->lineConfig().brush = brush.get();
    logic->lineConfig().spacing = 4;
    logic->lineConfig().pointColor.SetColor({0.8f, 0.2f, 0.1f, 1});
    Engine::App::RunFrames(2);
  }
  ~Bench() {
    Painting::PaintingCanvasController::WaitForPendingSaves();
    Engine::App::Reset();
    std::filesystem::remove_all(dataDir);
  }
  // Screen position of the i-th point of a wavy stroke.
  static Engine::Vector2 StrokePoint(int stroke, int i) {
    const float x = 100.0f + float((i * 6) % (kW - 200));
    const float y = 200.0f + float((stroke * 97) % (kH - 400)) + 80.0f * std::sin(float(i) * 0.05f);
    return {x, y};
  }
  // Paints `count` whole strokes so the canvas compresses like a real picture.
  void PaintStrokes(int count) {
    for (int s = 0; s < count; ++s) {
      logic->lineConfig().pointColor.SetColor({float(s % 3) / 2, float(s % 5) / 4, float(s % 7) / 6, 1});
      Engine::Input::FeedPointerDown(0, StrokePoint(s, 0));
      Engine::App::Tick();
      for (int i = 1; i < 60; ++i) {
        Engine::Input::FeedPointerMove(0, StrokePoint(s, i));
        Engine::App::Tick();
      }
      Engine::Input::FeedPointerUp(0, StrokePoint(s, 60));
      Engine::App::Tick();
      Painting::PaintingCanvasController::WaitForPendingSaves();
      Engine::App::Tick();
    }
  }
};

std::vector<uint8_t>& ScreenCopy() {
  static std::vector<uint8_t> copy(size_t(kW) * kH * 4);
  return copy;
}

void BM_Floor_ScreenCopy(benchmark::State& state) {
  Engine::Screen::SetResolution(kW, kH);
  const Engine::RenderTexture& screen = Engine::Screen::Image();
  for (auto _ : state) {
    std::memcpy(ScreenCopy().data(), screen.PixelData(), ScreenCopy().size());
    benchmark::ClobberMemory();
  }
}

void BM_CanvasOnlyStrokeFrame(benchmark::State& state) {
  Bench bench;
  int i = 0;
  Engine::Input::FeedPointerDown(0, Bench::StrokePoint(0, i++));
  Engine::App::Tick();
  for (auto _ : state) {
    Engine::Input::FeedPointerMove(0, Bench::StrokePoint(0, i++));
    Engine::App::Tick();
  }
}

// Each iteration: a short stroke (untimed), then the frame of its end, in
// which the save's synchronous read runs, timed alone.
void BM_SaveFrame(benchmark::State& state) {
  Bench bench;
  bench.PaintStrokes(12);
  double workerSeconds = 0;
  int stroke = 100;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Input::FeedPointerDown(0, Bench::StrokePoint(stroke, 0));
    Engine::App::Tick();
    Engine::Input::FeedPointerMove(0, Bench::StrokePoint(stroke, 5));
    Engine::App::Tick();
    Engine::Input::FeedPointerUp(0, Bench::StrokePoint(stroke, 10));
    ++stroke;
    state.ResumeTiming();
    Engine::App::Tick();  // the last pass, then the end-of-frame read
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    Painting::PaintingCanvasController::WaitForPendingSaves();
    workerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Engine::App::Tick();  // Event_Saved
    state.ResumeTiming();
  }
  state.counters["worker_ms"] = workerSeconds * 1000.0 / double(state.iterations());

  // Size of the saved PNG against libpng's default level on the same pixels.
  const Engine::Texture2D* saved = bench.canvas->savedTexture();
  Engine::ImageData image{kW, kH, 4, std::vector<uint8_t>(size_t(kW) * kH * 4)};
  std::memcpy(image.pixels.data(), saved->PixelData(), image.pixels.size());
  const auto ours = Engine::PngCodec::Encode(image, Painting::detail::SaveWorker::PngOptions());
  const auto t0 = std::chrono::steady_clock::now();
  const auto reference = Engine::PngCodec::Encode(image, {6, false, false});
  const double referenceMs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000;
  state.counters["png_kB"] = double(ours.size()) / 1024.0;
  state.counters["libpng_default_kB"] = double(reference.size()) / 1024.0;
  state.counters["size_ratio"] = double(ours.size()) / double(reference.size());
  state.counters["libpng_default_ms"] = referenceMs;
}

// Each iteration: a short stroke on the painted canvas (untimed), then only
// the comparison that keeps its changed tiles, on a copy of the pixels
// before and after the stroke.
void BM_UndoTileCopy(benchmark::State& state) {
  Bench bench;
  bench.PaintStrokes(12);
  Engine::Texture2D drawing(kW, kH);
  Painting::PaintingCanvasSnapshot snapshot;
  const size_t bytes = size_t(kW) * kH * sizeof(Engine::Color32);
  int stroke = 200;
  double changedBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::RenderTexture* rt = bench.canvas->renderTexture();
    std::memcpy(static_cast<void*>(drawing.PixelData()), rt->PixelData(), bytes);
    snapshot.Reset(drawing);
    Engine::Input::FeedPointerDown(0, Bench::StrokePoint(stroke, 0));
    Engine::App::Tick();
    Engine::Input::FeedPointerMove(0, Bench::StrokePoint(stroke, 5));
    Engine::App::Tick();
    Engine::Input::FeedPointerUp(0, Bench::StrokePoint(stroke, 10));
    Engine::App::Tick();
    ++stroke;
    std::memcpy(static_cast<void*>(drawing.PixelData()), rt->PixelData(), bytes);
    state.ResumeTiming();
    const Painting::CanvasChange change = snapshot.Capture(drawing);
    benchmark::DoNotOptimize(change.words.data());
    state.PauseTiming();
    changedBytes += double(change.Bytes());
    Painting::PaintingCanvasController::WaitForPendingSaves();
    Engine::App::Tick();
    state.ResumeTiming();
  }
  state.counters["step_kB"] = changedBytes / 1024.0 / double(state.iterations());
}

void BM_Floor_PointCopy(benchmark::State& state) {
  std::vector<uint8_t> buffer(size_t(1) << 20);
  size_t at = 0;
  float point[4] = {0.5f, 10, 20, 1};
  for (auto _ : state) {
    buffer[at] = 3;
    std::memcpy(buffer.data() + at + 1, point, 1);
    std::memcpy(buffer.data() + at + 2, point, 16);
    at = at + 18 < buffer.size() - 18 ? at + 18 : 0;
    point[0] += 0.016f;
    benchmark::ClobberMemory();
  }
}

// A long stroke's points appended to one record, as the canvas does on
// every input point; the record is started afresh when it passes 4 MB.
void BM_RecordPoint(benchmark::State& state) {
  auto record = std::make_unique<Painting::PaintingStrokeRecord>();
  float t = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    record->AddPoint(1, t, {t * 3, 100 + t}, 1);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    t += 0.016f;
    if (record->Size() > (size_t(4) << 20)) {
      state.PauseTiming();
      record = std::make_unique<Painting::PaintingStrokeRecord>();
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_point"] = double(allocations) / double(state.iterations());
}

BENCHMARK(BM_Floor_PointCopy);
BENCHMARK(BM_RecordPoint);
BENCHMARK(BM_Floor_ScreenCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasOnlyStrokeFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SaveFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoTileCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return BenchCommon::RunWithRatios(argc, argv, [](const BenchCommon::RatioReporter& r) {
    const double copy = r.Time("BM_Floor_ScreenCopy");
    // Runs with a fixed iteration count are reported under "<name>/iterations:<n>".
    const double saveFrame = r.Time("BM_SaveFrame/iterations:10");
    const double undoCopy = r.Time("BM_UndoTileCopy/iterations:20");
    r.PrintRatio("canvas-only stroke frame", r.Time("BM_CanvasOnlyStrokeFrame/iterations:300"), "ms", copy,
                 "screen copy");
    r.PrintRatio("save frame", saveFrame, "ms", copy, "screen copy");
    r.PrintRatio("undo tile copy", undoCopy, "ms", saveFrame, "save frame");
    r.PrintRatio("undo tile copy", undoCopy, "ms", copy, "screen copy");
    r.PrintRatio("record a point", r.Time("BM_RecordPoint"), "ns", r.Time("BM_Floor_PointCopy"), "18-byte copy");
    r.PrintRatio("saved PNG size", r.Counter("BM_SaveFrame/iterations:10", "png_kB"), "kB",
                 r.Counter("BM_SaveFrame/iterations:10", "libpng_default_kB"),
                 "libpng default");
  });
}
