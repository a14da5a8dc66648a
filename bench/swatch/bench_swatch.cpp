// Stamping through the authored brushes on a 2048x1536 canvas:
//   BM_BucketFill     one whole bucket fill, tap to last stamp, as a fill
//                     processor drives it (32 passes with their previews,
//                     then the region-confined stamp), against BM_CanvasCopy,
//                     a memcpy of the canvas.
//   BM_CrayonStroke   a crayon stroke of 1000 stamps 64 pixels wide through
//                     the real graph, one pass per input point, against
//                     BM_RawStamps, the same recorded quads rasterised again
//                     straight from one command buffer.
// Each pass is its own frame (App::Tick), so stamp quads recycle as in the game.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/ratio_reporter.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "painting/brush/brush.h"
#include "painting/brush/material/material.h"

namespace {

using namespace FernHall::Games::Painting::Tools;
using Engine::Vector2;
constexpr int kW = 2048, kH = 1536;

class BenchCanvas : public IPaintingCanvas {
 public:
  BenchCanvas() {
    target.Create();
    screenTarget.Create();
    auto* go = Engine::GameObject::Create("StampCamera");
    go->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->SetEnabled(false);
    camera->SetOrthographicSize(kH / 2.0f);
    camera->SetAspect(float(kW) / kH);
    view = camera->WorldToCameraMatrix();
    projection = camera->ProjectionMatrix();
    Engine::GameObject::DestroyImmediate(go);
    // Four regions: quadrants with a disc in the middle.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float dx = x - kW / 2.0f, dy = y - kH / 2.0f;
        const bool disc = dx * dx + dy * dy < 400.0f * 400.0f;
        region.PixelData()[y * kW + x] =
            disc ? Engine::Color32(255, 255, 0, 255) : Engine::Color32(x < kW / 2 ? 200 : 0, y < kH / 2 ? 200 : 0, 90, 255);
      }
    region.SetFilterMode(Engine::FilterMode::Point);
    region.SetWrapMode(Engine::TextureWrapMode::Clamp);
    region.MarkChanged();
  }
  Vector2 position() const override { return {0, 0}; }
  float canvasWidth() const override { return kW; }
  float canvasHeight() const override { return kH; }
  int renderWidth() const override { return kW; }
  int renderHeight() const override { return kH; }
  float brushOffset() const override { return -1; }
  Engine::Color defaultBGColor() const override { return {1, 1, 1, 1}; }
  Engine::CommandBuffer* commandBuffer() const override { return const_cast<Engine::CommandBuffer*>(&buffer); }
  Engine::CommandBuffer* screenCommandBuffer() const override {
    return withPreview ? const_cast<Engine::CommandBuffer*>(&screen) : nullptr;
  }
  Engine::Texture2D* maskTexture() const override { return nullptr; }
  Engine::Texture2D* regionTexture() const override { return useRegion ? const_cast<Engine::Texture2D*>(&region) : nullptr; }

  // One frame: a pass over the line, then both buffers run (the preview
  // onto a screen-sized target, as the drawing layer shows it).
  void Pass(PaintingBrushContext& line) {
    Engine::App::Tick();
    for (Engine::CommandBuffer* b : {&buffer, &screen}) {
      b->SetRenderTarget(b == &buffer ? &target : &screenTarget);
      b->SetViewProjectionMatrices(view, projection);
    }
    line.ApplyFilters();
    Engine::Graphics::ExecuteCommandBuffer(buffer);
    Engine::Graphics::ExecuteCommandBuffer(screen);
    buffer.Clear();
    screen.Clear();
  }

  bool useRegion = true;
  bool withPreview = true;
  Engine::RenderTexture target{kW, kH}, screenTarget{kW, kH};
  Engine::Texture2D region{kW, kH};
  Engine::CommandBuffer buffer{"PaintingBuffer-Bench"}, screen{"PaintingBuffer-Preview"};
  Engine::Matrix4x4 view, projection;
};

std::shared_ptr<PaintingBrush> Brush(const char* file) {
  Engine::Application::SetContentPath(MARROWFEN_SOURCE_DIR "/content");
  Engine::Log::SetStderrEnabled(false);
  PaintingBrushAssetResolver::Install();
  return PaintingBrushLoader::LoadFile(std::string(MARROWFEN_SOURCE_DIR "/content/brushes/") + file);
}

void BM_CanvasCopy(benchmark::State& state) {
  std::vector<Engine::Color32> a(size_t(kW) * kH, Engine::Color32(10, 20, 30, 255)), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(a[0]));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMillisecond);

