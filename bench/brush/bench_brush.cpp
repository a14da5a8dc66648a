// One spline-brush pass per new input point over a long stroke, through the
// crayon's graph (spline, colour and scale binders, jittered scale, path
// alignment), against a floor loop that computes the same Catmull-Rom samples
// and even resampling into a plain array. Allocations are counted by
// replacing the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "painting/brush/brush.h"

// Every form of new and delete is replaced together (malloc and free), so
// GCC's mismatch warning, which sees only the inlined halves, does not apply.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

static std::atomic<long long> g_allocations{0};

static void* CountedAlloc(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace FernHall::Games::Painting::Tools;
using Engine::Vector2;

constexpr float kSpacing = 2;
constexpr int kStrokeLength = 100000;

Vector2 StrokePoint(int i) {
  float t = i * 0.02f;
  return {200 * std::cos(t) + 8 * std::sin(9 * t), 150 * std::sin(t)};
}

// Stands where the swatch renderer goes: stamps ReadyToApply points and
// counts every produced stamp point (stamped or previewed), the same points
// the floor's resampling produces.
class BenchSink : public Filters::PaintingFilterWithNextNode {
 public:
  static void Describe(NodeSchema<BenchSink>&) {}
  long long stamps = 0;

 protected:
  bool FilterBody(PaintingBrushContext& context) override {
    for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
      PaintingPoint& p = n->Value();
      if (p.Status == PaintingPointStatus::ReadyToApply) {
        p.Status = PaintingPointStatus::CopiedToCanvas;
        ++stamps;
      } else if (p.Status == PaintingPointStatus::Temporary) {
        ++stamps;
      }
    }
    return true;
  }
};

class BenchCanvas : public IPaintingCanvas {
 public:
  Vector2 position() const override { return {0, 0}; }
  float canvasWidth() const override { return 1024; }
  float canvasHeight() const override { return 768; }
  int renderWidth() const override { return 1024; }
  int renderHeight() const override { return 768; }
  float brushOffset() const override { return -1; }
  Engine::Color defaultBGColor() const override { return {1, 1, 1, 1}; }
  Engine::CommandBuffer* commandBuffer() const override { return nullptr; }
  Engine::CommandBuffer* screenCommandBuffer() const override { return nullptr; }
  Engine::Texture2D* maskTexture() const override { return nullptr; }
  Engine::Texture2D* regionTexture() const override { return nullptr; }
};

std::shared_ptr<PaintingBrush> LoadCrayon() {
  PaintingNodeRegistry::Instance().Register<BenchSink>("BenchSink", "Renderer/BenchSink");
  auto text = Engine::Files::ReadText(std::string(MARROWFEN_SOURCE_DIR) + "/content/brushes/crayon.json");
  if (!text) return nullptr;
  std::string s = *text;
  const std::string renderer = "\"PaintingFilterRenderSwatchWithCB\"";
  s.replace(s.find(renderer), renderer.size(), "\"BenchSink\"");
  return PaintingBrushLoader::LoadText(s, "crayon.json");
}

void BM_SplineBrushPass(benchmark::State& state) {
  auto brush = LoadCrayon();
  if (!brush) {
    state.SkipWithError("crayon brush did not load");
    return;
  }
  BenchSink* sink = nullptr;
  for (auto& n : brush->Filters)
    if (auto* s = dynamic_cast<BenchSink*>(n.get())) sink = s;
  BenchCanvas canvas;
  PaintingLineConfig config;
  config.brush = brush.get();
  config.spacing = kSpacing;
  PaintingBrushContext context(&canvas, &config);
  context.ResetBrushContext(0);
  // Warm-up: fill the pool and the scratch lists.
  int i = 0;
  for (; i < 2000; ++i) {
    context.AddPoint(StrokePoint(i), false, i / 60.0f);
    context.ApplyFilters();
  }
  long long stamps0 = sink->stamps;
  long long allocs0 = g_allocations.load();
  for (auto _ : state) {
    if (i == kStrokeLength) {  // a fresh long stroke; the pool stays warm
      state.PauseTiming();
      context.ResetBrushContext(0);
      i = 0;
      state.ResumeTiming();
    }
    context.AddPoint(StrokePoint(i), false, i / 60.0f);
    context.ApplyFilters();
    ++i;
  }
  long long stamps = sink->stamps - stamps0;
  state.counters["stamps_per_pass"] = double(stamps) / double(state.iterations());
  state.counters["allocs_per_pass"] = double(g_allocations.load() - allocs0) / double(state.iterations());
}
BENCHMARK(BM_SplineBrushPass);

