// traverse1_ (an optional effect per element: all positive?) and foldMap1
// (the largest of 10^6 elements through kern's Max semigroup) over a
// non-empty list of 10^6 elements, against the same hand loops.
#include <Data/Semigroup/Foldable.hpp>

#include <cstdint>
#include <optional>

#include "ratio.hpp"

namespace {

constexpr std::int64_t kN = 1000000;

const Kern::NonEmpty<std::int64_t>& input() {
  // Built on the first call and then shared. The benchmarks call input() before their timed loops,
  // so building the list is not measured.
  static const Kern::NonEmpty<std::int64_t> xs = [] {
    Kern::NonEmpty<std::int64_t> v{1, {}};
    // The remainder is 0 to kN - 1, so the values lie in 1 to kN: i = 2 gives 15839, i = kN gives
    // 1. None fails the positivity test, so its answer needs the whole list.
    for (std::int64_t i = 2; i <= kN; ++i) v.tail.push_back((i * 7919) % kN + 1);
    return v;
  }();
  return xs;
}

void family_traverse1_(benchmark::State& st) {
  const auto& xs = input();
  auto positive = [](std::int64_t x) { return x > 0 ? std::optional<std::int64_t>(x) : std::nullopt; };
  for (auto _ : st) benchmark::DoNotOptimize(Data::Semigroup::Foldable::traverse1_(positive, xs));
}
void loop_traverse1_(benchmark::State& st) {
  const auto& xs = input();
  for (auto _ : st) {
    bool ok = xs.head > 0;
    // There is no break: after a failure the comparison is skipped but the walk goes on.
    for (std::int64_t x : xs.tail) ok = ok && x > 0;
    std::optional<Kern::Layers::Unit> r;
    if (ok) r.emplace();
    benchmark::DoNotOptimize(r);
  }
}
void family_foldMap1(benchmark::State& st) {
  const auto& xs = input();
  for (auto _ : st)
    benchmark::DoNotOptimize(Kern::foldMap1([](std::int64_t x) { return Kern::Max<std::int64_t>{x}; }, xs).value);
}
void loop_foldMap1(benchmark::State& st) {
  const auto& xs = input();
  for (auto _ : st) {
    // The head seeds the maximum, so no artificial smallest value is needed.
    std::int64_t m = xs.head;
    for (std::int64_t x : xs.tail) m = m < x ? x : m;
    benchmark::DoNotOptimize(m);
  }
}

}  // namespace

// The text after the colon must be the same for both sides, since the reporter makes it the table
// row.
BENCHMARK(family_traverse1_)->Name("family:traverse1_/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loop_traverse1_)->Name("loop:traverse1_/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_foldMap1)->Name("family:foldMap1/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loop_foldMap1)->Name("loop:foldMap1/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
