// The persistent hash map side by side with std::unordered_map (the mutable
// ceiling) and a copy-on-write std::unordered_map (the naive persistent
// map), for 64-bit integer and short string keys at 10^3, 10^5 and 10^6
// entries: lookups that hit and miss, persistent inserts and erases of one
// key, erasing half of the keys, union, fromList and a fold. Both std maps hash with the family's hash, so the comparison is
// one of data structures, not of hash functions.
//
// The fromList cases also count the memory one map of n entries takes, per
// entry, as the counter bytes_per_entry: the allocator's bytes in use
// (mallinfo2) around building the map, and for the family's map the bytes
// its node pool hands out in place of the pool's chunks. The ratios of
// those figures are printed after the table, and with them, when the
// 10^6 fromList cases ran, the resident set that one map of 10^6 64-bit keys
// adds, each measured in a fresh process (the program run again), so that no
// memory this one freed is reused.
#include <Data/HashMap/Lazy.hpp>
#if __has_include(<Data/HashMap/Internal/Pool.hpp>)
#include <Data/HashMap/Internal/Pool.hpp>
#define TRIEMAP_BENCH_POOL 1
#endif

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ratio.hpp"

namespace {

namespace HM = Data::HashMap::Internal;

template <class K>
using Std = std::unordered_map<K, std::int64_t, Kern::StdHash<K>>;
template <class K>
using Cow = std::shared_ptr<const Std<K>>;
template <class K>
using Fam = HM::HashMap<K, std::int64_t>;

std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

template <class K>
K keyOf(std::uint64_t i);
template <>
std::uint64_t keyOf<std::uint64_t>(std::uint64_t i) {
  return mix(i);
}
// Short strings (within the small-string buffer).
template <>
std::string keyOf<std::string>(std::uint64_t i) {
  return "k" + std::to_string(mix(i) % 100000000000ULL);
}

// Keys 0..n-1 are in the maps; keys n.. are not.
template <class K>
struct Fixture {
  std::vector<K> in, out;
  std::vector<std::pair<K, std::int64_t>> pairs, pairs2;
  Fam<K> fam, fam2;
  Std<K> std1, std2;

  explicit Fixture(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      in.push_back(keyOf<K>(i));
      out.push_back(keyOf<K>(i + n));
      pairs.emplace_back(in.back(), static_cast<std::int64_t>(i));
      // The second map shares half of its keys with the first.
      pairs2.emplace_back(keyOf<K>(i + n / 2), static_cast<std::int64_t>(i));
    }
    fam = HM::fromList<K, std::int64_t>(pairs);
    fam2 = HM::fromList<K, std::int64_t>(pairs2);
    std1 = Std<K>(pairs.begin(), pairs.end());
    std2 = Std<K>(pairs2.begin(), pairs2.end());
  }
  static Fixture& get(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<Fixture>> cache;
    auto& p = cache[n];
    if (!p) p = std::make_unique<Fixture>(n);
    return *p;
  }
};

// Probes in a scrambled order, so a lookup is not helped by the last one.
template <class K>
const K& probe(const std::vector<K>& ks, std::size_t i) {
  return ks[(i * 0x9E3779B1u) % ks.size()];
}

// One op(i) per iteration, i counting up from 0.
template <class Op>
void eachProbe(benchmark::State& st, Op op) {
  std::size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(op(i++));
}

template <class K>
void famLookupHit(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  eachProbe(st, [&](std::size_t i) { return HM::lookupRaw(probe(f.in, i), f.fam); });
}
template <class K>
void stdLookupHit(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  eachProbe(st, [&](std::size_t i) { return f.std1.find(probe(f.in, i)); });
}
// The member lookup (string keys: by a view of the probe).
template <class K>
void famFindHit(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  eachProbe(st, [&](std::size_t i) { return f.fam.find(probe(f.in, i)); });
}
template <class K>
void famLookupMiss(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  eachProbe(st, [&](std::size_t i) { return HM::lookupRaw(probe(f.out, i), f.fam); });
}
template <class K>
void stdLookupMiss(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  eachProbe(st, [&](std::size_t i) { return f.std1.find(probe(f.out, i)); });
}

