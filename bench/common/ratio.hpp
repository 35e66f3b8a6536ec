// Side-by-side benchmark reporting.
//
// Name every benchmark "<implementation>:<case>[/<args>]", for example
// "family:add_1word" and "mpz_class:add_1word". After the usual console
// output the program prints a table (table.hpp): for every case, each
// implementation's time per operation and the ratio of each peer's time to
// the family's (above 1 means the family is faster). A benchmark that does
// n operations per iteration says so with st.SetItemsProcessed(st.iterations() * n);
// its times are then per operation.
//
// Built with FAMILY_BENCH_RESULTS (a directory) and FAMILY_BENCH_LIBRARY,
// the program also leaves its results there for bench_summary.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table.hpp"

namespace bench_ratio {

// Colour only on a terminal, unless --benchmark_color says otherwise.
inline benchmark::ConsoleReporter::OutputOptions consoleOptions(int argc, char** argv) {
  bool colour = isatty(fileno(stdout)) != 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i], flag = "--benchmark_color=";
    if (a.substr(0, flag.size()) != flag) continue;
    a.remove_prefix(flag.size());
    if (a == "true" || a == "yes" || a == "1" || a == "always") colour = true;
    if (a == "false" || a == "no" || a == "0" || a == "never") colour = false;
  }
  return colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

class Reporter : public benchmark::ConsoleReporter {
 public:
  Reporter(OutputOptions opts, std::string program) : ConsoleReporter(opts), program_(std::move(program)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // One figure per benchmark: the median when there are repetitions.
      if (r.run_type == Run::RT_Aggregate ? r.aggregate_name != "median" : r.repetitions > 1) continue;
      std::string name = r.run_name.str();
      const auto colon = name.find(':');
      if (colon == std::string::npos) continue;
      Result res;
      res.impl = name.substr(0, colon);
      res.kase = name.substr(colon + 1);
      for (const std::string rt : {"/real_time", "/manual_time"})
        if (const auto p = res.kase.find(rt); p != std::string::npos) res.kase.erase(p, rt.size());
      res.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (const auto it = r.counters.find("items_per_second"); it != r.counters.end() && it->second.value > 0)
        res.ops = itemsPerIteration(r, it->second.value);
      res.seconds /= res.ops;
#ifdef FAMILY_BENCH_LIBRARY
      res.library = FAMILY_BENCH_LIBRARY;
#endif
      results_.push_back(std::move(res));
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    printTable(stdout, program_, results_);
#ifdef FAMILY_BENCH_RESULTS
    writeResults(resultsPath(program_), results_);
#endif
  }

  static std::string resultsPath([[maybe_unused]] const std::string& program) {
#ifdef FAMILY_BENCH_RESULTS
    return std::string(FAMILY_BENCH_RESULTS) + "/" + program + ".tsv";
#else
    return "";
#endif
  }

 private:
  // items_per_second is a rate over the benchmark's own clock, CPU or real
  // time, which the run does not record: on that clock the count per
  // iteration comes out whole.
  static double itemsPerIteration(const Run& r, double rate) {
    const double n = double(r.iterations);
    const double byCpu = rate * r.cpu_accumulated_time / n, byReal = rate * r.real_accumulated_time / n;
    const auto off = [](double x) { return std::abs(x - std::round(x)) / std::max(x, 1.0); };
    return std::max(1.0, std::round(off(byCpu) <= off(byReal) ? byCpu : byReal));
  }

  std::string program_;
  std::vector<Result> results_;
};

inline std::string programName(const char* argv0) {
  const char* slash = std::strrchr(argv0, '/');
  return slash ? slash + 1 : argv0;
}

inline int main(int argc, char** argv) {
  const std::string program = programName(argv[0]);
  // A run that measures nothing (a filter that matches none) leaves no old figures behind.
  if (const std::string p = Reporter::resultsPath(program); !p.empty()) std::remove(p.c_str());
  Reporter reporter(consoleOptions(argc, argv), program);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_ratio

#define FAMILY_BENCH_MAIN() \
  int main(int argc, char** argv) { return bench_ratio::main(argc, argv); }
