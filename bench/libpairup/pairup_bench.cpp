// Aligning and zipping against the joins a C++ programmer would write:
// two hash maps of 10^5 entries (half the keys shared) against outer and
// inner joins into absl::flat_hash_map; ordered and integer maps against a
// merge of two std::maps; vectors and streams against a hand loop and
// range-v3's views::zip.
#include <Data/Semialign.hpp>

#include <absl/container/flat_hash_map.h>
#include <range/v3/view/concat.hpp>
#include <range/v3/view/drop.hpp>
#include <range/v3/view/transform.hpp>
#include <range/v3/view/zip.hpp>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ratio.hpp"

namespace {

namespace S = Data::Semialign;
namespace SM = Data::Stream::Monadic;
using I = std::int64_t;
using T = Data::These::These<I, I>;
constexpr I kCount = 100'000;

// Keys 0, 2, 4, ... on the left and 0, 3, 6, ... on the right.
std::vector<std::pair<I, I>> keys(I step) {
  // The value is the position, so step 3 gives (0,0), (3,1), (6,2). Keys are distinct and
  // ascending. Steps 2 and 3 share the multiples of 6 below 200000, which are 33334 keys.
  std::vector<std::pair<I, I>> out;
  for (I i = 0; i < kCount; ++i) out.emplace_back(i * step, i);
  return out;
}

// ---- hash maps

using HM = Data::HashMap::Internal::HashMap<I, I>;
HM hashMap(I step) {
  HM m;
  // insert hands back the resulting map, which has to be assigned to `m` for the next round to
  // build on it.
  for (auto [k, v] : keys(step)) m = m.insert(k, v);
  return m;
}
absl::flat_hash_map<I, I> flatMap(I step) {
  absl::flat_hash_map<I, I> m;
  for (auto [k, v] : keys(step)) m.emplace(k, v);
  return m;
}

void family_hash_align(benchmark::State& st) {
  const HM a = hashMap(2), b = hashMap(3);
  for (auto _ : st) benchmark::DoNotOptimize(S::align(a, b));
  // The rate counts the entries of one input, not of the result. The peers use the same figure, so
  // their rates compare directly.
  st.SetItemsProcessed(st.iterations() * kCount);
}
void absl_hash_align(benchmark::State& st) {
  const auto a = flatMap(2), b = flatMap(3);
  for (auto _ : st) {
    absl::flat_hash_map<I, T> out;
    // Room for 200000 entries, the bound for two maps without a common key, so filling never
    // rehashes. The union here has 166666.
    out.reserve(a.size() + b.size());
    // The first pass settles each left key, paired or alone; the second adds the right keys that
    // the left lacks. No key is therefore emplaced twice.
    for (const auto& [k, v] : a) {
      const auto hit = b.find(k);
      out.emplace(k, hit == b.end() ? T::mkThis(v) : T(v, hit->second));
    }
    for (const auto& [k, v] : b)
      if (!a.contains(k)) out.emplace(k, T::mkThat(v));
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kCount);
}
void family_hash_zip(benchmark::State& st) {
  const HM a = hashMap(2), b = hashMap(3);
  for (auto _ : st) benchmark::DoNotOptimize(S::zip(a, b));
  st.SetItemsProcessed(st.iterations() * kCount);
}
void absl_hash_zip(benchmark::State& st) {
  const auto a = flatMap(2), b = flatMap(3);
  for (auto _ : st) {
    absl::flat_hash_map<I, std::pair<I, I>> out;
    // An inner join can skip the keys found just in `b`, so one pass over `a` is enough. Nothing
    // is reserved, and the growth of `out` is part of the time.
    for (const auto& [k, v] : a)
      if (const auto hit = b.find(k); hit != b.end()) out.emplace(k, std::pair(v, hit->second));
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kCount);
}

// ---- ordered and integer maps against a merge into std::map

std::map<I, T> stdMerge(const std::map<I, I>& a, const std::map<I, I>& b) {
  std::map<I, T> out;
  auto i = a.begin(), j = b.begin();
  // Before each round `out` holds the keys already passed by both cursors. Starting from the keys
  // above: 0 is on both sides, 2 is smaller than 3 and goes in alone from the left, then 3 is
  // smaller than 4 and goes in alone from the right.
  while (i != a.end() || j != b.end()) {
    // The end tests come before the key comparison, so an iterator at its end is never
    // dereferenced. If `i` is at its end, the loop condition guarantees that `j` is not, and the
    // second branch takes it.
    if (j == b.end() || (i != a.end() && i->first < j->first)) {
      // Keys arrive in ascending order, so end() is the right hint and each insertion takes
      // amortised constant time instead of a search down the tree.
      out.emplace_hint(out.end(), i->first, T::mkThis(i->second));
      ++i;
    } else if (i == a.end() || j->first < i->first) {
      out.emplace_hint(out.end(), j->first, T::mkThat(j->second));
      ++j;
    } else {
      out.emplace_hint(out.end(), i->first, T(i->second, j->second));
      ++i;
      ++j;
    }
  }
  return out;
}
void std_map_merge(benchmark::State& st) {
  // The pairs need names of their own, because begin and end must come from the same vector. Their
  // sorted order lets std::map build in linear time.
  const auto ka = keys(2), kb = keys(3);
  const std::map<I, I> a(ka.begin(), ka.end()), b(kb.begin(), kb.end());
  for (auto _ : st) benchmark::DoNotOptimize(stdMerge(a, b));
  st.SetItemsProcessed(st.iterations() * kCount);
}
void family_map_align(benchmark::State& st) {
  const auto a = Data::Map::fromList(keys(2)), b = Data::Map::fromList(keys(3));
  for (auto _ : st) benchmark::DoNotOptimize(S::align(a, b));
  st.SetItemsProcessed(st.iterations() * kCount);
}
void family_intmap_align(benchmark::State& st) {
  const auto a = Data::IntMap::fromList(keys(2)), b = Data::IntMap::fromList(keys(3));
  for (auto _ : st) benchmark::DoNotOptimize(S::align(a, b));
  st.SetItemsProcessed(st.iterations() * kCount);
}

// ---- vectors and streams: the left 10^5, the right 9 * 10^4 elements

std::vector<I> counting(I n) {
  std::vector<I> out;
  for (I i = 0; i < n; ++i) out.push_back(i);
  return out;
}
// 90000, a tenth shorter than the left side, so that an align also has a one-sided tail of 10000
// elements to produce.
constexpr I kRight = kCount - kCount / 10;

void family_vector_align(benchmark::State& st) {
  const auto a = Data::Vector::fromElements(counting(kCount)), b = Data::Vector::fromElements(counting(kRight));
  for (auto _ : st) benchmark::DoNotOptimize(S::align(a, b));
  st.SetItemsProcessed(st.iterations() * kCount);
}
void loop_vector_align(benchmark::State& st) {
  const auto a = counting(kCount), b = counting(kRight);
  for (auto _ : st) {
    std::vector<T> out;
    // The size of `a` is enough because the left input is the longer one here.
    out.reserve(a.size());
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(a[i], b[i]);
    // At most one of the two tail loops has work, since `n` equals one of the sizes. With these
    // inputs it is this one, for indices 90000 to 99999.
    for (std::size_t i = n; i < a.size(); ++i) out.push_back(T::mkThis(a[i]));
    for (std::size_t i = n; i < b.size(); ++i) out.push_back(T::mkThat(b[i]));
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kCount);
}
void rangev3_vector_align(benchmark::State& st) {
  const auto a = counting(kCount), b = counting(kRight);
  for (auto _ : st) {
    // zip ends at the shorter input, so dropping `n` elements from each side leaves exactly what
    // zip did not reach; for `b` that is nothing.
    const auto n = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    auto both = ranges::views::zip(a, b) | ranges::views::transform([](auto p) { return T(p.first, p.second); });
    auto left = a | ranges::views::drop(n) | ranges::views::transform([](I x) { return T::mkThis(x); });
    auto right = b | ranges::views::drop(n) | ranges::views::transform([](I y) { return T::mkThat(y); });
    std::vector<T> out;
    out.reserve(a.size());
    // The views are lazy: the elements are computed in this loop. All three parts yield T, which
    // lets concat present them as one range.
    for (T t : ranges::views::concat(both, left, right)) out.push_back(std::move(t));
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kCount);
}
void family_vector_zip(benchmark::State& st) {
  const auto a = Data::Vector::fromElements(counting(kCount)), b = Data::Vector::fromElements(counting(kRight));
  for (auto _ : st) benchmark::DoNotOptimize(S::zipWith([](I x, I y) { return x + y; }, a, b));
  // A zip ends with the shorter input, so the rate is based on 90000 elements rather than 100000.
  st.SetItemsProcessed(st.iterations() * kRight);
}
void loop_vector_zip(benchmark::State& st) {
  const auto a = counting(kCount), b = counting(kRight);
  for (auto _ : st) {
    std::vector<I> out;
    const std::size_t n = std::min(a.size(), b.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(a[i] + b[i]);
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kRight);
}
void rangev3_vector_zip(benchmark::State& st) {
  const auto a = counting(kCount), b = counting(kRight);
  for (auto _ : st) {
    std::vector<I> out;
    out.reserve(std::min(a.size(), b.size()));
    for (auto [x, y] : ranges::views::zip(a, b)) out.push_back(x + y);
    benchmark::DoNotOptimize(out);
  }
  st.SetItemsProcessed(st.iterations() * kRight);
}

// Streams: counting streams in the identity box, summed by a loop over steps.
auto countStream(I n) {
  using Out = SM::Step<I, I>;
  // The state is the next number: `i` is yielded with `i + 1` as the following state until `i`
  // reaches `n`. The lambda holds `n` by value, as the stream outlives this call.
  return SM::makeStream<SM::BoxF>([n](I i) { return SM::Box<Out>{i < n ? Out(SM::Yield<I, I>{i, i + 1}) : Out(SM::Done{})}; },
                                  I{0});
}
// The stream library's own driving loop, as its folds consume a stream.
template <class Str, class Fn>
I sumSteps(const Str& s, Fn value) {
  // The total leaves through this variable, captured by reference; the result of drive itself is
  // discarded. The callback returns nullopt for each element, so it never asks for an early stop.
  I acc = 0;
  (void)SM::detail::drive<SM::Unit>(
      s,
      [&](auto&& x) -> SM::detail::Stop<SM::BoxF, SM::Unit> {
        acc += value(x);
        return std::nullopt;
      },
      [] { return SM::ret<SM::BoxF>(SM::Unit{}); });
  return acc;
}
void family_stream_align(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(sumSteps(S::alignStream(countStream(kCount), countStream(kRight)), [](const T& t) {
      // A missing side counts as 0. The left adds 4999950000 and the right 4049955000, together
      // 9049905000, which needs the 64-bit I.
      return (t.hasLeft() ? t.left() : 0) + (t.hasRight() ? t.right() : 0);
    }));
  st.SetItemsProcessed(st.iterations() * kCount);
}
void loop_stream_align(benchmark::State& st) {
  for (auto _ : st) {
    I acc = 0;
    for (I i = 0; i < kCount; ++i) {
      const T t = i < kRight ? T(i, i) : T::mkThis(i);
      // Forces each T to be really built; otherwise the compiler could reduce the loop to
      // arithmetic on `i`.
      benchmark::DoNotOptimize(t);
      acc += (t.hasLeft() ? t.left() : 0) + (t.hasRight() ? t.right() : 0);
    }
    benchmark::DoNotOptimize(acc);
  }
  st.SetItemsProcessed(st.iterations() * kCount);
}
void family_stream_zip(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(
        sumSteps(S::zipStream(countStream(kCount), countStream(kRight)), [](const std::pair<I, I>& p) { return p.first + p.second; }));
  st.SetItemsProcessed(st.iterations() * kRight);
}
void loop_stream_zip(benchmark::State& st) {
  for (auto _ : st) {
    I acc = 0;
    for (I i = 0; i < kRight; ++i) {
      // Keeps the compiler from replacing the whole loop by a closed formula for the sum.
      benchmark::DoNotOptimize(i);
      acc += i + i;
    }
    benchmark::DoNotOptimize(acc);
  }
  st.SetItemsProcessed(st.iterations() * kRight);
}

}  // namespace

// Sets wall-clock time and microseconds for each row. The part of the name after the colon is
// shared by the implementations of one task.
#define PAIRUP_BENCH(fn, name) BENCHMARK(fn)->Name(name)->UseRealTime()->Unit(benchmark::kMicrosecond)
PAIRUP_BENCH(family_hash_align, "family:hashmap_align/100000");
PAIRUP_BENCH(absl_hash_align, "absl:hashmap_align/100000");
PAIRUP_BENCH(family_hash_zip, "family:hashmap_zip/100000");
PAIRUP_BENCH(absl_hash_zip, "absl:hashmap_zip/100000");
PAIRUP_BENCH(family_map_align, "family:map_align/100000");
PAIRUP_BENCH(std_map_merge, "std_map:map_align/100000");
PAIRUP_BENCH(family_intmap_align, "family:intmap_align/100000");
// The same merge is registered a second time under another name, so that the integer map has a
// peer row of its own.
PAIRUP_BENCH(std_map_merge, "std_map:intmap_align/100000");
PAIRUP_BENCH(family_vector_align, "family:vector_align/100000");
PAIRUP_BENCH(loop_vector_align, "loop:vector_align/100000");
PAIRUP_BENCH(rangev3_vector_align, "range_v3:vector_align/100000");
PAIRUP_BENCH(family_vector_zip, "family:vector_zip/100000");
PAIRUP_BENCH(loop_vector_zip, "loop:vector_zip/100000");
PAIRUP_BENCH(rangev3_vector_zip, "range_v3:vector_zip/100000");
PAIRUP_BENCH(family_stream_align, "family:stream_align/100000");
PAIRUP_BENCH(loop_stream_align, "loop:stream_align/100000");
PAIRUP_BENCH(family_stream_zip, "family:stream_zip/100000");
PAIRUP_BENCH(loop_stream_zip, "loop:stream_zip/100000");

FAMILY_BENCH_MAIN();
