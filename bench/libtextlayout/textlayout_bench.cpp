// Rendering a 200 by 200 grid of text boxes (one column of space between
// neighbours, each row of the grid one line) against a plain loop that
// writes the same characters into a string of code points.
#include <Text/PrettyPrint/Boxes.hpp>

#include <string>
#include <vector>

#include "ratio.hpp"

namespace {

namespace B = Text::PrettyPrint::Boxes;
constexpr int N = 200;

// Cell texts of 1 to 4 characters, right-aligned in columns 4 wide.
std::string cell(int i, int j) { return std::to_string((i * 31 + j * 17) % 9973 % (1 + (i + j) % 4 * 1000)); }

const B::Box& grid() {
  static const B::Box g = [] {
    std::vector<B::Box> rows;
    for (int i = 0; i < N; ++i) {
      std::vector<B::Box> cells;
      for (int j = 0; j < N; ++j) cells.push_back(B::alignHoriz(B::right, 4, B::text(cell(i, j))));
      rows.push_back(B::hsep(1, B::top, cells));
    }
    return B::vcat(B::left, rows);
  }();
  return g;
}

const std::vector<std::string>& cells() {
  static const std::vector<std::string> cs = [] {
    std::vector<std::string> v;
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) v.push_back(cell(i, j));
    return v;
  }();
  return cs;
}

Kern::String plainLoop() {
  const std::vector<std::string>& cs = cells();
  Kern::String out;
  out.reserve(N * (N * 5));
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      if (j != 0) out.push_back(U' ');
      const std::string& c = cs[static_cast<std::size_t>(i * N + j)];
      out.append(4 - c.size(), U' ');
      out.append(c.begin(), c.end());
    }
    out.push_back(U'\n');
  }
  return out;
}

void family_render(benchmark::State& st) {
  const B::Box& g = grid();
  for (auto _ : st) benchmark::DoNotOptimize(B::render(g));
}

void loop_render(benchmark::State& st) {
  if (plainLoop() != B::render(grid())) st.SkipWithError("the two texts differ");
  for (auto _ : st) benchmark::DoNotOptimize(plainLoop());
}

}  // namespace

BENCHMARK(family_render)->Name("family:render/grid/200x200")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(loop_render)->Name("plain_loop:render/grid/200x200")->UseRealTime()->Unit(benchmark::kMicrosecond);

FAMILY_BENCH_MAIN();
