// Mixing 32 playing voices into a 48 kHz stereo buffer, against a floor of
// summing the same 32 source buffers into the output with no mixer around it.
// Figures: ns per output sample (one float of the interleaved stereo buffer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/audio.h"

namespace {

// The floor's inner loop, kept out of line with non-aliasing pointers so it
// vectorises the same way the mixer's does.
__attribute__((noinline)) void Sum(float* __restrict out, const float* __restrict src, int n) {
  for (int i = 0; i < n; ++i) out[i] += src[i];
}

constexpr int kVoices = 32;
constexpr int kFrames = 1024;       // one device buffer, ~21 ms
constexpr int kClipFrames = 48000;  // one second, looping

std::vector<std::shared_ptr<Engine::AudioClip>> MakeClips(int rate = 48000) {
  std::vector<std::shared_ptr<Engine::AudioClip>> clips;
  for (int v = 0; v < kVoices; ++v) {
    std::vector<float> s(2 * kClipFrames);
    for (int i = 0; i < kClipFrames; ++i) s[2 * i] = s[2 * i + 1] = 0.1f * std::sin(0.01f * (v + 1) * i);
    clips.push_back(Engine::AudioClip::Create("voice", 2, rate, std::move(s)));
  }
  return clips;
}

// range(0): the clips' sample rate; 48000 mixes without resampling.
void BM_Mix32Voices(benchmark::State& state) {
  auto clips = MakeClips(static_cast<int>(state.range(0)));
  Engine::AudioMixer mixer;
  mixer.SetSampleRate(48000);
  for (int v = 0; v < kVoices; ++v) {
    auto voice = mixer.CreateVoice();
    mixer.SetClip(voice, clips[v]);
    mixer.SetLoop(voice, true);
    mixer.SetVolume(voice, 0.5f);
    mixer.Play(voice, v * 0.01);
  }
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2 * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices)->Arg(48000)->Arg(22050);

// Floor: the same buffers (same offsets, wrapping the same way) summed plainly.
void BM_Floor_Sum32Buffers(benchmark::State& state) {
  auto clips = MakeClips();
  std::vector<int64_t> pos(kVoices);
  for (int v = 0; v < kVoices; ++v) pos[v] = static_cast<int64_t>(v * 0.01 * 48000);
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    std::memset(out.data(), 0, out.size() * sizeof(float));
    for (int v = 0; v < kVoices; ++v) {
      const float* src = clips[v]->Data().data();
      int done = 0;
      while (done < kFrames) {
        int n = static_cast<int>(std::min<int64_t>(kFrames - done, kClipFrames - pos[v]));
        Sum(out.data() + 2 * done, src + 2 * pos[v], 2 * n);
        done += n;
        pos[v] = (pos[v] + n) % kClipFrames;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 2 * kFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Floor_Sum32Buffers);

// Prints the console table, then the mixer's figure as a ratio of the floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("ns_per_sample");
      if (it == r.counters.end()) continue;
      // With repetitions, the median stands for the run; other aggregates are skipped.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      double ns = it->second.value * 1e9;  // seconds to ns
      const std::string name = r.benchmark_name();
      if (name.find("Floor") != std::string::npos)
        m_floor = ns;
      else if (name.find("22050") != std::string::npos)
        m_resampled = ns;
      else
        m_mix = ns;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (m_mix > 0 && m_floor > 0)
      std::printf("\nmix 32 voices at 48 kHz: %.3f ns/sample, floor %.3f ns/sample, ratio %.2f (goal <= 2)\n", m_mix,
                  m_floor, m_mix / m_floor);
    if (m_resampled > 0 && m_floor > 0)
      std::printf("mix 32 voices from 22.05 kHz (resampled): %.3f ns/sample, ratio %.2f to the same floor\n",
                  m_resampled, m_resampled / m_floor);
  }

 private:
  double m_mix = 0, m_resampled = 0, m_floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
