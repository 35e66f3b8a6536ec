// extend over a non-empty list of 10^5 elements (the sum of each suffix's
// first two elements), against the same loop over a std::vector: on the
// lazy list every suffix and every result is a deferred cell, on the strict
// one every suffix is a copy, so only the lazy one is shown at this size.
#include <Control/Comonad.hpp>

#include <vector>

#include "ratio.hpp"

namespace {

constexpr int kSize = 100'000;

int firstTwo(const Kern::LazyNonEmpty<int>& w) {
  const int a = w.head.value();
  return w.tail.null() ? a : a + w.tail.head();
}

void family_extend(benchmark::State& st) {
  std::vector<int> xs(kSize);
  for (int i = 0; i < kSize; ++i) xs[i] = i;
  const auto w = Kern::LazyNonEmpty<int>::fromVector(xs);
  for (auto _ : st) {
    long s = 0;
    for (int x : Control::Comonad::extend(&firstTwo, w).toList()) s += x;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kSize);
}
void vector_extend(benchmark::State& st) {
  std::vector<int> xs(kSize);
  for (int i = 0; i < kSize; ++i) xs[i] = i;
  for (auto _ : st) {
    std::vector<int> out(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) out[i] = xs[i] + (i + 1 < xs.size() ? xs[i + 1] : 0);
    long s = 0;
    for (int x : out) s += x;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kSize);
}

}  // namespace

BENCHMARK(family_extend)->Name("family:extend_nonempty/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_extend)->Name("vector:extend_nonempty/100000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
