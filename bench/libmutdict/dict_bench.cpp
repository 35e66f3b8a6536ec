// The mutable hash table side by side with std::unordered_map and
// absl::flat_hash_map: 10^6 random 64-bit keys and 10^6 short string keys,
// inserted, looked up (hits and misses) and half deleted. Each table uses
// the family's hash (Kern::Hashable), so that the tables are compared and
// not the hash functions; the peers also run with their own default hashers
// ("..._ownhash": identity for std::hash of an integer, absl::Hash). Lookups
// of hits and deletions go in a shuffled order.
#include <Data/Vector/Rorariruzi.hpp>
#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ratio.hpp"

namespace R = Data::Vector::Rorariruzi;
namespace U = Data::Vector::Unboxed::Mutable;
namespace B = Data::Vector::Mutable;
using Control::Monad::Primitive::IO;

namespace {

// Length of each key list and number of puts per built table; deleteHalf takes every second index,
// which makes 500000 deletions.
constexpr std::size_t kN = 1000000;

// Seed 1 selects `hit` and any other seed `miss`, each filled on the first request. A third seed
// would get back whatever already sits in `miss`; the callers here use 1 and 2.
const std::vector<std::int64_t>& intKeys(std::uint64_t seed) {
  static std::vector<std::int64_t> hit, miss;
  auto& v = seed == 1 ? hit : miss;
  if (v.empty()) {
    std::mt19937_64 g(seed);
    v.resize(kN);
    for (auto& x : v) x = static_cast<std::int64_t>(g());
  }
  return v;
}

const std::vector<std::string>& strKeys(std::uint64_t seed) {
  static std::vector<std::string> hit, miss;
  auto& v = seed == 1 ? hit : miss;
  if (v.empty()) {
    std::mt19937_64 g(seed * 7919);
    v.reserve(kN);
    for (std::size_t i = 0; i < kN; ++i) {
      // Lengths run from 8 to 15, as g() % 8 adds 0 to 7. In libstdc++ strings of up to 15
      // characters sit inside the object, without a heap block.
      std::string s(8 + g() % 8, ' ');
      for (auto& c : s) c = static_cast<char>('a' + g() % 26);
      v.push_back(std::move(s));
    }
  }
  return v;
}

template <class K>
const std::vector<K>& keysFor(std::uint64_t seed) {
  if constexpr (std::is_same_v<K, std::string>)
    return strKeys(seed);
  else
    return intKeys(seed);
}

// The inserted keys in another order, so that lookups and deletions do not
// walk memory in insertion order.
template <class K>
const std::vector<K>& shuffled() {
  static std::vector<K> v;
  if (v.empty()) {
    v = keysFor<K>(1);
    // Shuffles a copy, so the list that build and insert walk keeps its order; the fixed seed
    // repeats the same permutation on each run.
    std::shuffle(v.begin(), v.end(), std::mt19937_64(99));
  }
  return v;
}

// The key type picks the key storage, and with it the return type: `if constexpr` drops the other
// branch, which would otherwise make the deduced types clash.
template <class K>
auto newFamily() {
  if constexpr (std::is_same_v<K, std::string>)
    return R::initialize<B::MVector, std::string, U::MVector, std::int64_t>(IO{}, 1);
  else
    return R::initialize<U::MVector, std::int64_t, U::MVector, std::int64_t>(IO{}, 1);
}

// Family, Std and Absl offer the same put, has, del and default construction. The benchmark
// templates use nothing else, so a further table needs just these.
template <class K>
struct Family {
  decltype(newFamily<K>()) t = newFamily<K>();
  void put(const K& k, std::int64_t v) { R::insert(t, k, v); }
  bool has(const K& k) const { return R::findEntry(t, k) >= 0; }
  void del(const K& k) { R::delete_(t, k); }
};

template <class K, class H = Kern::StdHash<K>>
struct Std {
  std::unordered_map<K, std::int64_t, H> t;
  // A repeated key overwrites its value and leaves the size unchanged.
  void put(const K& k, std::int64_t v) { t[k] = v; }
  bool has(const K& k) const { return t.find(k) != t.end(); }
  void del(const K& k) { t.erase(k); }
};

template <class K, class H = Kern::StdHash<K>>
struct Absl {
  absl::flat_hash_map<K, std::int64_t, H> t;
  void put(const K& k, std::int64_t v) { t[k] = v; }
  bool has(const K& k) const { return t.find(k) != t.end(); }
  void del(const K& k) { t.erase(k); }
};

template <class Impl, class K>
Impl build() {
  Impl m;
  const auto& ks = keysFor<K>(1);
  for (std::size_t i = 0; i < kN; ++i) m.put(ks[i], static_cast<std::int64_t>(i));
  return m;
}

// The table starts without a reserve, so its growth is timed, and so is its destruction at the end
// of each iteration.
template <class Impl, class K>
void insert(benchmark::State& st) {
  const auto& ks = keysFor<K>(1);
  for (auto _ : st) {
    Impl m;
    for (std::size_t i = 0; i < kN; ++i) m.put(ks[i], static_cast<std::int64_t>(i));
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kN));
}

