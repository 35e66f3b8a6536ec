// The node pool's sweeps for whole free chunks: what they walk is paid for by
// the blocks released since, whatever else lies free, and they still give
// chunks back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ForkChild.hpp"
#include "PoolMaps.hpp"

#include <Data/Map.hpp>
#include <Kern/NodePool.hpp>

namespace {

namespace Pool = Kern::NodePool;
using KernTest::mapOf;
using Small = KernTest::PoolMap;
// Nodes of another size class than Small's.
using Large = Data::Map::Map<std::int64_t, std::int64_t>;

constexpr std::size_t chunkBytes = std::size_t{64} * 1024;

// Built balanced without garbage, so that dropping it releases exactly n
// blocks and building it none.
Large largeOf(std::int64_t first, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> kvs;
  kvs.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = first; i < first + n; ++i) kvs.emplace_back(i, i);
  return Data::Map::fromDistinctAscList(kvs);
}

// A million one-entry maps with every thousandth kept leave some 40 MB free
// in one class and no chunk whole; a large map of another class built and
// dropped beside it, over and over, holds no more than the first one did,
// and the sweeps its drops bring must not walk the fragmented pool each
// time. Once that pool is freed, releases of about its size pay for the
// walk that gives its chunks back.
TEST(NodePoolSweep, AFragmentedPoolOfAnotherSizeIsNotWalkedPerDrop) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::string how = KernTest::runInChild([] {
    constexpr std::size_t maps = 1000000;
    constexpr std::int64_t large = 300000;
    constexpr int rounds = 4;
    std::vector<Small> kept;
    {
      std::vector<Small> all;
      all.reserve(maps);
      for (std::size_t i = 0; i < maps; ++i) all.push_back(Small().insert(static_cast<int>(i), 1));
      for (std::size_t i = 0; i < maps; i += 1000) kept.push_back(all[i]);
    }
    const std::uint64_t before = Pool::detail::sweptBlocks();
    std::size_t heldAtFirst = 0;
    for (int r = 0; r < rounds; ++r) {
      const std::size_t held = [r] {
        const Large m = largeOf(r, large);
        return m.size() == static_cast<std::size_t>(large) ? Pool::stats().heldBytes : 0;
      }();
      if (r == 0) heldAtFirst = held;
      if (held == 0 || held > heldAtFirst + 16 * chunkBytes) {
        std::fprintf(stderr, "held %zu with the map of round %d, %zu with the first\n", held, r, heldAtFirst);
        return 4;
      }
    }
    // One walk of the fragmented pool may be paid for by its own release;
    // the rest, by what the rounds released.
    const std::uint64_t walked = Pool::detail::sweptBlocks() - before;
    const std::uint64_t released = std::uint64_t{rounds} * large;
    if (walked > maps + 4 * released) {
      std::fprintf(stderr, "sweeps walked %llu free blocks for %llu released\n",
                   static_cast<unsigned long long>(walked), static_cast<unsigned long long>(released));
      return 5;
    }
    // The fragmented pool, freed whole, goes back once what is released
    // beside it pays for a walk: a large map of about its size.
    const std::size_t heldBefore = Pool::stats().heldBytes;
    kept.clear();
    { const Large m = largeOf(0, static_cast<std::int64_t>(maps)); }
    const std::size_t heldAfter = Pool::stats().heldBytes;
    if (heldAfter > heldBefore / 2) {
      std::fprintf(stderr, "held %zu after everything was freed, %zu before\n", heldAfter, heldBefore);
      return 6;
    }
    return 0;
  }, std::chrono::seconds(60));
  EXPECT_EQ(how, "");
}

// Two million one-entry maps with every tenth kept leave the pool's chunks
// all partly in use; once the kept ones are freed too, in two releases of
// their own, the pool holds no more than its reserve of whole chunks by the
// time the next map is built, however fragmented it was, and the sweeps that
// gave it back walked no more than a few times the blocks freed.
TEST(NodePoolSweep, AFragmentedPoolFreedWholeGoesBackAtOnce) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::string how = KernTest::runInChild([] {
    constexpr std::size_t maps = 2000000;
    constexpr std::size_t reserveBytes = std::size_t{8} << 20;
    std::vector<Small> kept[2];
    {
      std::vector<Small> all;
      all.reserve(maps);
      for (std::size_t i = 0; i < maps; ++i) all.push_back(Small().insert(static_cast<int>(i), 1));
      for (std::size_t i = 0; i < maps; i += 10) kept[i / 10 % 2].push_back(all[i]);
    }
    const std::size_t heldFragmented = Pool::stats().heldBytes;
    const std::uint64_t before = Pool::detail::sweptBlocks();
    kept[0].clear();
    kept[1].clear();
    const Small next = mapOf(0, 1000);
    const std::size_t held = Pool::stats().heldBytes;
    if (next.size() != 1000 || held > reserveBytes + heldFragmented / 8) {
      std::fprintf(stderr, "held %zu once all was freed, %zu fragmented\n", held, heldFragmented);
      return 4;
    }
    const std::uint64_t walked = Pool::detail::sweptBlocks() - before;
    if (walked > 12 * maps) {
      std::fprintf(stderr, "sweeps walked %llu free blocks\n", static_cast<unsigned long long>(walked));
      return 5;
    }
    return 0;
  }, std::chrono::seconds(60));
  EXPECT_EQ(how, "");
}

}  // namespace
