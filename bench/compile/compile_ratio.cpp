// Times the compilation of each case's program over the family's headers
// against the same program over gmpxx and std::unordered_map, in alternate
// rounds, and prints family time / peer time with both medians per case.
//
// Of the benchmark flags it honours --benchmark_filter (the cases are named
// "compile_consumer" and "compile_reader"), --benchmark_min_time (below 0.5 s:
// one round only, for a quick try), --benchmark_list_tests and --help; the
// others belong to the benchmark programs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runs.hpp"

namespace {

using bench_runs::median;
using bench_runs::selected;

struct Side {
  std::string name, command;
  std::vector<double> seconds;
};

// One program on the family and on the peers.
struct Case {
  std::string name;
  std::vector<Side> sides;
};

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

constexpr const char* usage =
    "usage: compile_ratio [--benchmark_filter=<regex>] [--benchmark_min_time=<seconds>]\n"
    "                     [--benchmark_list_tests={true|false}]\n"
    "Times the compilation of each case's program over the family's headers against the\n"
    "same program over gmpxx and std::unordered_map: five alternate rounds (one when the\n"
    "minimum time is below 0.5), the medians and family / peer. The cases are\n"
    "<side>:compile_<case> (--benchmark_list_tests lists them); other flags are ignored.\n";

}  // namespace

int main(int argc, char** argv) {
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (a == "--benchmark_list_tests") list = true;
    if (a.starts_with("--benchmark_list_tests=")) list = a.substr(23) == "true" || a.substr(23) == "1";
  }
  const std::string note = std::string(FAMILY_BENCH_RESULTS) + "/compile.txt";
  if (!list) std::remove(note.c_str());

  const auto [rounds, filter] = bench_runs::flags(argc, argv);

  // Lines "case<TAB>side<TAB>command", the family side first.
  std::vector<Case> cases;
  std::ifstream in(FAMILY_COMPILE_COMMANDS);
  for (std::string line; std::getline(in, line);) {
    const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    const std::string kase = line.substr(0, t1), side = line.substr(t1 + 1, t2 - t1 - 1);
    if (!selected(filter, side + ":compile_" + kase)) continue;
    if (cases.empty() || cases.back().name != kase) cases.push_back({kase, {}});
    cases.back().sides.push_back({side, line.substr(t2 + 1), {}});
  }
  for (const Case& c : cases)
    if (c.sides.size() != 2) {
      std::fprintf(stderr, "compile_ratio: %s should hold two commands for %s\n", FAMILY_COMPILE_COMMANDS,
                   c.name.c_str());
      return 1;
    }
  if (list) {
    for (const Case& c : cases)
      for (const Side& s : c.sides) std::printf("%s:compile_%s\n", s.name.c_str(), c.name.c_str());
    return 0;
  }
  if (cases.empty()) return 0;
  // Alternate, so that a slow spell of the machine falls on both sides.
  for (int r = 0; r < rounds; ++r)
    for (Case& c : cases)
      for (Side& s : c.sides)
        if (!timeOnce(s)) return 1;

  std::ostringstream out;
  out.precision(3);
  out << "compile time (-std=c++20 -O2, median of " << rounds << " alternate round" << (rounds == 1 ? "" : "s")
      << ")\n";
  for (const Case& c : cases) {
    const double fam = median(c.sides[0].seconds), peer = median(c.sides[1].seconds);
    out << "  " << c.name << " program\n";
    out << std::left << std::setw(64) << "    family (Kern/Num/Integer.hpp, Data/HashMap/Strict.hpp)" << std::fixed
        << std::setprecision(3) << fam << " s\n";
    out << std::setw(64) << "    peer (gmpxx.h, unordered_map)" << peer << " s\n";
    out << "    family / peer = " << std::setprecision(2) << fam / peer << " (target: 2 or less)\n";
  }
  std::fputs(out.str().c_str(), stdout);
  std::ofstream(note) << out.str();
  return 0;
}
