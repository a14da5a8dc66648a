#pragma once
// A console reporter that keeps every run's time and counters, then prints
// the program's figures as ratios to their floors (measured in the same run)
// after the usual table. With --benchmark_repetitions the medians stand for
// each benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace BenchCommon {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using Printer = std::function<void(const RatioReporter&)>;
  explicit RatioReporter(Printer printer) : m_printer(std::move(printer)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      std::string name = r.run_name.str();
      m_time[name] = r.GetAdjustedRealTime();
      for (auto& [counterName, counter] : r.counters) m_counter[name + ":" + counterName] = counter.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios to the floors measured in this run:\n");
    m_printer(*this);
  }

  // Time per iteration in the benchmark's unit; 0 when it did not run.
  double Time(const std::string& name) const { return Find(m_time, name); }
  double Counter(const std::string& name, const std::string& counter) const {
    return Find(m_counter, name + ":" + counter);
  }
  // "  label: 12.3 ms = 4.56x floor-label"; nothing when either did not run.
  void PrintRatio(const char* label, double value, const char* unit, double floor, const char* floorLabel) const {
    if (value <= 0 || floor <= 0) return;
    std::printf("  %s: %.3f %s = %.2fx %s\n", label, value, unit, value / floor, floorLabel);
  }

 private:
  static double Find(const std::map<std::string, double>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
  }
  Printer m_printer;
  std::map<std::string, double> m_time, m_counter;
};

// Runs the benchmarks selected on the command line with a RatioReporter.
inline int RunWithRatios(int argc, char** argv, RatioReporter::Printer printer) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(printer));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchCommon
