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

// Function objects, so that every side can inline them (a function's name
// would be passed as a pointer).
constexpr auto keep = [](Int x) { return x % 3 != 0; };
constexpr auto grow = [](Int x) { return x * 2 + 1; };
constexpr auto gen = [](Int i) { return i ^ (i >> 3); };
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
    auto s = SM::map(grow, SM::filter(keep, SM::enumFromTo_int<BoxF>(1, kN)));
    return SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, s).unBox;
  });
}
void loopMapFilter(benchmark::State& st) {
  run(st, kN, [] {
    Int sum = 0;
    for (Int x = 1; x <= kN; ++x)
      if (keep(x)) sum += grow(x);
    return sum;
  });
}
void rangesMapFilter(benchmark::State& st) {
  run(st, kN, [] {
    auto v = std::views::iota(Int{1}, kN + 1) | std::views::filter(keep) | std::views::transform(grow);
    Int sum = 0;
    for (Int x : v) sum += x;
    return sum;
  });
}

// ---------------------------------------------------------------- sum (zipWith (*) (enumFromTo 1 n) (enumFromTo 2 (n+1)))

void familyZipWith(benchmark::State& st) {
  run(st, kN, [] {
    auto s = SM::zipWith([](Int x, Int y) { return x * y; }, SM::enumFromTo_int<BoxF>(1, kN),
                         SM::enumFromTo_int<BoxF>(2, kN + 1));
    return SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, s).unBox;
  });
}
void loopZipWith(benchmark::State& st) {
  run(st, kN, [] {
    Int sum = 0;
    for (Int x = 1, y = 2; x <= kN && y <= kN + 1; ++x, ++y) sum += x * y;
    return sum;
  });
}
// g++ 12 has no std::views::zip: the ranges form walks two iota views
// with their iterators side by side.
void rangesZipWith(benchmark::State& st) {
  run(st, kN, [] {
    auto a = std::views::iota(Int{1}, kN + 1);
    auto b = std::views::iota(Int{2}, kN + 2);
    Int sum = 0;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end(); ++i, ++j) sum += *i * *j;
    return sum;
  });
}

// ---------------------------------------------------------------- foldl' (+) 0 (generate n f)

void familyGenerate(benchmark::State& st) {
  run(st, kN, [] { return SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, SM::generate<BoxF>(kN, gen)).unBox; });
}
void loopGenerate(benchmark::State& st) {
  run(st, kN, [] {
    Int sum = 0;
    for (Int i = 0; i < kN; ++i) sum += gen(i);
    return sum;
  });
}
void rangesGenerate(benchmark::State& st) {
  run(st, kN, [] {
    auto v = std::views::iota(Int{0}, kN) | std::views::transform(gen);
    Int sum = 0;
    for (Int x : v) sum += x;
    return sum;
  });
}

// ---------------------------------------------------------------- sum (concatMap (\x -> enumFromTo x (x+3)) (enumFromTo 1 (n/4)))

void familyConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    auto s = SM::concatMap([](Int x) { return SM::enumFromTo_int<BoxF>(x * kInner, x * kInner + kInner - 1); },
                           SM::enumFromTo_int<BoxF>(0, kN / kInner - 1));
    return SM::foldlPrime([](Int a, Int x) { return a + x; }, Int{0}, s).unBox;
  });
}
void loopConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    Int sum = 0;
    for (Int x = 0; x < kN / kInner; ++x)
      for (Int y = x * kInner; y <= x * kInner + kInner - 1; ++y) sum += y;
    return sum;
  });
}
void rangesConcatMap(benchmark::State& st) {
  run(st, kN, [] {
    auto v = std::views::iota(Int{0}, kN / kInner) |
             std::views::transform([](Int x) { return std::views::iota(x * kInner, x * kInner + kInner); }) | std::views::join;
    Int sum = 0;
    for (Int x : v) sum += x;
    return sum;
  });
}

#define CASE(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMillisecond)->UseRealTime()
CASE(familyMapFilter, "family:sum_map_filter/1e7");
CASE(loopMapFilter, "loop:sum_map_filter/1e7");
CASE(rangesMapFilter, "ranges:sum_map_filter/1e7");
CASE(familyZipWith, "family:zipWith/1e7");
CASE(loopZipWith, "loop:zipWith/1e7");
CASE(rangesZipWith, "ranges:zipWith/1e7");
CASE(familyGenerate, "family:foldl'_generate/1e7");
CASE(loopGenerate, "loop:foldl'_generate/1e7");
CASE(rangesGenerate, "ranges:foldl'_generate/1e7");
CASE(familyConcatMap, "family:concatMap_short/1e7");
CASE(loopConcatMap, "loop:concatMap_short/1e7");
CASE(rangesConcatMap, "ranges:concatMap_short/1e7");

}  // namespace

FAMILY_BENCH_MAIN();
