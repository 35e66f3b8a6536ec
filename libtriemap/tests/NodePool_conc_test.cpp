// The node pool: blocks of every class, maps built on one thread and freed
// on others, and a thread's nodes outliving the thread's own lists.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Pool.hpp>

#include "TrieTestSupport.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace Pool = HM::Pool;
using IMap = HM::HashMap<std::int64_t, std::int64_t>;
using SMap = HM::HashMap<std::string, std::int64_t>;

std::vector<std::pair<std::int64_t, std::int64_t>> pairsFrom(std::int64_t first, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ps;
  for (std::int64_t i = first; i < first + n; ++i) ps.emplace_back(i * 7919, i);
  return ps;
}

std::unordered_map<std::int64_t, std::int64_t> modelOf(const std::vector<std::pair<std::int64_t, std::int64_t>>& ps) {
  return {ps.begin(), ps.end()};
}

// Blocks of each class are distinct, aligned, fully writable, and counted
// while handed out; the same thread gets a released block back first.
TEST(NodePool, EveryClassRoundTrips) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const auto before = Pool::stats();
  std::vector<std::pair<void*, std::size_t>> blocks;
  std::set<void*> seen;
  std::size_t bytes = 0;
  for (std::size_t u = 1; u <= Pool::maxUnits; ++u)
    for (int i = 0; i < 3; ++i) {
      void* p = Pool::allocate(u);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % Pool::unitBytes, 0u);
      EXPECT_TRUE(seen.insert(p).second);
      std::memset(p, 0xA5, u * Pool::unitBytes);
      blocks.emplace_back(p, u);
      bytes += u * Pool::unitBytes;
    }
  // No two blocks overlap.
  std::map<char*, char*> spans;
  for (auto [p, u] : blocks) spans.emplace(static_cast<char*>(p), static_cast<char*>(p) + u * Pool::unitBytes);
  for (auto it = spans.begin(); std::next(it) != spans.end(); ++it) EXPECT_LE(it->second, std::next(it)->first);
  EXPECT_EQ(Pool::stats().inUseBytes, before.inUseBytes + bytes);
  for (auto [p, u] : blocks) Pool::release(p, u);
  EXPECT_EQ(Pool::stats().inUseBytes, before.inUseBytes);
  void* again = Pool::allocate(Pool::maxUnits);
  EXPECT_EQ(again, blocks.back().first);
  Pool::release(again, Pool::maxUnits);
}

// Maps built by several threads (in bulk and by persistent inserts, so
// branch nodes of every size are made, grown and freed) are checked and
// then dropped by other threads; the pool's count comes back to where it
// was.
TEST(NodePool, MapsFreedOnOtherThreads) {
  const auto before = Pool::stats();
  constexpr int builders = 4;
  constexpr std::int64_t n = 3000;
  std::vector<IMap> built(builders);
  std::vector<SMap> texts(builders);
  {
    std::vector<std::thread> ts;
    for (int t = 0; t < builders; ++t)
      ts.emplace_back([&, t] {
        const auto ps = pairsFrom(t * n, n);
        IMap m = HM::fromList<std::int64_t, std::int64_t>(ps);
        // Persistent edits that free the replaced paths on this thread.
        for (std::int64_t i = 0; i < n; i += 3) m = HM::delete_(ps[std::size_t(i)].first, m);
        for (std::int64_t i = 0; i < n; i += 3) m = HM::insert(ps[std::size_t(i)].first, ps[std::size_t(i)].second, m);
        built[std::size_t(t)] = std::move(m);
        SMap s;
        for (std::int64_t i = 0; i < 500; ++i) s = HM::insert(std::string(40, 'a') + std::to_string(i), i, s);
        texts[std::size_t(t)] = std::move(s);
      });
    for (auto& th : ts) th.join();
  }
  for (int t = 0; t < builders; ++t) {
    EXPECT_TRUE(trietest::sameAsModel(built[std::size_t(t)], modelOf(pairsFrom(t * n, n))));
    EXPECT_EQ(HM::size(texts[std::size_t(t)]), 500);
  }
  {
    // Each map is shared by two readers; the last one to let go frees it,
    // on whichever thread that is.
    std::vector<std::thread> ts;
    for (int t = 0; t < builders; ++t)
      for (int r = 0; r < 2; ++r)
        ts.emplace_back([m = built[std::size_t(t)], s = texts[std::size_t(t)], t]() mutable {
          std::int64_t sum = 0;
          for (std::int64_t i = t * n; i < t * n + n; ++i)
            if (const auto* v = HM::lookupRaw(i * 7919, m)) sum += *v;
          EXPECT_EQ(sum, (t * n + t * n + n - 1) * n / 2);
          m = IMap();
          s = SMap();
        });
    built.clear();
    texts.clear();
    for (auto& th : ts) th.join();
  }
  if (Pool::enabled) {
    EXPECT_EQ(Pool::stats().inUseBytes, before.inUseBytes);
  }
}

