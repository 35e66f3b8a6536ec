// A million list layers grown by unfoldFix and summed by foldFix (and the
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

constexpr int kLayers = 1'000'000;

std::optional<std::pair<int, int>> countDown(int k) {
  if (k == 0) return std::nullopt;
  return std::pair<int, int>(k, k - 1);
}
long sumLayer(const std::optional<std::pair<int, Kern::Lazy<long>>>& l) { return l ? l->first + *l->second : 0; }

void family_unfold_fold(benchmark::State& st) {
  for (auto _ : st) {
    const auto xs = Data::Fix::unfoldFix<ListF>(&countDown, kLayers);
    benchmark::DoNotOptimize(Data::Fix::foldFix<long>(&sumLayer, xs));
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}
void family_refold(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize((Data::Fix::refold<ListF, long>(&sumLayer, &countDown, kLayers)));
  st.SetItemsProcessed(st.iterations() * kLayers);
}
void vector_fill_sum(benchmark::State& st) {
  for (auto _ : st) {
    std::vector<int> xs;
    for (int k = kLayers; k > 0; --k) xs.push_back(k);
    benchmark::DoNotOptimize(std::accumulate(xs.begin(), xs.end(), 0L));
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}

}  // namespace

BENCHMARK(family_unfold_fold)->Name("family:unfold_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_fill_sum)->Name("vector:unfold_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_refold)->Name("family:refold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_fill_sum)->Name("vector:refold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