// Single-key updates run in batches of kBatch per iteration (the times
// reported are per update), so that the
// mutable map's untimed restoring step is paid once per batch. A batch of
// copy-on-write updates copies the table kBatch times; the benchmark's
// minimum running time bounds how many batches run.
constexpr std::size_t kBatch = 64;

// kBatch updates op(i) a batch, each new version held until the next.
template <class Op>
void batches(benchmark::State& st, Op op) {
  std::size_t i = 0;
  for (auto _ : st)
    for (std::size_t j = 0; j < kBatch; ++j) {
      auto r = op(i++);
      benchmark::DoNotOptimize(r);
    }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kBatch));
}
// The mutable map changes in place by change(i), and undo(i) puts each
// change back, untimed, after the batch.
template <class Change, class Undo>
void batchesInPlace(benchmark::State& st, Change change, Undo undo) {
  std::size_t i = 0;
  for (auto _ : st) {
    const std::size_t first = i;
    for (std::size_t j = 0; j < kBatch; ++j) benchmark::DoNotOptimize(change(i++));
    st.PauseTiming();
    for (std::size_t j = first; j < i; ++j) undo(j);
    st.ResumeTiming();
  }
  st.SetItemsProcessed(std::int64_t(st.iterations() * kBatch));
}
// Copy on write: the whole table is copied for every update.
template <class K, class Change>
void cowBatches(benchmark::State& st, const Std<K>& from, Change change) {
  const Cow<K> base = std::make_shared<const Std<K>>(from);
  batches(st, [&](std::size_t i) {
    auto next = std::make_shared<Std<K>>(*base);
    change(*next, i);
    return Cow<K>(std::move(next));
  });
}

// Persistent inserts of new keys: the map of n entries stays as it was.
template <class K>
void famInsert(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  batches(st, [&](std::size_t i) { return HM::insert(probe(f.out, i), std::int64_t{1}, f.fam); });
}
template <class K>
void stdInsert(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  Std<K> m = f.std1;
  batchesInPlace(
      st, [&](std::size_t i) { return m.emplace(probe(f.out, i), 1); },
      [&](std::size_t j) { m.erase(probe(f.out, j)); });
}
template <class K>
void cowInsert(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  cowBatches<K>(st, f.std1, [&](Std<K>& m, std::size_t i) { m.emplace(probe(f.out, i), 1); });
}

template <class K>
void famDelete(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  batches(st, [&](std::size_t i) { return HM::delete_(probe(f.in, i), f.fam); });
}
template <class K>
void stdDelete(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  Std<K> m = f.std1;
  batchesInPlace(
      st, [&](std::size_t i) { return m.erase(probe(f.in, i)); }, [&](std::size_t j) { m.emplace(probe(f.in, j), 0); });
}
template <class K>
void cowDelete(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  cowBatches<K>(st, f.std1, [&](Std<K>& m, std::size_t i) { m.erase(probe(f.in, i)); });
}

// Erasing half of the keys one by one, each version replacing the last (the
// mutable map erases in place from a copy made untimed).
template <class K>
void famEraseHalf(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st) {
    Fam<K> m = f.fam;
    for (std::size_t i = 0; i < n / 2; ++i) m = HM::delete_(f.in[i], m);
    benchmark::DoNotOptimize(m);
  }
}
template <class K>
void stdEraseHalf(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st) {
    st.PauseTiming();
    Std<K> m = f.std1;
    st.ResumeTiming();
    for (std::size_t i = 0; i < n / 2; ++i) m.erase(f.in[i]);
    benchmark::DoNotOptimize(m);
  }
}

// Union of two maps of n entries that share half of their keys.
template <class K>
void famUnion(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st) {
    Fam<K> r = HM::union_(f.fam, f.fam2);
    benchmark::DoNotOptimize(r);
  }
}
template <class K>
void stdUnion(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st) {
    Std<K> r = f.std1;
    r.insert(f.std2.begin(), f.std2.end());
    benchmark::DoNotOptimize(r);
  }
}

