// extend over a non-empty list of 10^5 elements (the sum of each suffix's
// first two elements), against the same loop over a std::vector: on the
// lazy list every suffix and every result is a deferred cell, on the strict
// one every suffix is a copy, so only the lazy one is shown at this size.
// A store's experiment over 10^5 positions against a loop applying the
// accessor, and reading an EnvT's and a StoreT's fields against a struct.
#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>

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

namespace S = Control::Comonad::Trans::Store;
namespace E = Control::Comonad::Trans::Env;

std::vector<int> positions() {
  std::vector<int> qs(kSize);
  for (int i = 0; i < kSize; ++i) qs[i] = i;
  return qs;
}
void family_experiment(benchmark::State& st) {
  const auto qs = positions();
  const auto s = S::store([](int q) { return 10 * q; }, Kern::Lazy<int>(0));
  for (auto _ : st) benchmark::DoNotOptimize(S::experiment([&qs](int) { return qs; }, s));
  st.SetItemsProcessed(st.iterations() * kSize);
}
void vector_experiment(benchmark::State& st) {
  const auto qs = positions();
  const std::function<int(int)> g = [](int q) { return 10 * q; };
  for (auto _ : st) {
    std::vector<int> out;
    out.reserve(qs.size());
    for (int q : qs) out.push_back(g(q));
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kSize);
}

constexpr int kReads = 1000;
void family_fields(benchmark::State& st) {
  const auto e = E::env(Kern::Lazy<int>(1), Kern::Lazy<int>(2));
  const auto s = S::store([](int q) { return q; }, Kern::Lazy<int>(3));
  for (auto _ : st) {
    long sum = 0;
    for (int i = 0; i < kReads; ++i) {
      benchmark::DoNotOptimize(&e);
      sum += E::ask(e) + Control::Comonad::extract(e) + S::pos(s);
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kReads);
}
struct Plain {
  int env, value, pos;
};
void struct_fields(benchmark::State& st) {
  const Plain p{1, 2, 3};
  for (auto _ : st) {
    long sum = 0;
    for (int i = 0; i < kReads; ++i) {
      benchmark::DoNotOptimize(&p);
      sum += p.env + p.value + p.pos;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kReads);
}

}  // namespace

BENCHMARK(family_experiment)->Name("family:store_experiment/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_experiment)->Name("vector:store_experiment/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_fields)->Name("family:read_fields")->UseRealTime();
BENCHMARK(struct_fields)->Name("struct:read_fields")->UseRealTime();
BENCHMARK(family_extend)->Name("family:extend_nonempty/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_extend)->Name("vector:extend_nonempty/100000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