template <class Impl, class K, std::uint64_t seed>
void lookup(benchmark::State& st) {
  Impl m = build<Impl, K>();
  // Seed 1 probes the keys that build inserted; seed 2 probes a separately drawn list, which is
  // not checked for overlap.
  const auto& ks = seed == 1 ? shuffled<K>() : keysFor<K>(seed);
  for (auto _ : st) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < kN; ++i) found += m.has(ks[i]);
    benchmark::DoNotOptimize(found);
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kN));
}

template <class Impl, class K>
void deleteHalf(benchmark::State& st) {
  const auto& ks = shuffled<K>();
  for (auto _ : st) {
    st.PauseTiming();
    Impl m = build<Impl, K>();
    st.ResumeTiming();
    for (std::size_t i = 0; i < kN; i += 2) m.del(ks[i]);
    benchmark::DoNotOptimize(m);
    // The block below moves the table into `gone`, which for the std and absl tables is destroyed
    // while the clock stands still. Left in `m`, the entries would be freed on the clock.
    st.PauseTiming();
    { Impl gone = std::move(m); }
    st.ResumeTiming();
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * (kN / 2)));
}

template <class K>
void registerImpl(const std::string& impl, const std::string& tag, auto ins, auto hit, auto miss, auto del) {
  // Names read implementation, operation, key tag: "family:insert_u64".
  benchmark::RegisterBenchmark((impl + ":insert_" + tag).c_str(), ins)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((impl + ":lookup_hit_" + tag).c_str(), hit)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((impl + ":lookup_miss_" + tag).c_str(), miss)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((impl + ":delete_half_" + tag).c_str(), del)->Unit(benchmark::kMillisecond);
}

template <class Impl, class K>
void registerAll(const std::string& impl, const std::string& tag) {
  registerImpl<K>(impl, tag, insert<Impl, K>, lookup<Impl, K, 1>, lookup<Impl, K, 2>, deleteHalf<Impl, K>);
}

template <class K>
void registerKey(const std::string& tag) {
  registerAll<Family<K>, K>("family", tag);
  registerAll<Std<K>, K>("std_unordered_map", tag);
  registerAll<Absl<K>, K>("absl_flat_hash_map", tag);
  registerAll<Std<K, std::hash<K>>, K>("std_unordered_map_ownhash", tag);
  registerAll<Absl<K, absl::Hash<K>>, K>("absl_flat_hash_map_ownhash", tag);
}

// Initialising this constant registers the benchmarks before main runs. No keys are drawn yet; the
// lists fill when a benchmark first asks for them.
const bool registered = [] {
  registerKey<std::int64_t>("u64");
  registerKey<std::string>("str");
  return true;
}();

}  // namespace

FAMILY_BENCH_MAIN()
