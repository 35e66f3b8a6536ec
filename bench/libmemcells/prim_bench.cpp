// Prim arrays side by side with std::vector on element access, copies,
// fills, folds and maps.
#include <Data/Primitive/PrimArray.hpp>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "ratio.hpp"

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;

namespace {

// Times each operation over 4096 elements twice, once on a prim array and once on a std::vector,
// with the inputs built before the timed loop. Read, copy, fold and map start from equal contents
// on both sides, so a pair does the same arithmetic. Results go to DoNotOptimize, and loops that
// only store end in ClobberMemory, so that the compiler cannot discard the work.
constexpr Int kN = 4096;

PrimArray<Int> source() {
  return generatePrimArray(kN, [](Int i) { return i * 3 + 1; });
}
std::vector<Int> sourceVec() {
  std::vector<Int> v(kN);
  // The formula has to match source(): both give 1, 4, 7 and so on up to 4095 * 3 + 1 = 12286.
  for (Int i = 0; i < kN; ++i) v[i] = i * 3 + 1;
  return v;
}

void family_read(benchmark::State& st) {
  auto a = source();
  for (auto _ : st) {
    Int s = 0;
    for (Int i = 0; i < kN; ++i) s += indexPrimArray(a, i);
    benchmark::DoNotOptimize(s);
  }
}
void vector_read(benchmark::State& st) {
  auto v = sourceVec();
  for (auto _ : st) {
    Int s = 0;
    for (Int i = 0; i < kN; ++i) s += v[i];
    benchmark::DoNotOptimize(s);
  }
}

void family_write(benchmark::State& st) {
  auto m = newPrimArray<Int>(IO{}, kN);
  for (auto _ : st) {
    // The stored value changes with the index (0 gives 5, 1 gives 4, 5 gives 0), so the loop
    // cannot be reduced to a constant fill.
    for (Int i = 0; i < kN; ++i) writePrimArray(m, i, i ^ 5);
    benchmark::ClobberMemory();
  }
}
void vector_write(benchmark::State& st) {
  std::vector<Int> v(kN);
  for (auto _ : st) {
    for (Int i = 0; i < kN; ++i) v[i] = i ^ 5;
    benchmark::ClobberMemory();
  }
}

void family_copy(benchmark::State& st) {
  auto a = source();
  auto m = newPrimArray<Int>(IO{}, kN);
  for (auto _ : st) {
    copyPrimArray(m, 0, a, 0, kN);
    benchmark::ClobberMemory();
  }
}
void vector_copy(benchmark::State& st) {
  auto v = sourceVec();
  // Two vectors allocated back to back sit 16 bytes past a multiple of 4 KiB
  // apart, a placement on which glibc's copy is many times slower; the
  // destination is moved off it, as the arrays' own headers move theirs.
  std::vector<Int> w(kN + 6);
  for (auto _ : st) {
    // The first six elements of w stay unused: with an eight-byte Int they shift the destination
    // by 48 bytes, turning an offset of 16 into 64.
    std::copy(v.begin(), v.end(), w.begin() + 6);
    benchmark::ClobberMemory();
  }
}

void family_fill(benchmark::State& st) {
  auto m = newPrimArray<Int>(IO{}, kN);
  for (auto _ : st) {
    // All eight bytes of the value are 0x01, so a fill may work byte by byte, as memset does.
    setPrimArray(m, 0, kN, 0x0101010101010101);
    benchmark::ClobberMemory();
  }
}
void vector_fill(benchmark::State& st) {
  std::vector<Int> v(kN);
  for (auto _ : st) {
    std::fill(v.begin(), v.end(), 0x0101010101010101);
    benchmark::ClobberMemory();
  }
}

void family_fold(benchmark::State& st) {
  auto a = source();
  for (auto _ : st) benchmark::DoNotOptimize(foldlPrimArrayPrime([](Int s, Int x) { return s + x; }, Int{0}, a));
}
void vector_fold(benchmark::State& st) {
  auto v = sourceVec();
  // The type of the initial value is the type of the running sum, so Int{0} keeps it an Int where
  // a plain 0 would make it int.
  for (auto _ : st) benchmark::DoNotOptimize(std::accumulate(v.begin(), v.end(), Int{0}));
}

void family_map(benchmark::State& st) {
  auto a = source();
  for (auto _ : st) {
    auto r = mapPrimArray([](Int x) { return x * 2 + 1; }, a);
    benchmark::DoNotOptimize(r.data());
  }
}
void vector_map(benchmark::State& st) {
  auto v = sourceVec();
  for (auto _ : st) {
    // The result is allocated inside the timed loop, and its elements are zeroed before transform
    // overwrites them, so both costs count.
    std::vector<Int> r(v.size());
    std::transform(v.begin(), v.end(), r.begin(), [](Int x) { return x * 2 + 1; });
    benchmark::DoNotOptimize(r.data());
  }
}

}  // namespace

// A reported time covers one pass over all 4096 elements, not a single access.
BENCHMARK(family_read)->Name("family:read_int/4096");
BENCHMARK(vector_read)->Name("vector:read_int/4096");
BENCHMARK(family_write)->Name("family:write_int/4096");
BENCHMARK(vector_write)->Name("vector:write_int/4096");
BENCHMARK(family_copy)->Name("family:copy_int/4096");
BENCHMARK(vector_copy)->Name("vector:copy_int/4096");
BENCHMARK(family_fill)->Name("family:fill_int/4096");
BENCHMARK(vector_fill)->Name("vector:fill_int/4096");
BENCHMARK(family_fold)->Name("family:fold_sum_int/4096");
BENCHMARK(vector_fold)->Name("vector:fold_sum_int/4096");
BENCHMARK(family_map)->Name("family:map_int/4096");
BENCHMARK(vector_map)->Name("vector:map_int/4096");

FAMILY_BENCH_MAIN();
