// Render benchmarks, each figure beside a comparison measured in the same run:
//   stamps:  rotated, textured, mask-clipped "Brush/Stamp" stamps into a
//            2048x1536 canvas, against libmypaint dabs of the same diameter
//            and pixman's bilinear transformed OVER of the same texture
//            through the same mask;
//   bucket:  one canvas-sized "Brush/StampRegion" stamp whose region is a
//            third of the canvas, against memcpy of
//            the canvas;
//   encode:  PNG of a painted canvas (our settings) against libpng's default
//            level, and JPEG of its 440-wide icon.
// Run on one core (scripts/bench uses taskset); libmypaint is held to one
// OpenMP thread.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "bench/common/ratio_reporter.h"
#include "bench/render/bench_scene.h"
#include "engine/core/random.h"
#include "engine/image/image.h"

namespace {

using namespace Engine;
using RenderBench::kCanvasH;
using RenderBench::kCanvasW;

// Iteration times in the results table therefore cover 16 stamps, not one.
constexpr int kBatch = 16;  // stamps per iteration

struct StampSpot {
  Vector2 pos;  // canvas-centred
  float degrees;
};

// Built once from a fixed seed. Each stamp benchmark walks the list from index 0, so our stamps,
// libmypaint's dabs and pixman's composites use the same places and angles. A rotated 200-pixel
// stamp reaches 141 pixels from its centre, so one at x = 900 can extend to 1041, past the canvas
// edge at 1024.
const std::vector<StampSpot>& Spots() {
  static std::vector<StampSpot> spots = [] {
    std::vector<StampSpot> s;
    Random::InitState(99);
    for (int i = 0; i < 4096; ++i)
      s.push_back({{Random::Range(-900.0f, 900.0f), Random::Range(-650.0f, 650.0f)}, Random::Range(0.0f, 360.0f)});
    return s;
  }();
  return spots;
}

// Kept for the whole process, so its canvas carries paint from one benchmark to the next and its
// single quad holds whatever the last draw left. Drawing code has to set up the quad itself.
RenderBench::Scene& SharedScene() {
  static RenderBench::Scene scene;
  return scene;
}

// kIsRate divides the totals by the elapsed time. Pixels count the stamp's full square, not the
// disc inside it: 10 iterations at diameter 64 give 160 stamps and 160 * 4096 = 655360 pixels.
void SetStampCounters(benchmark::State& state, int diameter) {
  double stamps = double(state.iterations()) * kBatch;
  state.counters["stamps/s"] = benchmark::Counter(stamps, benchmark::Counter::kIsRate);
  state.counters["pixels/s"] = benchmark::Counter(stamps * diameter * diameter, benchmark::Counter::kIsRate);
}

// The spot index runs on across iterations and wraps after 4096 stamps, or 256 batches. Refilling
// the shared quad is part of the measured time, along with drawing it.
void Stamps(benchmark::State& state, Material& material) {
  auto& scene = SharedScene();
  int d = int(state.range(0));
  size_t i = 0;
  const Color colour(0.9f, 0.3f, 0.2f, 0.8f);
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k, ++i) {
      const StampSpot& s = Spots()[i % Spots().size()];
      Matrix4x4 m = scene.PrepareStamp(s.pos, float(d), s.degrees, colour);
      Graphics::DrawMesh(*scene.quad, m, material, scene.view);
    }
    // Makes the compiler treat the written pixels as observed, so it can't drop the work.
    benchmark::ClobberMemory();
  }
  SetStampCounters(state, d);
}
void BM_Stamp(benchmark::State& state) { Stamps(state, *SharedScene().stamp); }
BENCHMARK(BM_Stamp)->Arg(24)->Arg(64)->Arg(200);
// The same stamps confined to the region under the line's origin instead of the mask.
void BM_RegionStamp(benchmark::State& state) { Stamps(state, *SharedScene().regionBrush); }
BENCHMARK(BM_RegionStamp)->Arg(24)->Arg(64)->Arg(200);

