// For the programs that time whole runs (compile_ratio, log_ratio): the
// benchmark flags they honour, the median of a round's figures and Google
// Benchmark's filter rule.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace bench_runs {

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Whether --benchmark_filter=filter selects name: a regular expression, a
// leading '-' negating it; empty or "all" selects everything.
inline bool selected(std::string filter, const std::string& name) {
  if (filter.empty() || filter == "all") return true;
  const bool negated = filter[0] == '-';
  if (negated) filter.erase(0, 1);
  try {
    return std::regex_search(name, std::regex(filter)) != negated;
  } catch (const std::regex_error&) {
    return false;
  }
}

// --benchmark_filter, and --benchmark_min_time below 0.5 s for one round
// instead of five (a quick try); the other flags belong to the benchmark
// programs.
struct Flags {
  int rounds = 5;
  std::string filter;
};
inline Flags flags(int argc, char** argv) {
  Flags f;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--benchmark_filter=")) f.filter = a.substr(19);
    if (a.starts_with("--benchmark_min_time=") && std::strtod(argv[i] + 21, nullptr) < 0.5) f.rounds = 1;
  }
  return f;
}

}  // namespace bench_runs