// Argument 1: with the growing preview drawn each frame; 0: the canvas's work only.
void BM_BucketFill(benchmark::State& state) {
  Engine::App::Reset();
  auto bucket = Brush("bucket.json");
  BenchCanvas canvas;
  canvas.withPreview = state.range(0) != 0;
  PaintingLineConfig config;
  config.brush = bucket.get();
  config.pointColor.SetColor({0.9f, 0.3f, 0.1f, 1});
  const Vector2 tap{-600, 400};
  for (auto _ : state) {
    config.scale = 0;
    PaintingBrushContext line(&canvas, &config);
    line.ResetBrushContext();
    line.AddPoint(tap, false);
    canvas.Pass(line);
    for (int frame = 1; frame <= 31; ++frame) {
      config.scale += 0.1f;
      line.AddPoint(tap, false);
      if (config.scale >= 3) line.AddPoint(tap, true);
      canvas.Pass(line);
    }
  }
}
BENCHMARK(BM_BucketFill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The crayon's input: a wave across the canvas, a point every 25 units.
std::vector<Vector2> Wave() {
  std::vector<Vector2> points;
  for (int i = 0; i < 200; ++i) points.push_back({-900 + i * 10.0f, 500 * std::sin(i * 0.05f)});
  return points;
}

// A copy of a recorded quad, so it outlives the pool's reuse of the original.
std::unique_ptr<Engine::Mesh> CopyQuad(const Engine::Mesh& m) {
  auto copy = std::make_unique<Engine::Mesh>();
  copy->SetVertices(m.Vertices());
  for (int ch = 0; ch < Engine::Mesh::kUVChannels; ++ch) copy->SetUVs(ch, m.UVs(ch));
  copy->SetColors(m.Colors());
  copy->SetTriangles(m.Triangles());
  copy->RecalculateBounds();
  return copy;
}

struct CrayonRun {
  std::shared_ptr<PaintingBrush> crayon = Brush("crayon.json");
  PaintingLineConfig config;
  CrayonRun() {
    config.brush = crayon.get();
    config.scale = 2;  // 32-pixel base size: 64-pixel stamps
    config.spacing = 3.9f;  // about 1000 stamps along the wave
    config.pointColor.SetColor({0.2f, 0.5f, 0.9f, 1});
  }
  // Draws the whole stroke, one frame per input point; with `raw`, every
  // recorded quad is also copied into it (meshes kept in `meshes`).
  long long Stroke(BenchCanvas& canvas, Engine::CommandBuffer* raw = nullptr,
                   std::vector<std::unique_ptr<Engine::Mesh>>* meshes = nullptr) {
    PaintingBrushContext line(&canvas, &config);
    line.ResetBrushContext();
    auto points = Wave();
    long long stamps = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      line.AddPoint(points[i], i + 1 == points.size());
      Engine::App::Tick();
      canvas.buffer.SetRenderTarget(&canvas.target);
      canvas.buffer.SetViewProjectionMatrices(canvas.view, canvas.projection);
      line.ApplyFilters();
      for (auto& c : canvas.buffer.Commands()) {
        if (c.type != Engine::RenderCommandType::DrawMesh) continue;
        ++stamps;
        if (raw) {
          meshes->push_back(CopyQuad(*c.mesh.Get()));
          raw->DrawMesh(meshes->back().get(), c.matrix, c.material.Get());
        }
      }
      Engine::Graphics::ExecuteCommandBuffer(canvas.buffer);
      canvas.buffer.Clear();
      canvas.screen.Clear();
    }
    return stamps;
  }
};

void BM_CrayonStroke(benchmark::State& state) {
  Engine::App::Reset();
  BenchCanvas canvas;
  canvas.useRegion = false;
  CrayonRun run;
  long long stamps = 0;
  for (auto _ : state) stamps = run.Stroke(canvas);
  state.counters["stamps"] = double(stamps);
}
BENCHMARK(BM_CrayonStroke)->Unit(benchmark::kMillisecond);

void BM_RawStamps(benchmark::State& state) {
  Engine::App::Reset();
  BenchCanvas canvas;
  canvas.useRegion = false;
  CrayonRun run;
  Engine::CommandBuffer raw("Raw");
  raw.SetRenderTarget(&canvas.target);
  raw.SetViewProjectionMatrices(canvas.view, canvas.projection);
  std::vector<std::unique_ptr<Engine::Mesh>> meshes;
  run.Stroke(canvas, &raw, &meshes);
  for (auto _ : state) Engine::Graphics::ExecuteCommandBuffer(raw);
  state.counters["stamps"] = double(meshes.size());
}
BENCHMARK(BM_RawStamps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return BenchCommon::RunWithRatios(argc, argv, [](const BenchCommon::RatioReporter& r) {
    const double copy = r.Time("BM_CanvasCopy");
    r.PrintRatio("bucket fill with previews", r.Time("BM_BucketFill/1"), "ms", copy, "canvas copy");
    r.PrintRatio("bucket fill, canvas only", r.Time("BM_BucketFill/0"), "ms", copy, "canvas copy");
    r.PrintRatio("crayon stroke", r.Time("BM_CrayonStroke"), "ms", r.Time("BM_RawStamps"), "its raw stamps");
  });
}