void BM_MyPaintDab(benchmark::State& state) {
  static MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kCanvasW, kCanvasH);
  auto* s = reinterpret_cast<MyPaintSurface*>(mypaint_fixed_tiled_surface_interface(surface));
  int d = int(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    // libmypaint queues dabs per tile and rasterises them when the atomic section ends, so both
    // calls must stay inside the timed loop.
    mypaint_surface_begin_atomic(s);
    for (int k = 0; k < kBatch; ++k, ++i) {
      const StampSpot& p = Spots()[i % Spots().size()];
      // Spots are relative to the canvas centre and the surface counts from its corner, so (-900,
      // -650) becomes (124, 118). The dab takes a radius, hence d / 2. Colour and opacity repeat
      // those in Stamps. With an aspect ratio of 1 the dab is round, so the angle doesn't change
      // its shape.
      mypaint_surface_draw_dab(s, p.pos.x + kCanvasW / 2.0f, p.pos.y + kCanvasH / 2.0f, d / 2.0f, 0.9f, 0.3f, 0.2f,
                               0.8f, 0.5f, 1.0f, 1.0f, p.degrees, 0.0f, 0.0f);
    }
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
  }
  SetStampCounters(state, d);
}
BENCHMARK(BM_MyPaintDab)->Arg(24)->Arg(64)->Arg(200);

void BM_PixmanOver(benchmark::State& state) {
  auto& scene = SharedScene();
  static std::vector<uint32_t> canvasBits(size_t(kCanvasW) * kCanvasH, 0);
  static std::vector<uint32_t> brushBits;
  static std::vector<uint8_t> maskBits;
  static pixman_image_t *dst = nullptr, *src = nullptr, *mask = nullptr;
  // The library calls this function once or more per size, so the images are made on the first
  // call only. pixman keeps the pointers it is given: the vectors are static, and each is filled
  // to its final size before an image is created over it.
  if (!dst) {
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCanvasW, kCanvasH, canvasBits.data(), kCanvasW * 4);
    const Texture2D& b = *scene.brush;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        Color32 p = b.Row(y)[x];  // premultiplied for pixman
        brushBits.push_back(uint32_t(p.a) << 24 | uint32_t(p.r * p.a / 255) << 16 | uint32_t(p.g * p.a / 255) << 8 |
                            uint32_t(p.b * p.a / 255));
      }
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(), brushBits.data(), b.Width() * 4);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // pixman needs rows of whole 32-bit words. A width of 2046 would round up to 2048; 2048 stays
    // as it is.
    int maskStride = (kCanvasW + 3) & ~3;
    maskBits.assign(size_t(maskStride) * kCanvasH, 0);
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kCanvasW; ++x) maskBits[size_t(y) * maskStride + x] = scene.mask->Row(y)[x].a;
    mask = pixman_image_create_bits(PIXMAN_a8, kCanvasW, kCanvasH, reinterpret_cast<uint32_t*>(maskBits.data()),
                                    maskStride);
  }
  int d = int(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k, ++i) {
      const StampSpot& p = Spots()[i % Spots().size()];
      float cx = p.pos.x + kCanvasW / 2.0f, cy = p.pos.y + kCanvasH / 2.0f;
      double a = p.degrees * 0.017453292519943295, c = std::cos(a), s = std::sin(a);
      // Side of the upright square that encloses the rotated stamp: 64 pixels at 45 degrees need
      // 64 * 1.414 = 90.5, so 91.
      int box = int(std::ceil(d * (std::fabs(c) + std::fabs(s))));
      int x0 = int(cx) - box / 2, y0 = int(cy) - box / 2;
      // Destination (box-relative) to brush texel: undo the rotation and scale.
      pixman_f_transform ft;
      // Each call applies after the ones before it, so the order matters: move the stamp's centre
      // to the origin, turn back by the angle, scale to the 128-texel brush, then move to its
      // middle. With d = 64, the centre lands on texel (64, 64), and a point 32 pixels along the
      // stamp's own x axis lands on 64 + 32 * 2 = 128, the brush's edge.
      pixman_f_transform_init_translate(&ft, x0 - cx, y0 - cy);
      pixman_f_transform_rotate(&ft, nullptr, c, -s);
      pixman_f_transform_scale(&ft, nullptr, 128.0 / d, 128.0 / d);
      pixman_f_transform_translate(&ft, nullptr, 64, 64);
      pixman_transform t;
      pixman_transform_from_pixman_f_transform(&t, &ft);
      pixman_image_set_transform(src, &t);
      // The mask offset equals the destination offset, which keeps the mask fixed to the canvas.
      // Box corners outside the brush read as transparent, since the source doesn't repeat, and
      // OVER leaves those pixels alone.
      pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, x0, y0, x0, y0, box, box);
    }
    benchmark::ClobberMemory();
  }
  SetStampCounters(state, d);
}
BENCHMARK(BM_PixmanOver)->Arg(24)->Arg(64)->Arg(200);

