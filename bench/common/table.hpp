// The ratio table of the benchmarks, shared by the benchmark programs (one
// table each) and bench_summary (one table per library at the end of a run).
//
// A measurement is one implementation's time per operation on one case. The
// table has a row per case and a column per implementation: the family
// first, then each peer with its time and, in parentheses, the peer's time
// over the family's (above 1: the family is faster).
//
// Results pass between programs as tab-separated lines:
//   <library> TAB <case> TAB <implementation> TAB <seconds per operation> TAB <operations per iteration>
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench_ratio {

struct Result {
  std::string library, kase, impl;
  double seconds = 0;  // per operation
  double ops = 1;      // operations in one timed iteration
};

// Three significant digits in ns, µs, ms or s.
inline std::string formatTime(double seconds) {
  static const struct {
    double scale;
    const char* unit;
  } units[] = {{1e9, "ns"}, {1e6, "µs"}, {1e3, "ms"}, {1, "s"}};
  std::size_t u = 0;
  while (u + 1 < std::size(units) && seconds * units[u].scale >= 999.5) ++u;
  const double v = seconds * units[u].scale;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f %s", v >= 99.95 ? 0 : v >= 9.995 ? 1 : 2, v, units[u].unit);
  return buf;
}

inline std::string formatRatio(double r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*fx", r >= 99.5 ? 0 : 2, r);
  return buf;
}

// Display width of UTF-8 text: one column per code point.
inline std::size_t width(const std::string& s) {
  std::size_t w = 0;
  for (unsigned char c : s) w += (c & 0xC0) != 0x80;
  return w;
}

inline void printTable(std::FILE* out, const std::string& title, const std::vector<Result>& results) {
  std::vector<std::string> cases, impls{"family"};
  std::map<std::string, std::map<std::string, const Result*>> at;
  for (const Result& r : results) {
    auto& row = at[r.kase];
    if (row.empty()) cases.push_back(r.kase);
    row[r.impl] = &r;
    bool known = false;
    for (const auto& i : impls) known = known || i == r.impl;
    if (!known) impls.push_back(r.impl);
  }
  if (cases.empty()) return;

  std::vector<std::vector<std::string>> grid{{"case", "ops/iter"}};
  for (const auto& i : impls) grid[0].push_back(i);
  for (const auto& k : cases) {
    const auto& row = at[k];
    const auto fam = row.find("family");
    std::vector<std::string> line{k};
    const Result* any = row.begin()->second;
    line.push_back(any->ops == 1 ? "" : std::to_string(std::llround(any->ops)));
    for (const auto& i : impls) {
      const auto it = row.find(i);
      if (it == row.end()) {
        line.push_back("-");
      } else if (i == "family" || fam == row.end()) {
        line.push_back(formatTime(it->second->seconds));
      } else {
        line.push_back(formatTime(it->second->seconds) + " (" +
                       formatRatio(it->second->seconds / fam->second->seconds) + ")");
      }
    }
    grid.push_back(std::move(line));
  }
  std::vector<std::size_t> w(grid[0].size(), 0);
  for (const auto& line : grid)
    for (std::size_t c = 0; c < line.size(); ++c) w[c] = std::max(w[c], width(line[c]));

  std::fprintf(out, "\n%s: time per operation; (peer time / family time), above 1 means the family is faster\n",
               title.c_str());
  for (const auto& line : grid) {
    std::string s;
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::string pad(w[c] - width(line[c]), ' ');
      // The case name to the left, the figures to the right.
      s += c == 0 ? line[c] + pad : pad + line[c];
      if (c + 1 < line.size()) s += "   ";
    }
    std::fprintf(out, "%s\n", s.c_str());
  }
  std::fflush(out);
}

inline void writeResults(const std::string& path, const std::vector<Result>& results) {
  std::ofstream f(path, std::ios::trunc);
  f.precision(17);
  for (const Result& r : results)
    f << r.library << '\t' << r.kase << '\t' << r.impl << '\t' << r.seconds << '\t' << r.ops << '\n';
}

inline std::vector<Result> readResults(const std::string& path) {
  std::vector<Result> rs;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    Result r;
    std::string secs, ops;
    if (std::getline(in, r.library, '\t') && std::getline(in, r.kase, '\t') && std::getline(in, r.impl, '\t') &&
        std::getline(in, secs, '\t') && std::getline(in, ops)) {
      r.seconds = std::strtod(secs.c_str(), nullptr);
      r.ops = std::strtod(ops.c_str(), nullptr);
      rs.push_back(std::move(r));
    }
  }
  return rs;
}

}  // namespace bench_ratio
