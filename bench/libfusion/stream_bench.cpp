// Fused stream pipelines side by side with the hand-written loop (the
// limit) and std::ranges views, over 10^7 elements. Every family pipeline
// runs in the identity box context and must allocate nothing: the program
// counts every operator new while a pipeline runs and fails the case if
// there is one.
#include <Data/Stream/Monadic.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <numeric>
#include <ranges>

#include "ratio.hpp"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// Out of line, so that no caller sees the malloc and free underneath.
[[gnu::noinline]] void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace SM = Data::Stream::Monadic;
using SM::BoxF;
using Int = std::int64_t;

constexpr Int kN = 10'000'000;

// clang 14 cannot compile the views of g++ 12's library; there the ranges
// side is left out.
#if defined(__clang__) && __clang_major__ < 15
#define FUSION_BENCH_RANGES 0
#else
#define FUSION_BENCH_RANGES 1
#endif

// Function objects, so that every side can inline them (a function's name
// would be passed as a pointer).
constexpr auto keep = [](Int x) { return x % 3 != 0; };
constexpr auto grow = [](Int x) { return x * 2 + 1; };
constexpr auto gen = [](Int i) { return i ^ (i >> 3); };
// Every pipeline ends in this sum; its shifts keep compilers from replacing
// a loop by a closed form.
constexpr auto add = [](Int a, Int x) { return a + (x ^ (x >> 1)); };
constexpr Int kInner = 4;

// Runs body once per iteration, failing the case if anything allocates.
template <class Body>
void run(benchmark::State& st, Int items, Body body) {
  const std::uint64_t before = allocations.load();
  for (auto _ : st) benchmark::DoNotOptimize(body());
  if (allocations.load() != before) st.SkipWithError("the pipeline allocated");
  st.SetItemsProcessed(st.iterations() * items);
}

// ---------------------------------------------------------------- sum (map f (filter p (enumFromTo 1 n)))

void familyMapFilter(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto s = SM::map(grow, SM::filter(keep, SM::enumFromTo_int<BoxF>(1, n)));
    return SM::foldlPrime(add, Int{0}, s).unBox;
  });
}
void loopMapFilter(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    Int sum = 0;
    for (Int x = 1; x <= n; ++x)
      if (keep(x)) sum = add(sum, grow(x));
    return sum;
  });
}
#if FUSION_BENCH_RANGES
void rangesMapFilter(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto v = std::views::iota(Int{1}, n + 1) | std::views::filter(keep) | std::views::transform(grow);
    Int sum = 0;
    for (Int x : v) sum = add(sum, x);
    return sum;
  });
}
#endif

// ---------------------------------------------------------------- sum (zipWith (*) (enumFromTo 1 n) (enumFromTo 2
// (n+1)))

void familyZipWith(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto s = SM::zipWith([](Int x, Int y) { return x * y; }, SM::enumFromTo_int<BoxF>(1, n),
                         SM::enumFromTo_int<BoxF>(2, n + 1));
    return SM::foldlPrime(add, Int{0}, s).unBox;
  });
}
void loopZipWith(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    Int sum = 0;
    for (Int x = 1, y = 2; x <= n && y <= n + 1; ++x, ++y) sum = add(sum, x * y);
    return sum;
  });
}
// g++ 12 has no std::views::zip: the ranges form walks two iota views
// with their iterators side by side.
#if FUSION_BENCH_RANGES
void rangesZipWith(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto a = std::views::iota(Int{1}, n + 1);
    auto b = std::views::iota(Int{2}, n + 2);
    Int sum = 0;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end(); ++i, ++j) sum = add(sum, *i * *j);
    return sum;
  });
}
#endif

// ---------------------------------------------------------------- foldl' (+) 0 (generate n f)

void familyGenerate(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    return SM::foldlPrime(add, Int{0}, SM::generate<BoxF>(n, gen)).unBox;
  });
}
void loopGenerate(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    Int sum = 0;
    for (Int i = 0; i < n; ++i) sum = add(sum, gen(i));
    return sum;
  });
}
#if FUSION_BENCH_RANGES
void rangesGenerate(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto v = std::views::iota(Int{0}, n) | std::views::transform(gen);
    Int sum = 0;
    for (Int x : v) sum = add(sum, x);
    return sum;
  });
}
#endif

// ---------------------------------------------------------------- sum (concatMap (\x -> enumFromTo x (x+3))
// (enumFromTo 1 (n/4)))

void familyConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto s = SM::concatMap([](Int x) { return SM::enumFromTo_int<BoxF>(x * kInner, x * kInner + kInner - 1); },
                           SM::enumFromTo_int<BoxF>(0, n / kInner - 1));
    return SM::foldlPrime(add, Int{0}, s).unBox;
  });
}
void loopConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    Int sum = 0;
    for (Int x = 0; x < n / kInner; ++x)
      for (Int y = x * kInner; y <= x * kInner + kInner - 1; ++y) sum = add(sum, y);
    return sum;
  });
}
#if FUSION_BENCH_RANGES
void rangesConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    Int n = kN;
    benchmark::DoNotOptimize(n);
    auto v = std::views::iota(Int{0}, n / kInner) |
             std::views::transform([](Int x) { return std::views::iota(x * kInner, x * kInner + kInner); }) |
             std::views::join;
    Int sum = 0;
    for (Int x : v) sum = add(sum, x);
    return sum;
  });
}
#endif

#define CASE(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()
CASE(familyMapFilter, "family:sum_map_filter/1e7");
CASE(loopMapFilter, "loop:sum_map_filter/1e7");
#if FUSION_BENCH_RANGES
CASE(rangesMapFilter, "ranges:sum_map_filter/1e7");
#endif
CASE(familyZipWith, "family:zipWith/1e7");
CASE(loopZipWith, "loop:zipWith/1e7");
#if FUSION_BENCH_RANGES
CASE(rangesZipWith, "ranges:zipWith/1e7");
#endif
CASE(familyGenerate, "family:foldl'_generate/1e7");
CASE(loopGenerate, "loop:foldl'_generate/1e7");
#if FUSION_BENCH_RANGES
CASE(rangesGenerate, "ranges:foldl'_generate/1e7");
#endif
CASE(familyConcatMap, "family:concatMap_short/1e7");
CASE(loopConcatMap, "loop:concatMap_short/1e7");
#if FUSION_BENCH_RANGES
CASE(rangesConcatMap, "ranges:concatMap_short/1e7");
#endif

}  // namespace

FAMILY_BENCH_MAIN();
