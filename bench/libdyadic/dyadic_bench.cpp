// traverseBia of x -> (x, 2x) over 10^5 elements against one loop filling
// two vectors; bimap and bifoldMap through Flip over a pair of 10^6-element
// vectors against the same loops on the pair itself (the wrapper should
// cost nothing).
#include <Data/Biapplicative/Traverse.hpp>
#include <Data/Bifunctor/Flip.hpp>

#include <utility>
#include <vector>

#include "ratio.hpp"

namespace {

using V = std::vector<int>;

V iota(int n) {
  V xs(n);
  for (int i = 0; i < n; ++i) xs[i] = i;
  return xs;
}

constexpr int kTraverse = 100'000;
void family_traverseBia(benchmark::State& st) {
  const V xs = iota(kTraverse);
  for (auto _ : st)
    benchmark::DoNotOptimize(Data::Biapplicative::traverseBia([](int x) { return std::pair(x, 2 * x); }, xs));
  st.SetItemsProcessed(st.iterations() * kTraverse);
}
void vector_traverseBia(benchmark::State& st) {
  const V xs = iota(kTraverse);
  for (auto _ : st) {
    std::pair<V, V> out;
    out.first.reserve(xs.size());
    out.second.reserve(xs.size());
    for (int x : xs) {
      out.first.push_back(x);
      out.second.push_back(2 * x);
    }
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kTraverse);
}

constexpr int kMap = 1'000'000;
// Each side's vector mapped elementwise.
auto mapAll(int k) {
  return [k](const V& v) {
    V out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i] * k;
    return out;
  };
}
long sumOf(const V& v) {
  long s = 0;
  for (int x : v) s += x;
  return s;
}
using FlipPair = Data::Bifunctor::Flip::Flip<Kern::Pair2F, V, V>;

void family_flip_bimap(benchmark::State& st) {
  const FlipPair f{{iota(kMap), iota(kMap)}};
  for (auto _ : st) benchmark::DoNotOptimize(Kern::bimap(mapAll(2), mapAll(3), f));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_flip_bimap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  for (auto _ : st) benchmark::DoNotOptimize(std::pair<V, V>(mapAll(3)(p.first), mapAll(2)(p.second)));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void family_flip_bifoldMap(benchmark::State& st) {
  const FlipPair f{{iota(kMap), iota(kMap)}};
  for (auto _ : st) {
    const auto s = Kern::bifoldl([](long acc, const V& v) { return acc + sumOf(v); },
                                 [](long acc, const V& v) { return acc - sumOf(v); }, 0L, f);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_flip_bifoldMap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  for (auto _ : st) {
    const long s = -sumOf(p.first) + sumOf(p.second);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}

}  // namespace

BENCHMARK(family_traverseBia)->Name("family:traverseBia/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_traverseBia)->Name("vector:traverseBia/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_flip_bimap)->Name("family:flip_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_flip_bimap)->Name("vector:flip_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_flip_bifoldMap)->Name("family:flip_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_flip_bifoldMap)->Name("vector:flip_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
