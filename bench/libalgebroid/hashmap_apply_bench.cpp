// The hash map's <.> (the keys in both maps, the first map's functions
// applied to the second's values) and <!> (the left-biased union) of two
// maps of 10^5 entries that share half of their keys, against the same two
// results built into absl::flat_hash_map and std::unordered_map from maps of
// their own kind. All three hash with the family's hash.
#include <Data/Functor/Bind/HashMap.hpp>

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ratio.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace C = Data::Functor::Bind::Class;
namespace A = Data::Functor::Alt;

constexpr std::size_t kN = 100000;

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The function of an entry: one small closure type for every map.
struct AddK {
  std::int64_t k;
  std::int64_t operator()(std::int64_t v) const { return v + k; }
};
using H = Kern::StdHash<std::uint64_t>;

struct Fixture {
  HM::HashMap<std::uint64_t, AddK> famF;
  HM::HashMap<std::uint64_t, std::int64_t> famA, famB;
  absl::flat_hash_map<std::uint64_t, AddK, H> abslF;
  absl::flat_hash_map<std::uint64_t, std::int64_t, H> abslA, abslB;
  std::unordered_map<std::uint64_t, AddK, H> stdF;
  std::unordered_map<std::uint64_t, std::int64_t, H> stdA, stdB;
  Fixture() {
    std::vector<std::pair<std::uint64_t, AddK>> fs;
    std::vector<std::pair<std::uint64_t, std::int64_t>> as, bs;
    for (std::size_t i = 0; i < kN; ++i) {
      const auto a = mix(i), b = mix(i + kN / 2);
      fs.emplace_back(a, AddK{static_cast<std::int64_t>(i)});
      as.emplace_back(a, static_cast<std::int64_t>(i));
      bs.emplace_back(b, static_cast<std::int64_t>(i));
    }
    famF = HM::fromList<std::uint64_t, AddK>(fs);
    famA = HM::fromList<std::uint64_t, std::int64_t>(as);
    famB = HM::fromList<std::uint64_t, std::int64_t>(bs);
    abslF.insert(fs.begin(), fs.end());
    abslA.insert(as.begin(), as.end());
    abslB.insert(bs.begin(), bs.end());
    stdF.insert(fs.begin(), fs.end());
    stdA.insert(as.begin(), as.end());
    stdB.insert(bs.begin(), bs.end());
  }
};
const Fixture& fixture() {
  static const Fixture f;
  return f;
}

// The peers' <.>: walk the smaller map, look each key up in the other.
template <class Out, class MF, class MA>
Out keyedApply(const MF& fs, const MA& as) {
  Out out;
  out.reserve(std::min(fs.size(), as.size()));
  for (const auto& [k, f] : fs)
    if (auto it = as.find(k); it != as.end()) out.emplace(k, f(it->second));
  return out;
}
// The peers' <!>: a copy of the left map, the right map's new keys added.
template <class M>
M leftUnion(const M& a, const M& b) {
  M out = a;
  out.reserve(a.size() + b.size());
  for (const auto& kv : b) out.insert(kv);
  return out;
}

void family_apply(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(C::apF(f.famF, f.famB));
}
void absl_apply(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st)
    benchmark::DoNotOptimize(keyedApply<absl::flat_hash_map<std::uint64_t, std::int64_t, H>>(f.abslF, f.abslB));
}
void std_apply(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st)
    benchmark::DoNotOptimize(keyedApply<std::unordered_map<std::uint64_t, std::int64_t, H>>(f.stdF, f.stdB));
}
void family_alt(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(A::alt(f.famA, f.famB));
}
void absl_alt(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(leftUnion(f.abslA, f.abslB));
}
void std_alt(benchmark::State& st) {
  const auto& f = fixture();
  for (auto _ : st) benchmark::DoNotOptimize(leftUnion(f.stdA, f.stdB));
}

}  // namespace

BENCHMARK(family_apply)->Name("family:hashmap_apply/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(absl_apply)->Name("absl:hashmap_apply/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(std_apply)->Name("unordered_map:hashmap_apply/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(family_alt)->Name("family:hashmap_alt/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(absl_alt)->Name("absl:hashmap_alt/100000")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(std_alt)->Name("unordered_map:hashmap_alt/100000")->UseRealTime()->Unit(benchmark::kMillisecond);

FAMILY_BENCH_MAIN();