// Memory: bytes in use after building one map (and holding it) less the
// bytes in use before, per entry.
struct Footprint {
  std::size_t heap = 0, poolHeld = 0, poolInUse = 0;
  static Footprint now() {
    Footprint f;
    const struct mallinfo2 mi = mallinfo2();
    f.heap = mi.uordblks + mi.hblkhd;
#ifdef TRIEMAP_BENCH_POOL
    const auto s = HM::Pool::stats();
    f.poolHeld = s.heldBytes;
    f.poolInUse = s.inUseBytes;
#endif
    return f;
  }
  // The pool's chunks are mapped apart from the allocator's heap: they
  // count as what the pool hands out, not as what it holds.
  static double bytes(const Footprint& a, const Footprint& b) {
    return double(b.heap) - double(a.heap) + (double(b.poolInUse) - double(a.poolInUse));
  }
};

struct MemoryLine {
  std::string kase;
  double family = 0, std_ = 0, cow = 0;
};
std::vector<MemoryLine>& memoryLines() {
  static std::vector<MemoryLine> lines;
  return lines;
}
MemoryLine& memoryLine(const std::string& kase) {
  for (auto& l : memoryLines())
    if (l.kase == kase) return l;
  memoryLines().push_back({kase});
  return memoryLines().back();
}

template <class Build>
double bytesPerEntry(std::size_t n, Build&& build) {
  const Footprint before = Footprint::now();
  auto m = build();
  benchmark::DoNotOptimize(m);
  const Footprint after = Footprint::now();
  return Footprint::bytes(before, after) / double(n);
}

template <class K>
std::string memoryCase(std::size_t n) {
  return std::string(std::is_same_v<K, std::string> ? "str" : "u64") + "/" + std::to_string(n);
}

// Times build() and then counts the memory of one map it builds.
template <class K, class Build>
void buildCase(benchmark::State& st, std::size_t n, Build build, double MemoryLine::*field) {
  for (auto _ : st) {
    auto r = build();
    benchmark::DoNotOptimize(r);
  }
  const double b = bytesPerEntry(n, build);
  st.counters["bytes_per_entry"] = b;
  memoryLine(memoryCase<K>(n)).*field = b;
}

template <class K>
void famFromList(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  buildCase<K>(st, n, [&] { return HM::fromList<K, std::int64_t>(f.pairs); }, &MemoryLine::family);
}
template <class K>
void stdFromList(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  buildCase<K>(st, n, [&] { return Std<K>(f.pairs.begin(), f.pairs.end()); }, &MemoryLine::std_);
}
// The copy-on-write map's one version: the table behind a shared pointer.
template <class K>
void cowFromList(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  buildCase<K>(st, n, [&] { return std::make_shared<const Std<K>>(f.pairs.begin(), f.pairs.end()); },
               &MemoryLine::cow);
}

// Resident set growth per entry of one map of n 64-bit keys, in this
// process: the keys are made first, then the map.
std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
[[noreturn]] void measureResident(const std::string& impl, std::size_t n) {
  std::vector<std::pair<std::uint64_t, std::int64_t>> pairs;
  pairs.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pairs.emplace_back(mix(i), static_cast<std::int64_t>(i));
  const std::size_t before = residentBytes();
  std::size_t after = 0;
  if (impl == "family") {
    const auto m = HM::fromList<std::uint64_t, std::int64_t>(pairs);
    benchmark::DoNotOptimize(m);
    after = residentBytes();
  } else {
    const Std<std::uint64_t> m(pairs.begin(), pairs.end());
    benchmark::DoNotOptimize(m);
    after = residentBytes();
  }
  std::printf("%.2f\n", (double(after) - double(before)) / double(n));
  std::fflush(stdout);
  std::_Exit(0);
}
constexpr const char* residentVar = "TRIEMAP_BENCH_RESIDENT";
// The same, in a fresh run of this program; negative when that failed.
double residentPerEntry(const char* impl, std::size_t n) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  posix_spawn_file_actions_t acts;
  posix_spawn_file_actions_init(&acts);
  posix_spawn_file_actions_adddup2(&acts, fd[1], 1);
  posix_spawn_file_actions_addclose(&acts, fd[0]);
  std::string var = std::string(residentVar) + "=" + impl + ":" + std::to_string(n);
  char* argv[] = {const_cast<char*>("triemap_bench"), nullptr};
  char* envp[] = {var.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &acts, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&acts);
  close(fd[1]);
  std::string out;
  char buf[64];
  for (ssize_t r; rc == 0 && (r = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(r));
  close(fd[0]);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(out.c_str());
}

