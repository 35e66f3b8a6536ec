// Arrays side by side with their plain C++ counterparts, at 10^6 elements:
// checked unboxed reads and writes against std::vector's checked at(),
// folds over the elements; accumArray
// against a hand-written accumulation loop; Bool arrays against
// std::vector<bool> and boost::dynamic_bitset (set and test through the
// unchecked offset slots, as the peers' operator[], set and test are; count); boxed
// array construction against a std::vector of std::optional.
#include <Control/Monad/ST.hpp>
#include <Data/Array/Base.hpp>

#include <boost/dynamic_bitset.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "ratio.hpp"

namespace {

using namespace Data::Array::Base;
using Control::Monad::ST::RealWorld;

// Compares array operations with standard and Boost containers, one small group of functions per
// operation, all at N elements. The random cases take their index order from randomOffsets and the
// accumulation cases their input from updates; both lists are built once and shared, so the
// contenders make the same accesses. Setup sits before the timed loop, except that the
// accumulation and boxed-build cases create their result inside it, so allocation counts there. A
// pass ends in ClobberMemory or DoNotOptimize to keep its work from being removed.
constexpr Int N = 1000000;
using MI = STUArray<RealWorld, Int, Int>;
using MB = STUArray<RealWorld, Int, bool>;

const std::vector<Int>& randomOffsets() {
  static const std::vector<Int> v = [] {
    std::mt19937_64 g(7);
    std::vector<Int> r(N);
    // The remainder keeps the values in 0 to N - 1, as the unchecked accesses below require.
    // Repeats occur, so one pass touches about 63% of the slots, yet it still makes N accesses.
    for (auto& x : r) x = static_cast<Int>(g() % N);
    return r;
  }();
  return v;
}

void family_write(benchmark::State& st) {
  // Both bounds are inclusive, so {0, N - 1} gives N elements. No initial value is passed, and the
  // loop only writes.
  const MI a = newArray_<MI>({0, N - 1});
  for (auto _ : st) {
    for (Int i = 0; i < N; ++i) writeArray(a, i, i);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void vector_write(benchmark::State& st) {
  std::vector<Int> v(N);
  for (auto _ : st) {
    for (Int i = 0; i < N; ++i) v.at(static_cast<std::size_t>(i)) = i;
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void family_read(benchmark::State& st) {
  const MI a = newArray<MI>({0, N - 1}, 3);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    Int s = 0;
    // The array is filled with 3, so s is 3,000,000 on every pass, whatever the order of idx.
    for (Int i : idx) s += readArray(a, i);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void vector_read(benchmark::State& st) {
  const std::vector<Int> v(N, 3);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    Int s = 0;
    for (Int i : idx) s += v.at(static_cast<std::size_t>(i));
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void family_fold(benchmark::State& st) {
  // The elements run from 0 to 999,999 and sum to 499,999,500,000, so Int must be wider than 32
  // bits in both fold cases.
  const auto a = genArray<UArray<Int, Int>>({0, N - 1}, [](Int i) { return i; });
  for (auto _ : st) benchmark::DoNotOptimize(std::accumulate(a.begin(), a.end(), Int{0}));
  st.SetItemsProcessed(st.iterations() * N);
}
void vector_fold(benchmark::State& st) {
  std::vector<Int> v(N);
  std::iota(v.begin(), v.end(), Int{0});
  for (auto _ : st) benchmark::DoNotOptimize(std::accumulate(v.begin(), v.end(), Int{0}));
  st.SetItemsProcessed(st.iterations() * N);
}

const std::vector<std::pair<Int, Int>>& updates() {
  static const std::vector<std::pair<Int, Int>> v = [] {
    std::vector<std::pair<Int, Int>> r;
    // The amount is the low four bits of the offset: offset 37 adds 5, and if it is drawn three
    // times its slot ends at 15. Repeated offsets make the contenders accumulate rather than just
    // store.
    for (Int i : randomOffsets()) r.emplace_back(i, i & 15);
    return r;
  }();
  return v;
}
void family_accumArray(benchmark::State& st) {
  const auto& ies = updates();
  for (auto _ : st) {
    // The lambda combines the current element with one update, starting from 0. A new array is
    // made on each pass, as the vector is in loop_accumArray.
    auto a = accumArray<UArray<Int, Int>>([](Int c, Int v) { return c + v; }, 0, {0, N - 1}, ies);
    benchmark::DoNotOptimize(a.payload->data());
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void loop_accumArray(benchmark::State& st) {
  const auto& ies = updates();
  for (auto _ : st) {
    std::vector<Int> v(N, 0);
    for (const auto& [i, x] : ies) v.at(static_cast<std::size_t>(i)) += x;
    benchmark::DoNotOptimize(v.data());
  }
  st.SetItemsProcessed(st.iterations() * N);
}

void family_bool_set(benchmark::State& st) {
  const MB a = newArray_<MB>({0, N - 1});
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    // unsafeWrite takes an offset rather than an index; the two agree because the lower bound is
    // 0. With another lower bound, i would have to be shifted first.
    for (Int i : idx) MArray<MB>::unsafeWrite(a, i, true);
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void vectorbool_bool_set(benchmark::State& st) {
  std::vector<bool> v(N);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    for (Int i : idx) v[static_cast<std::size_t>(i)] = true;
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void dynamic_bitset_bool_set(benchmark::State& st) {
  boost::dynamic_bitset<std::uint64_t> v(N);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    for (Int i : idx) v.set(static_cast<std::size_t>(i));
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void family_bool_test(benchmark::State& st) {
  const MB a = newArray_<MB>({0, N - 1});
  // Sets 0, 3, ..., 999,999, which is 333,334 slots. The others are read without having been
  // written, so matching the peers' sums depends on newArray_ starting them at false.
  for (Int i = 0; i < N; i += 3) writeArray(a, i, true);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    Int s = 0;
    for (Int i : idx) s += MArray<MB>::unsafeRead(a, i);
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void vectorbool_bool_test(benchmark::State& st) {
  std::vector<bool> v(N);
  for (std::size_t i = 0; i < N; i += 3) v[i] = true;
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    Int s = 0;
    for (Int i : idx) s += v[static_cast<std::size_t>(i)];
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void dynamic_bitset_bool_test(benchmark::State& st) {
  boost::dynamic_bitset<std::uint64_t> v(N);
  for (std::size_t i = 0; i < N; i += 3) v.set(i);
  const auto& idx = randomOffsets();
  for (auto _ : st) {
    Int s = 0;
    for (Int i : idx) s += v.test(static_cast<std::size_t>(i));
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
// Counting walks the packed words, as the layout allows (pad bits masked).
void family_bool_count(benchmark::State& st) {
  const MB a = newArray_<MB>({0, N - 1});
  for (Int i = 0; i < N; i += 3) writeArray(a, i, true);
  for (auto _ : st) {
    const std::uint64_t* w = a.payload->words();
    const std::size_t full = static_cast<std::size_t>(a.count / 64);
    // Four separate sums let the popcounts of one round proceed independently instead of waiting
    // on a single running total.
    std::uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t k = 0;
    for (; k + 4 <= full; k += 4) {
      s0 += static_cast<std::uint64_t>(std::popcount(w[k]));
      s1 += static_cast<std::uint64_t>(std::popcount(w[k + 1]));
      s2 += static_cast<std::uint64_t>(std::popcount(w[k + 2]));
      s3 += static_cast<std::uint64_t>(std::popcount(w[k + 3]));
    }
    // Picks up the at most three full words left over. A count of 1,000,000 gives 15,625 full
    // words; the block loop stops at k = 15,624, so one remains.
    for (; k < full; ++k) s0 += static_cast<std::uint64_t>(std::popcount(w[k]));
    std::uint64_t s = s0 + s1 + s2 + s3;
    // Runs only when the count is not a multiple of 64, so w[full] is not read when there is no
    // partial word. A count of 70 gives full = 1 and 6 leftover bits, so the mask is 63 and the
    // bits above are ignored.
    if (a.count % 64) s += static_cast<std::uint64_t>(std::popcount(w[full] & ((std::uint64_t{1} << (a.count % 64)) - 1)));
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void vectorbool_bool_count(benchmark::State& st) {
  std::vector<bool> v(N);
  for (std::size_t i = 0; i < N; i += 3) v[i] = true;
  for (auto _ : st) benchmark::DoNotOptimize(std::count(v.begin(), v.end(), true));
  st.SetItemsProcessed(st.iterations() * N);
}
void dynamic_bitset_bool_count(benchmark::State& st) {
  boost::dynamic_bitset<std::uint64_t> v(N);
  for (std::size_t i = 0; i < N; i += 3) v.set(i);
  for (auto _ : st) benchmark::DoNotOptimize(v.count());
  st.SetItemsProcessed(st.iterations() * N);
}

void family_boxed_build(benchmark::State& st) {
  std::vector<Int> src(N);
  std::iota(src.begin(), src.end(), Int{0});
  for (auto _ : st) {
    // src is prepared once outside the loop, so a pass covers building the array from it and
    // destroying it again.
    auto a = listArray<Array<Int, Int>>({0, N - 1}, src);
    benchmark::DoNotOptimize(a.elems.get());
  }
  st.SetItemsProcessed(st.iterations() * N);
}
void optional_vector_boxed_build(benchmark::State& st) {
  std::vector<Int> src(N);
  std::iota(src.begin(), src.end(), Int{0});
  for (auto _ : st) {
    std::vector<std::optional<Int>> v(N);
    // The vector already holds N empty optionals, so this second walk over the slots constructs
    // the values in place.
    for (std::size_t i = 0; i < N; ++i) v[i].emplace(src[i]);
    benchmark::DoNotOptimize(v.data());
  }
  st.SetItemsProcessed(st.iterations() * N);
}

}  // namespace

// UseRealTime is not set on these cases, so their rates rest on CPU time, the library's default.
BENCHMARK(family_write)->Name("family:write_1e6");
BENCHMARK(vector_write)->Name("vector:write_1e6");
BENCHMARK(family_read)->Name("family:read_random_1e6");
BENCHMARK(vector_read)->Name("vector:read_random_1e6");
BENCHMARK(family_fold)->Name("family:fold_1e6");
BENCHMARK(vector_fold)->Name("vector:fold_1e6");
BENCHMARK(family_accumArray)->Name("family:accumArray_1e6");
BENCHMARK(loop_accumArray)->Name("hand_loop:accumArray_1e6");
BENCHMARK(family_bool_set)->Name("family:bool_set_1e6");
BENCHMARK(vectorbool_bool_set)->Name("vector_bool:bool_set_1e6");
BENCHMARK(dynamic_bitset_bool_set)->Name("dynamic_bitset:bool_set_1e6");
BENCHMARK(family_bool_test)->Name("family:bool_test_1e6");
BENCHMARK(vectorbool_bool_test)->Name("vector_bool:bool_test_1e6");
BENCHMARK(dynamic_bitset_bool_test)->Name("dynamic_bitset:bool_test_1e6");
BENCHMARK(family_bool_count)->Name("family:bool_count_1e6");
BENCHMARK(vectorbool_bool_count)->Name("vector_bool:bool_count_1e6");
BENCHMARK(dynamic_bitset_bool_count)->Name("dynamic_bitset:bool_count_1e6");
BENCHMARK(family_boxed_build)->Name("family:boxed_build_1e6");
BENCHMARK(optional_vector_boxed_build)->Name("vector_optional:boxed_build_1e6");

FAMILY_BENCH_MAIN();
