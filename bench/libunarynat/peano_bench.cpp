// A million unary layers built and walked, against a strict singly linked
// list of the same length built and counted: the price of the deferred cells.
#include <Data/Peano.hpp>

#include <forward_list>

#include "ratio.hpp"

namespace P = Data::Peano;

namespace {

constexpr std::int64_t kLayers = 1'000'000;

// Succ cells made one by one, then counted.
void family_build_walk(benchmark::State& st) {
  for (auto _ : st) {
    P::Peano p = P::Peano::zero();
    for (std::int64_t i = 0; i < kLayers; ++i) p = P::succ(p);
    benchmark::DoNotOptimize(P::fromEnum(p));
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}

// The number made on demand from an Integer, each layer when it is walked.
void family_on_demand(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(P::fromEnum(P::Peano(kLayers)));
  st.SetItemsProcessed(st.iterations() * kLayers);
}

struct Unit {};
void list_build_walk(benchmark::State& st) {
  for (auto _ : st) {
    std::forward_list<Unit> l;
    for (std::int64_t i = 0; i < kLayers; ++i) l.push_front(Unit{});
    std::int64_t n = 0;
    for ([[maybe_unused]] const Unit& u : l) ++n;
    benchmark::DoNotOptimize(n);
  }
  st.SetItemsProcessed(st.iterations() * kLayers);
}

}  // namespace

BENCHMARK(family_build_walk)->Name("family:build_walk/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(list_build_walk)->Name("forward_list:build_walk/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_on_demand)->Name("family:on_demand_walk/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(list_build_walk)->Name("forward_list:on_demand_walk/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
