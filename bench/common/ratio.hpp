// Side-by-side benchmark reporting.
//
// Name every benchmark "<implementation>:<case>[/<args>]", for example
// "family:add_1word" and "mpz_class:add_1word". After the usual console
// output the program prints, for every case, the family's time and the ratio
// of each peer's time to it (above 1 means the family is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_ratio {

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      std::string name = r.run_name.str();
      auto colon = name.find(':');
      if (colon == std::string::npos) continue;
      std::string impl = name.substr(0, colon), kase = name.substr(colon + 1);
      if (order_.find(kase) == order_.end()) order_[kase] = order_.size();
      times_[kase][impl] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<size_t, std::string>> cases;
    for (auto& [k, i] : order_) cases.emplace_back(i, k);
    std::sort(cases.begin(), cases.end());
    std::printf("\n%-44s %14s   %s\n", "case", "family", "peer/family time ratio (>1: family faster)");
    for (auto& [_, k] : cases) {
      auto& m = times_[k];
      auto f = m.find("family");
      if (f == m.end()) continue;
      std::printf("%-44s %11.1f ns  ", k.c_str(), f->second);
      for (auto& [impl, t] : m)
        if (impl != "family") std::printf("  %s %.2fx", impl.c_str(), t / f->second);
      std::printf("\n");
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, size_t> order_;
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace bench_ratio

#define FAMILY_BENCH_MAIN()                                           \
  int main(int argc, char** argv) {                                   \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    bench_ratio::Reporter reporter;                                   \
    benchmark::RunSpecifiedBenchmarks(&reporter);                     \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