void BM_BucketFill(benchmark::State& state) {
  auto& scene = SharedScene();
  for (auto _ : state) {
    // Supplies the colours and an unrotated matrix at the origin. Its one-pixel positions and UV
    // set 1 are replaced below.
    Matrix4x4 m = scene.PrepareStamp({0, 0}, 1, 0, Color(0.2f, 0.6f, 0.9f, 1));
    // A canvas-sized stamp: scale the unit quad to the canvas.
    Vector3 v[6] = {{-1024, -768, 0}, {-1024, 768, 0}, {1024, -768, 0}, {1024, -768, 0}, {1024, 768, 0}, {-1024, 768, 0}};
    // Same corner order as the vertices, covering the whole region map. Without this, UV set 1
    // would span a single canvas pixel.
    const Vector2 uv2[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    scene.quad->SetVertices(v);
    scene.quad->SetUVs(1, uv2);
    Graphics::DrawMesh(*scene.quad, m, *scene.region, scene.view);
    benchmark::ClobberMemory();
  }
  // Counts the whole canvas, as BM_MemcpyCanvas does, although only a third is poured. The cast
  // comes first because 12582912 bytes per iteration would overflow an int at 171 iterations.
  state.SetBytesProcessed(int64_t(state.iterations()) * kCanvasW * kCanvasH * 4);
}
BENCHMARK(BM_BucketFill)->Unit(benchmark::kMillisecond);

void BM_MemcpyCanvas(benchmark::State& state) {
  static std::vector<Color32> a(size_t(kCanvasW) * kCanvasH), b(size_t(kCanvasW) * kCanvasH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(Color32));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kCanvasW * kCanvasH * 4);
}
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMillisecond);

// Paints in a scene of its own, so the image doesn't depend on which stamp benchmarks ran before.
// The pixels are copied out because that scene ends with the lambda.
ImageData& PaintedCanvas() {
  static ImageData image = [] {
    RenderBench::Scene scene;
    RenderBench::PaintCanvas(scene, 4000);
    ImageData img;
    img.width = kCanvasW;
    img.height = kCanvasH;
    img.channels = 4;
    auto* p = reinterpret_cast<const uint8_t*>(scene.canvas->PixelData());
    img.pixels.assign(p, p + size_t(kCanvasW) * kCanvasH * 4);
    // MARROWFEN_BENCH_DUMP=<file.png> writes the painted canvas, to look at.
    if (const char* path = std::getenv("MARROWFEN_BENCH_DUMP")) {
      // Runs at most once per process, when the canvas is first needed. If the file can't be
      // opened, the dump is skipped and the benchmark goes on.
      auto bytes = PngCodec::Encode(img);
      if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
    return img;
  }();
  return image;
}

// The image is built while the arguments are evaluated, before timing starts. "bytes" is the size
// of one encoded image, not a rate.
void Encode(benchmark::State& state, const ImageData& image, PngEncodeOptions options) {
  size_t bytes = 0;
  for (auto _ : state) bytes = PngCodec::Encode(image, options).size();
  state.counters["bytes"] = double(bytes);
}

// Empty braces take the defaults of PngEncodeOptions, so changing those changes this figure. The
// comparison below spells its options out and stays put.
void BM_PngCanvasOurs(benchmark::State& state) { Encode(state, PaintedCanvas(), {}); }
void BM_PngCanvasLibpngDefault(benchmark::State& state) { Encode(state, PaintedCanvas(), {6, false, false}); }
BENCHMARK(BM_PngCanvasOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngCanvasLibpngDefault)->Unit(benchmark::kMillisecond);

// 440 x 330 keeps the canvas's 4:3 shape: 440 * 1536 / 2048 = 330.
ImageData& Icon() {
  static ImageData icon = [] {
    Texture2D canvas(kCanvasW, kCanvasH);
    std::memcpy(canvas.PixelData(), PaintedCanvas().pixels.data(), PaintedCanvas().pixels.size());
    RenderTexture small(440, 330);
    Graphics::Blit(&canvas, &small);
    ImageData img;
    img.width = 440;
    img.height = 330;
    img.channels = 4;
    auto* p = reinterpret_cast<const uint8_t*>(small.PixelData());
    img.pixels.assign(p, p + 440 * 330 * 4);
    return img;
  }();
  return icon;
}

void BM_JpegIcon(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = JpegCodec::Encode(Icon(), 100).size();
  state.counters["bytes"] = double(bytes);
}
void BM_PngIconLibpngDefault(benchmark::State& state) { Encode(state, Icon(), {6, false, false}); }
BENCHMARK(BM_JpegIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngIconLibpngDefault)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("OMP_NUM_THREADS", "1", 1);  // libmypaint processes tiles with OpenMP
  return BenchCommon::RunWithRatios(argc, argv, [](const BenchCommon::RatioReporter& r) {
    // These must match the Arg values above, because the names, such as BM_Stamp/24, are rebuilt
    // as strings. An unknown name gives 0.
    for (const char* d : {"24", "64", "200"}) {
      double ours = r.Counter(std::string("BM_Stamp/") + d, "stamps/s");
      double mypaint = r.Counter(std::string("BM_MyPaintDab/") + d, "stamps/s");
      double pixman = r.Counter(std::string("BM_PixmanOver/") + d, "stamps/s");
      double region = r.Counter(std::string("BM_RegionStamp/") + d, "stamps/s");
      // A command-line filter may have left this size out. Missing comparisons print as 0.00x
      // instead of dividing by zero.
      if (ours <= 0) continue;
      std::printf("  stamp %3s px: %10.0f stamps/s  %6.2fx libmypaint  %6.2fx pixman  (region stamps %.2fx libmypaint)\n",
                  d, ours, mypaint > 0 ? ours / mypaint : 0, pixman > 0 ? ours / pixman : 0,
                  mypaint > 0 ? region / mypaint : 0);
    }
    // Stamp ratios above 1 mean we are faster, but these are times, so above 1 means slower. The
    // "ms" label relies on both benchmarks being registered in milliseconds.
    r.PrintRatio("bucket fill (a third of the canvas)", r.Time("BM_BucketFill"), "ms", r.Time("BM_MemcpyCanvas"),
                 "memcpy of the canvas");
    r.PrintRatio("canvas PNG time", r.Time("BM_PngCanvasOurs"), "ms", r.Time("BM_PngCanvasLibpngDefault"),
                 "libpng default");
    r.PrintRatio("canvas PNG size", r.Counter("BM_PngCanvasOurs", "bytes"), "bytes",
                 r.Counter("BM_PngCanvasLibpngDefault", "bytes"), "libpng default");
    r.PrintRatio("icon JPEG (440x330, quality 100)", r.Time("BM_JpegIcon"), "ms", r.Time("BM_PngIconLibpngDefault"),
                 "its default PNG");
  });
}