// The floor: the same Catmull-Rom samples (about three per unit of chord,
// settled and provisional segment) and the even resampling walk, written
// straight into a plain array.
struct FloorState {
  Vector2 window[4];
  Vector2 lastStamp;
  std::vector<Vector2> polyline, out;
};

inline Vector2 CatmullRom(const Vector2* c, float t) {
  float w0 = ((2 - t) * t - 1) * t * 0.5f, w1 = ((3 * t - 5) * t * t + 2) * 0.5f;
  float w2 = ((4 - 3 * t) * t + 1) * t * 0.5f, w3 = (t - 1) * t * t * 0.5f;
  return c[0] * w0 + c[1] * w1 + c[2] * w2 + c[3] * w3;
}

inline void Sample(std::vector<Vector2>& poly, const Vector2* c) {
  float maxD = 3 * (c[2] - c[1]).Magnitude();
  if (!(maxD > 0)) return;
  float step = 1 / maxD;
  for (float t = step; t < 1; t += step) poly.push_back(CatmullRom(c, t));
}

// One walk over the whole polyline from the last settled stamp; points on
// segments that end at or before `settledEnd` are settled and the newest of
// them is where the next pass measures from.
inline std::size_t Resample(FloorState& s, float spacing, std::size_t settledEnd) {
  s.out.clear();
  Vector2 start = s.lastStamp, lastSettled = s.lastStamp;
  for (std::size_t k = 0; k + 1 < s.polyline.size(); ++k) {
    Vector2 a = s.polyline[k], b = s.polyline[k + 1];
    float first, step;
    if (!Filters::Interpolators::PaintingFilterLinearInterpolator::GetFirstPointAndStep(spacing, start, a, b, first,
                                                                                         step))
      continue;
    for (float t = first; t <= 1; t += step) {
      start = a + (b - a) * t;
      s.out.push_back(start);
      if (k + 1 < settledEnd) lastSettled = start;
    }
  }
  s.lastStamp = lastSettled;
  return s.out.size();
}

void BM_Floor(benchmark::State& state) {
  FloorState s;
  s.polyline.reserve(4096);
  s.out.reserve(4096);
  for (int k = 0; k < 4; ++k) s.window[k] = StrokePoint(k);
  s.lastStamp = s.window[1];
  int i = 4;
  long long stamps = 0;
  long long allocs0 = g_allocations.load();
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) s.window[k] = s.window[k + 1];
    s.window[3] = StrokePoint(i++ % kStrokeLength);
    const Vector2* w = s.window;
    // Settled segment w1 -> w2 and provisional tail w2 -> w3, as the spline lays them.
    s.polyline.clear();
    s.polyline.push_back(s.lastStamp);
    s.polyline.push_back(w[1]);
    Sample(s.polyline, w);
    s.polyline.push_back(w[2]);
    std::size_t settledEnd = s.polyline.size();
    Vector2 tail[4] = {w[1], w[2], w[3], w[3]};
    Sample(s.polyline, tail);
    s.polyline.push_back(w[3]);
    stamps += static_cast<long long>(Resample(s, kSpacing, settledEnd));
    benchmark::DoNotOptimize(s.out.data());
  }
  state.counters["stamps_per_pass"] = double(stamps) / double(state.iterations());
  state.counters["allocs_per_pass"] = double(g_allocations.load() - allocs0) / double(state.iterations());
}
BENCHMARK(BM_Floor);

// Prints each figure beside the floor of the same run, as a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs) {
      auto it = r.counters.find("stamps_per_pass");
      if (it == r.counters.end() || it->second.value <= 0) continue;
      double nsPerPass = r.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                         benchmark::GetTimeUnitMultiplier(r.time_unit);
      m_nsPerStamp[r.benchmark_name()] = nsPerPass / it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto brush = m_nsPerStamp.find("BM_SplineBrushPass"), floor = m_nsPerStamp.find("BM_Floor");
    if (brush == m_nsPerStamp.end() || floor == m_nsPerStamp.end() || floor->second <= 0) return;
    std::printf("spline brush pass: %.2f ns per stamp, floor %.2f ns per stamp, ratio %.2fx\n", brush->second,
                floor->second, brush->second / floor->second);
  }

 private:
  std::map<std::string, double> m_nsPerStamp;
};

}  // namespace

int main(int argc, char** argv) {
  Engine::Log::SetStderrEnabled(false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
