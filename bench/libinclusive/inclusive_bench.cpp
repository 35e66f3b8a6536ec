// Encoding and decoding a list of 10^5 one-sided These values (This a and
// That b alternating, Int sides) against libserial's Either of the same
// payload (Left a and Right b): the These tag is 8 bytes to Either's one.
#include <Data/Binary.hpp>
#include <Data/These.hpp>
#include <Data/These/Binary.hpp>

#include <cstdint>
#include <vector>

#include "ratio.hpp"

namespace {

using I = std::int64_t;
using T = Data::These::These<I, I>;
using E = Kern::Either<I, I>;
constexpr int kCount = 100'000;

std::vector<T> theseList() {
  std::vector<T> xs;
  xs.reserve(kCount);
  for (I i = 0; i < kCount; ++i) xs.push_back(i % 2 ? T(Data::These::That(i)) : T(Data::These::This(i)));
  return xs;
}
std::vector<E> eitherList() {
  std::vector<E> xs;
  xs.reserve(kCount);
  for (I i = 0; i < kCount; ++i) xs.push_back(i % 2 ? E::right(i) : E::left(i));
  return xs;
}

template <class X>
void encodeList(benchmark::State& st, const std::vector<X>& xs) {
  for (auto _ : st) benchmark::DoNotOptimize(Data::Binary::encode(xs));
  st.SetItemsProcessed(st.iterations() * kCount);
}
template <class X>
void decodeList(benchmark::State& st, const std::vector<X>& xs) {
  const auto bytes = Data::Binary::encode(xs);
  for (auto _ : st) benchmark::DoNotOptimize(Data::Binary::decode<std::vector<X>>(bytes));
  st.SetItemsProcessed(st.iterations() * kCount);
}

void family_encode(benchmark::State& st) { encodeList(st, theseList()); }
void either_encode(benchmark::State& st) { encodeList(st, eitherList()); }
void family_decode(benchmark::State& st) { decodeList(st, theseList()); }
void either_decode(benchmark::State& st) { decodeList(st, eitherList()); }

}  // namespace

BENCHMARK(family_encode)->Name("family:encode/100000")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(either_encode)->Name("either:encode/100000")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(family_decode)->Name("family:decode/100000")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(either_decode)->Name("either:decode/100000")->UseRealTime()->Unit(benchmark::kMicrosecond);

FAMILY_BENCH_MAIN();
