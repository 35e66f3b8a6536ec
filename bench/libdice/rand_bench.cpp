// Raw 64-bit draws, bounded integers and uniform doubles: the family's
// standard generator against a hand-written SplitMix64 loop (the limit),
// std::mt19937_64 and PCG.
#include <System/Random/Internal.hpp>

#include <pcg_random.hpp>

#include <cstdint>
#include <random>

#include "ratio.hpp"

namespace R = System::Random;

namespace {

// Each word64 round makes this many draws, so the Iterations(2) set at registration gives
// 200,000,000 timed draws for each generator.
constexpr std::int64_t kDraws = 100'000'000;
constexpr std::int64_t kBounded = 10'000'000;

void family_word64(benchmark::State& st) {
  for (auto _ : st) {
    R::StdGen g = R::mkStdGen(42);
    std::uint64_t sum = 0;
    for (std::int64_t i = 0; i < kDraws; ++i) {
      // The generator is a value: genWord64 hands back the word and its successor, and without
      // storing g1 in g the chain would not move on.
      auto [w, g1] = R::genWord64(g);
      g = g1;
      sum += w;
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDraws);
}

void hand_word64(benchmark::State& st) {
  for (auto _ : st) {
    std::uint64_t seed = 0x810879608e4259ccull;
    const std::uint64_t gamma = 0xbdd732262feb6e95ull;
    // Makes the compiler treat seed as unknown from here on, so it cannot work out the sums from
    // the constant above; gamma stays visible as a constant.
    benchmark::DoNotOptimize(seed);
    std::uint64_t sum = 0;
    for (std::int64_t i = 0; i < kDraws; ++i) {
      // The state only ever grows by gamma, modulo 2^64. The mixing below works on the copy z, so
      // no draw depends on the mixed result of the one before.
      seed += gamma;
      std::uint64_t z = seed;
      z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
      z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ULL;
      sum += z ^ (z >> 33);
    }
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDraws);
}

template <class E>
void std_word64(benchmark::State& st) {
  for (auto _ : st) {
    // Seeding sits inside the timed round, so each round sums the same sequence; its cost is
    // spread over 100,000,000 draws.
    E e(42);
    std::uint64_t sum = 0;
    for (std::int64_t i = 0; i < kDraws; ++i) sum += e();
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kDraws);
}

void family_bounded(benchmark::State& st) {
  // The bound is inclusive here and in std_bounded: an argument of 6 draws from the seven values 0
  // to 6.
  const std::uint64_t n = std::uint64_t(st.range(0));
  for (auto _ : st) {
    // runStateGen_ passes the lambda a generator by reference, so the draws advance h in place
    // instead of threading g by hand as family_word64 does.
    auto sum = R::runStateGen_(R::mkStdGen(42), [&](auto& h) {
      std::uint64_t s = 0;
      for (std::int64_t i = 0; i < kBounded; ++i) s += R::uniformRM<std::uint64_t>(0, n, h);
      return s;
    });
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kBounded);
}

template <class E>
void std_bounded(benchmark::State& st) {
  const std::uint64_t n = std::uint64_t(st.range(0));
  for (auto _ : st) {
    E e(42);
    std::uniform_int_distribution<std::uint64_t> d(0, n);
    std::uint64_t sum = 0;
    for (std::int64_t i = 0; i < kBounded; ++i) sum += d(e);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kBounded);
}

void family_double(benchmark::State& st) {
  for (auto _ : st) {
    auto sum = R::runStateGen_(R::mkStdGen(42), [&](auto& h) {
      double s = 0;
      for (std::int64_t i = 0; i < kBounded; ++i) s += R::uniformRM<double>(-1.0, 3.0, h);
      return s;
    });
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kBounded);
}

template <class E>
void std_double(benchmark::State& st) {
  for (auto _ : st) {
    E e(42);
    std::uniform_real_distribution<double> d(-1.0, 3.0);
    double sum = 0;
    for (std::int64_t i = 0; i < kBounded; ++i) sum += d(e);
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * kBounded);
}

// Expands to chained calls, so it must follow a registration expression directly. 3000000019
// exceeds 2^31 but fits 32 bits, while 2^62 + 1 needs 63 bits.
#define BOUNDS ->Arg(6)->Arg(1000)->Arg(3000000019LL)->Arg((1LL << 62) + 1)

BENCHMARK(family_word64)->Name("family:next_word64")->Iterations(2)->UseRealTime();
BENCHMARK(hand_word64)->Name("splitmix_loop:next_word64")->Iterations(2)->UseRealTime();
BENCHMARK(std_word64<std::mt19937_64>)->Name("mt19937_64:next_word64")->Iterations(2)->UseRealTime();
BENCHMARK(std_word64<pcg64>)->Name("pcg64:next_word64")->Iterations(2)->UseRealTime();
BENCHMARK(family_bounded)->Name("family:uniformR_0_n") BOUNDS->UseRealTime();
BENCHMARK(std_bounded<std::mt19937_64>)->Name("mt19937_64:uniformR_0_n") BOUNDS->UseRealTime();
BENCHMARK(std_bounded<pcg64>)->Name("pcg64:uniformR_0_n") BOUNDS->UseRealTime();
BENCHMARK(family_double)->Name("family:uniform_double")->UseRealTime();
BENCHMARK(std_double<std::mt19937_64>)->Name("mt19937_64:uniform_double")->UseRealTime();
BENCHMARK(std_double<pcg64>)->Name("pcg64:uniform_double")->UseRealTime();

}  // namespace

FAMILY_BENCH_MAIN();
