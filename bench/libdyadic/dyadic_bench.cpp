// traverseBia of x -> (x, 2x) over 10^5 elements against one loop filling
// two vectors; bimap and bifoldMap through Flip, WrappedBifunctor and Biff
// over a pair of 10^6-element vectors against the same loops on the pair
// itself (the wrappers should cost nothing); folds of 10^6 Products and
// Sums against visits of the same values held in std::variant.
#include <Data/Biapplicative/Traverse.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/Wrapped.hpp>

#include <utility>
#include <variant>
#include <vector>

#include "ratio.hpp"

namespace {

using V = std::vector<int>;

// Fills 0 to n - 1, so iota(4) is {0, 1, 2, 3}; the sums worked out below rest on these values.
V iota(int n) {
  V xs(n);
  for (int i = 0; i < n; ++i) xs[i] = i;
  return xs;
}

constexpr int kTraverse = 100'000;
void family_traverseBia(benchmark::State& st) {
  const V xs = iota(kTraverse);
  // Each element gives a pair, 3 becoming (3, 6), and the peer below collects the same values in
  // two vectors.
  for (auto _ : st)
    benchmark::DoNotOptimize(Data::Biapplicative::traverseBia([](int x) { return std::pair(x, 2 * x); }, xs));
  st.SetItemsProcessed(st.iterations() * kTraverse);
}
void vector_traverseBia(benchmark::State& st) {
  const V xs = iota(kTraverse);
  for (auto _ : st) {
    std::pair<V, V> out;
    // Both vectors are new in each round, so their allocation is timed; reserving first keeps the
    // push_backs from reallocating and copying.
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

// Elements per side, so the pair benchmarks report 2 * kMap = 2,000,000 items a round. The largest
// mapped value, 999,999 * 3, still fits an int.
constexpr int kMap = 1'000'000;
// Each side's vector mapped elementwise.
auto mapAll(int k) {
  // k is captured by value because the lambda outlives this call. It writes to a fresh vector and
  // leaves its input alone, as the same pair is mapped again in every round.
  return [k](const V& v) {
    V out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i] * k;
    return out;
  };
}
// The accumulator is long because 0 + 1 + ... + 999,999 is 499,999,500,000, too much for a 32-bit
// int.
long sumOf(const V& v) {
  long s = 0;
  for (int x : v) s += x;
  return s;
}
using FlipPair = Data::Bifunctor::Flip::Flip<Kern::Pair2F, V, V>;

void family_flip_bimap(benchmark::State& st) {
  const FlipPair f{{iota(kMap), iota(kMap)}};
  // The functions here take a whole vector, since the type arguments of FlipPair are V and V; the
  // element loop is the one in mapAll, the same as in the peer.
  for (auto _ : st) benchmark::DoNotOptimize(Kern::bimap(mapAll(2), mapAll(3), f));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_flip_bimap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  // The factors are crossed to match Flip: its first function, times 2, acts on the stored second
  // component. An element 5 becomes 15 in the first vector and 10 in the second.
  for (auto _ : st) benchmark::DoNotOptimize(std::pair<V, V>(mapAll(3)(p.first), mapAll(2)(p.second)));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void family_flip_bifoldMap(benchmark::State& st) {
  const FlipPair f{{iota(kMap), iota(kMap)}};
  for (auto _ : st) {
    // One function adds and the other subtracts, so the two sides stay distinguishable. Through
    // Flip the adding one meets the second component, which the peer mirrors with -sumOf(p.first)
    // + sumOf(p.second).
    const auto s = Kern::bifoldl([](long acc, const V& v) { return acc + sumOf(v); },
                                 [](long acc, const V& v) { return acc - sumOf(v); }, 0L, f);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_flip_bifoldMap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  for (auto _ : st) {
    // Both vectors hold the same numbers, so the result is -499,999,500,000 + 499,999,500,000 = 0.
    const long s = -sumOf(p.first) + sumOf(p.second);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}

using WrappedPair = Data::Bifunctor::Wrapped::WrappedBifunctor<Kern::Pair2F, V, V>;
void family_wrapped_bimap(benchmark::State& st) {
  const WrappedPair w{{iota(kMap), iota(kMap)}};
  for (auto _ : st) benchmark::DoNotOptimize(Kern::bimap(mapAll(2), mapAll(3), w));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void family_wrapped_bifoldMap(benchmark::State& st) {
  const WrappedPair w{{iota(kMap), iota(kMap)}};
  for (auto _ : st) {
    const auto s = Kern::bifoldl([](long acc, const V& v) { return acc + sumOf(v); },
                                 [](long acc, const V& v) { return acc - sumOf(v); }, 0L, w);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}

// Biff over vectors maps and folds element by element.
using BiffPair = Data::Bifunctor::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::VectorF, int, int>;
void family_biff_bimap(benchmark::State& st) {
  const BiffPair b{{iota(kMap), iota(kMap)}};
  // With VectorF named in the type, the functions take a single int, so they are called once per
  // element rather than once per vector.
  for (auto _ : st) benchmark::DoNotOptimize(Kern::bimap([](int x) { return x * 2; }, [](int x) { return x * 3; }, b));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_biff_bimap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  // Not crossed as in the flip peer: the first vector is doubled and the second tripled.
  for (auto _ : st) benchmark::DoNotOptimize(std::pair<V, V>(mapAll(2)(p.first), mapAll(3)(p.second)));
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void family_biff_bifoldMap(benchmark::State& st) {
  const BiffPair b{{iota(kMap), iota(kMap)}};
  for (auto _ : st) {
    const long s = Kern::bifoldl([](long acc, int x) { return acc + x; }, [](long acc, int x) { return acc - x; }, 0L, b);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}
void vector_biff_bifoldMap(benchmark::State& st) {
  const std::pair<V, V> p{iota(kMap), iota(kMap)};
  for (auto _ : st) {
    // One accumulator runs through the first vector, reaching 499,999,500,000, and then back down
    // to 0 through the second.
    long s = 0;
    for (int x : p.first) s += x;
    for (int x : p.second) s -= x;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * 2 * kMap);
}

// Sums of L2 (a pair) and R2 (an Either) values, and Products of two pairs,
// folded with bifoldl; the peers hold the same components in std::variant
// and std::pair and visit them.
using P2 = std::pair<int, int>;
using E2 = Kern::Either<int, int>;
using SumV = Data::Bifunctor::Sum::Sum<Kern::Pair2F, Kern::Either2F, int, int>;
// Odd i gives a pair (i, 1) that adds i + 1 to a fold, even i a right value that adds i. Over the
// million elements that is 499,999,500,000 + 500,000 = 500,000,000,000. L2 and R2 each name the
// other side's functor, which their argument cannot reveal, so that both arms have the type SumV.
std::vector<SumV> sums() {
  std::vector<SumV> out;
  out.reserve(kMap);
  for (int i = 0; i < kMap; ++i)
    out.push_back(i % 2 ? Data::Bifunctor::Sum::L2<Kern::Either2F>(P2(i, 1)) : Data::Bifunctor::Sum::R2<Kern::Pair2F>(E2::right(i)));
  return out;
}
void family_sum_fold(benchmark::State& st) {
  const std::vector<SumV> xs = sums();
  const auto plus = [](long acc, int x) { return acc + x; };
  for (auto _ : st) {
    long s = 0;
    // s goes in as the starting accumulator and comes back as the result, which chains the
    // separate folds into one total. Using plus for both sides adds every component.
    for (const SumV& x : xs) s = Kern::bifoldl(plus, plus, s, x);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kMap);
}
void variant_sum_fold(benchmark::State& st) {
  std::vector<std::variant<P2, E2>> xs;
  xs.reserve(kMap);
  // Each arm is wrapped in the variant explicitly, since P2 and E2 have no common type for the
  // conditional. The values follow the same odd and even rule as sums().
  for (int i = 0; i < kMap; ++i) xs.push_back(i % 2 ? std::variant<P2, E2>(P2(i, 1)) : std::variant<P2, E2>(E2::right(i)));
  for (auto _ : st) {
    long s = 0;
    for (const auto& x : xs)
      s = std::visit(
          [s](const auto& v) -> long {
            // The lambda is instantiated for both alternatives, and the discarded branch must not
            // be compiled for the wrong one: E2 is not read through first and second. decay_t is
            // needed because decltype(v) is a const reference.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, P2>)
              return s + v.first + v.second;
            else
              return v.isLeft() ? s + v.fromLeft() : s + v.fromRight();
          },
          x);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kMap);
}
using ProdV = Data::Bifunctor::Product::Product<Kern::Pair2F, Kern::Pair2F, int, int>;
void family_product_fold(benchmark::State& st) {
  std::vector<ProdV> xs;
  xs.reserve(kMap);
  // Each element adds i + 1 + 2 + i = 2i + 3, so i = 5 adds 13 and the whole fold gives
  // 1,000,002,000,000.
  for (int i = 0; i < kMap; ++i) xs.push_back(Data::Bifunctor::Product::Pair(P2(i, 1), P2(2, i)));
  const auto plus = [](long acc, int x) { return acc + x; };
  for (auto _ : st) {
    long s = 0;
    for (const ProdV& x : xs) s = Kern::bifoldl(plus, plus, s, x);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kMap);
}
void variant_product_fold(benchmark::State& st) {
  // A product holds both pairs at once, so there is no alternative to choose and a plain pair of
  // pairs stands in for the variant.
  std::vector<std::pair<P2, P2>> xs;
  xs.reserve(kMap);
  for (int i = 0; i < kMap; ++i) xs.emplace_back(P2(i, 1), P2(2, i));
  for (auto _ : st) {
    long s = 0;
    for (const auto& [a, b] : xs) s = s + a.first + a.second + b.first + b.second;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * kMap);
}

}  // namespace

BENCHMARK(family_traverseBia)->Name("family:traverseBia/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_traverseBia)->Name("vector:traverseBia/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_flip_bimap)->Name("family:flip_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_flip_bimap)->Name("vector:flip_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_flip_bifoldMap)->Name("family:flip_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_flip_bifoldMap)->Name("vector:flip_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_wrapped_bimap)->Name("family:wrapped_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
// The flip loop serves as peer here too: whichever side gets which factor, it is one
// multiplication for each of 2,000,000 elements.
BENCHMARK(vector_flip_bimap)->Name("vector:wrapped_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_wrapped_bifoldMap)->Name("family:wrapped_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_flip_bifoldMap)->Name("vector:wrapped_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_biff_bimap)->Name("family:biff_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_biff_bimap)->Name("vector:biff_bimap/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_biff_bifoldMap)->Name("family:biff_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(vector_biff_bifoldMap)->Name("vector:biff_bifold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_sum_fold)->Name("family:sum_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(variant_sum_fold)->Name("variant:sum_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_product_fold)->Name("family:product_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(variant_product_fold)->Name("variant:product_fold/1000000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