void printMemory() {
  if (memoryLines().empty()) return;
  std::printf("\nMemory per entry (bytes; ratio = peer / family, above 1 means the family takes less)\n");
  std::printf("%-14s %10s %10s %10s %8s %8s\n", "case", "family", "std", "cow", "std/fam", "cow/fam");
  for (const auto& l : memoryLines())
    std::printf("%-14s %10.1f %10.1f %10.1f %8.2f %8.2f\n", l.kase.c_str(), l.family, l.std_, l.cow,
                l.family > 0 ? l.std_ / l.family : 0.0, l.family > 0 ? l.cow / l.family : 0.0);
  for (const auto& l : memoryLines()) {
    if (l.kase != "u64/1000000") continue;
    const double fam = residentPerEntry("family", 1000000), std_ = residentPerEntry("std", 1000000);
    std::printf("\nResident set per entry, one map of 10^6 u64 keys built by fromList, each in a fresh process\n");
    std::printf("%-14s %10s %10s %8s\n", "case", "family", "std", "std/fam");
    std::printf("%-14s %10.1f %10.1f %8.2f\n", "resident/u64/1000000", fam, std_, fam > 0 ? std_ / fam : 0.0);
  }
}

template <class K>
void famFold(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st)
    benchmark::DoNotOptimize(
        HM::foldlPrime([](std::int64_t a, std::int64_t v) { return a + v; }, std::int64_t{0}, f.fam));
}
template <class K>
void stdFold(benchmark::State& st, std::size_t n) {
  auto& f = Fixture<K>::get(n);
  for (auto _ : st) {
    std::int64_t a = 0;
    for (const auto& kv : f.std1) a += kv.second;
    benchmark::DoNotOptimize(a);
  }
}

using Fn = void (*)(benchmark::State&, std::size_t);

template <class K>
void registerAll(const char* kname) {
  struct Case {
    const char* name;
    Fn fam, std_, cow;
  };
  const Case cases[] = {
      {"lookup_hit", famLookupHit<K>, stdLookupHit<K>, nullptr},
      {"find_hit", famFindHit<K>, stdLookupHit<K>, nullptr},
      {"lookup_miss", famLookupMiss<K>, stdLookupMiss<K>, nullptr},
      {"insert", famInsert<K>, stdInsert<K>, cowInsert<K>},
      {"delete", famDelete<K>, stdDelete<K>, cowDelete<K>},
      {"erase_half", famEraseHalf<K>, stdEraseHalf<K>, nullptr},
      {"union", famUnion<K>, stdUnion<K>, nullptr},
      {"fromList", famFromList<K>, stdFromList<K>, cowFromList<K>},
      {"fold", famFold<K>, stdFold<K>, nullptr},
  };
  for (std::size_t n : {std::size_t{1000}, std::size_t{100000}, std::size_t{1000000}}) {
    for (const Case& c : cases) {
      const std::string kase = std::string(c.name) + "/" + kname + "/" + std::to_string(n);
      auto reg = [&](const char* impl, Fn fn) {
        auto* b = benchmark::RegisterBenchmark((std::string(impl) + ":" + kase).c_str(),
                                               [fn, n](benchmark::State& st) { fn(st, n); });
        b->Unit(benchmark::kNanosecond);
      };
      reg("family", c.fam);
      reg("std_unordered_map", c.std_);
      if (c.cow) reg("cow_unordered_map", c.cow);
    }
  }
}

const bool registered = [] {
  // A run made to measure one map's resident set does only that.
  if (const char* what = std::getenv(residentVar)) {
    const char* colon = std::strchr(what, ':');
    if (colon) measureResident(std::string(what, colon), std::strtoull(colon + 1, nullptr, 10));
  }
  // The figures outlive main, printed after the table.
  (void)memoryLines();
  std::atexit(printMemory);
  registerAll<std::uint64_t>("u64");
  registerAll<std::string>("str");
  return true;
}();

}  // namespace

FAMILY_BENCH_MAIN()
