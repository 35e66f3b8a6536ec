// Times the compilation of the consumer program over the family's common
// headers against the same program over gmpxx and std::unordered_map, in
// alternate rounds, and prints family time / peer time with both medians.
//
// Of the benchmark flags it honours --benchmark_filter (the case is named
// "compile_consumer"), --benchmark_min_time (below 0.5 s: one round only, for
// a quick try), --benchmark_list_tests and --help; the others belong to the
// benchmark programs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Side {
  std::string name, command;
  std::vector<double> seconds;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool timeOnce(Side& s) {
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(s.command.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (rc != 0) {
    std::fprintf(stderr, "compile_ratio: the %s program does not compile:\n  %s\n", s.name.c_str(), s.command.c_str());
    return false;
  }
  s.seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
  return true;
}

// Google Benchmark's rule: a leading '-' negates the pattern.
bool selected(std::string filter, const std::string& name) {
  if (filter.empty() || filter == "all") return true;
  const bool negated = filter[0] == '-';
  if (negated) filter.erase(0, 1);
  try {
    return std::regex_search(name, std::regex(filter)) != negated;
  } catch (const std::regex_error&) {
    return false;
  }
}

constexpr const char* usage =
    "usage: compile_ratio [--benchmark_filter=<regex>] [--benchmark_min_time=<seconds>]\n"
    "                     [--benchmark_list_tests={true|false}]\n"
    "Times the compilation of a consumer program over the family's common headers against\n"
    "the same program over gmpxx and std::unordered_map: five alternate rounds (one when the\n"
    "minimum time is below 0.5), the medians and family / peer. The cases are\n"
    "family:compile_consumer and peer:compile_consumer; other flags are ignored.\n";

bool flagOn(std::string_view value) { return value == "true" || value == "yes" || value == "1"; }

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  std::string filter;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (a.starts_with("--benchmark_filter=")) filter = a.substr(19);
    if (a.starts_with("--benchmark_min_time=") && std::strtod(argv[i] + 21, nullptr) < 0.5) rounds = 1;
    if (a == "--benchmark_list_tests") list = true;
    if (a.starts_with("--benchmark_list_tests=")) list = flagOn(a.substr(23));
  }
  const char* names[] = {"family:compile_consumer", "peer:compile_consumer"};
  if (list) {
    for (const char* n : names)
      if (selected(filter, n)) std::printf("%s\n", n);
    return 0;
  }
  const std::string note = std::string(FAMILY_BENCH_RESULTS) + "/compile.txt";
  std::remove(note.c_str());
  if (!selected(filter, names[0]) && !selected(filter, names[1])) return 0;

  std::vector<Side> sides;
  std::ifstream in(FAMILY_COMPILE_COMMANDS);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) sides.push_back({line.substr(0, tab), line.substr(tab + 1), {}});
  }
  if (sides.size() != 2) {
    std::fprintf(stderr, "compile_ratio: %s should hold two commands\n", FAMILY_COMPILE_COMMANDS);
    return 1;
  }
  // Alternate, so that a slow spell of the machine falls on both sides.
  for (int r = 0; r < rounds; ++r)
    for (Side& s : sides)
      if (!timeOnce(s)) return 1;

  const double fam = median(sides[0].seconds), peer = median(sides[1].seconds);
  std::ostringstream out;
  out.precision(3);
  out << "compile time of the consumer program (-std=c++20 -O2, median of " << rounds << " alternate round"
      << (rounds == 1 ? "" : "s") << ")\n"
      << "  family (Kern/Num/Integer.hpp, Data/HashMap/Strict.hpp)   " << std::fixed << fam << " s\n"
      << "  peer (gmpxx.h, unordered_map)                             " << peer << " s\n"
      << "  family / peer = " << std::setprecision(2) << fam / peer << " (target: 2 or less)\n";
  std::fputs(out.str().c_str(), stdout);
  std::ofstream(note) << out.str();
  return 0;
}