// Large maps built on some threads and dropped on others (each drop sweeps
// while the builders still carve and release) leave their chunks going back:
// what the pool holds at the end is far below its peak, and a map built
// afterwards from what stayed is intact.
TEST(NodePool, ChunksGoBackWhileOtherThreadsWork) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::size_t before = Pool::stats().heldBytes;
  constexpr int builders = 4;
  constexpr std::int64_t n = 150000;
  std::vector<IMap> built(builders);
  {
    std::vector<std::thread> ts;
    for (int t = 0; t < builders; ++t)
      ts.emplace_back([&, t] { built[std::size_t(t)] = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(t * n, n)); });
    for (auto& th : ts) th.join();
  }
  const std::size_t peak = Pool::stats().heldBytes;
  {
    std::vector<std::thread> ts;
    for (int t = 0; t < builders; ++t)
      ts.emplace_back([&, t] {
        IMap mine = std::move(built[std::size_t(builders - 1 - t)]);
        IMap scratch = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(-n, 2000));
        mine = IMap();
        EXPECT_EQ(HM::size(scratch), 2000);
      });
    for (auto& th : ts) th.join();
  }
  const std::size_t after = Pool::stats().heldBytes;
  EXPECT_LT(after - before, (peak - before) / 2) << "peak " << peak << ", after " << after;
  const IMap again = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(0, n));
  EXPECT_TRUE(trietest::sameAsModel(again, modelOf(pairsFrom(0, n))));
}

// A node freed on a thread whose lists are already retired (from a key's
// destructor that runs after the pool's own) goes to the shared pool, and
// nodes of ended threads stay valid; so do those a thread-local destructor
// frees before.
struct LateHolder {
  IMap m;
};

TEST(NodePool, NodesOutliveTheirThread) {
  const auto before = Pool::stats();
  // Made after the pool's key, so its destructor runs after the pool's in
  // the round.
  pthread_key_t lateKey;
  ASSERT_EQ(pthread_key_create(&lateKey, [](void* p) { delete static_cast<LateHolder*>(p); }), 0);
  IMap survivor;
  std::thread([&] {
    static thread_local LateHolder early;
    early.m = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(9000, 2000));
    auto* late = new LateHolder{HM::fromList<std::int64_t, std::int64_t>(pairsFrom(0, 2000))};
    (void)pthread_setspecific(lateKey, late);
    survivor = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(5000, 2000));
  }).join();
  pthread_key_delete(lateKey);
  EXPECT_TRUE(trietest::sameAsModel(survivor, modelOf(pairsFrom(5000, 2000))));
  // Building on this thread reuses what the ended threads gave back.
  IMap again = HM::fromList<std::int64_t, std::int64_t>(pairsFrom(0, 2000));
  EXPECT_TRUE(trietest::sameAsModel(again, modelOf(pairsFrom(0, 2000))));
  survivor = IMap();
  again = IMap();
  if (Pool::enabled) {
    EXPECT_EQ(Pool::stats().inUseBytes, before.inUseBytes);
  }
}

}  // namespace
