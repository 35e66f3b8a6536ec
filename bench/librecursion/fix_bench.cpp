// List layers grown by unfoldFix and summed by foldFix (and the
// same fused by refold), against filling a std::vector and summing it in a
// loop: the price of a deferred cell per layer.
#include <Data/Fix.hpp>

#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "ListF.hpp"
#include "ratio.hpp"

namespace {

std::optional<std::pair<int, int>> countDown(int k) {
  if (k == 0) return std::nullopt;
  return std::pair<int, int>(k, k - 1);
}
long sumLayer(const std::optional<std::pair<int, Kern::Lazy<long>>>& l) { return l ? l->first + *l->second : 0; }

void family_unfold_fold(benchmark::State& st) {
  const int kLayers = static_cast<int>(st.range(0));
  for (auto _ : st) {
    const auto xs = Data::Fix::unfoldFix<ListF>(&countDown, kLayers);
    benchmark::DoNotOptimize(Data::Fix::foldFix<long>(&sumLayer, xs));
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}
void family_refold(benchmark::State& st) {
  const int kLayers = static_cast<int>(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize((Data::Fix::refold<ListF, long>(&sumLayer, &countDown, kLayers)));
  st.SetItemsProcessed(st.iterations() * kLayers);
}
void vector_fill_sum(benchmark::State& st) {
  const int kLayers = static_cast<int>(st.range(0));
  for (auto _ : st) {
    std::vector<int> xs;
    for (int k = kLayers; k > 0; --k) xs.push_back(k);
    benchmark::DoNotOptimize(std::accumulate(xs.begin(), xs.end(), 0L));
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}

}  // namespace

// A thousand layers stay on the thread's own stack; a million move the
// folds' forcing onto kern's stack segments.
#define RECURSION_CASES(fn, impl, name)                                                        \
  BENCHMARK(fn)->Name(impl ":" name)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond); \
  BENCHMARK(fn)->Name(impl ":" name)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond)
RECURSION_CASES(family_unfold_fold, "family", "unfold_fold");
RECURSION_CASES(vector_fill_sum, "vector", "unfold_fold");
RECURSION_CASES(family_refold, "family", "refold");
RECURSION_CASES(vector_fill_sum, "vector", "refold");

FAMILY_BENCH_MAIN();
