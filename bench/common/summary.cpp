// The last step of a benchmark run: one ratio table per library from what
// the benchmark programs left in the results directory, then the
// compile-time comparison.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "table.hpp"

namespace fs = std::filesystem;

// The benchmark flags of the run reach this step too; it has no use for them.
int main() {
  const fs::path dir = FAMILY_BENCH_RESULTS;
  std::vector<fs::path> tables, notes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() == ".tsv") tables.push_back(e.path());
    if (e.path().extension() == ".txt") notes.push_back(e.path());
  }
  std::sort(tables.begin(), tables.end());
  std::sort(notes.begin(), notes.end());

  std::map<std::string, std::vector<bench_ratio::Result>> byLibrary;
  for (const auto& t : tables)
    for (auto& r : bench_ratio::readResults(t.string())) byLibrary[r.library].push_back(std::move(r));
  if (byLibrary.empty() && notes.empty()) {
    std::printf("no benchmark results in %s\n", dir.c_str());
    return 0;
  }
  std::printf("\n==== summary\n");
  for (const auto& [lib, rs] : byLibrary) bench_ratio::printTable(stdout, lib.empty() ? "(no library)" : lib, rs);
  for (const auto& n : notes) {
    std::ifstream f(n);
    std::cout << "\n" << f.rdbuf();
  }
  std::cout.flush();
  return 0;
}
