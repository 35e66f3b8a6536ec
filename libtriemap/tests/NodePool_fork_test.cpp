// The node pool gives whole free chunks back, and a child forked while
// another thread holds the pool's lock still allocates.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Pool.hpp>

#include "ForkChild.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace Pool = HM::Pool;
using IMap = HM::HashMap<std::int64_t, std::int64_t>;

IMap mapOf(std::int64_t first, std::int64_t n) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ps;
  for (std::int64_t i = first; i < first + n; ++i) ps.emplace_back(i * 7919, i);
  return HM::fromList<std::int64_t, std::int64_t>(ps);
}

// Dropping a large map leaves the pool holding little more than its reserve
// of whole chunks and the threads' bounded lists: the rest went back.
TEST(NodePool, GivesWholeChunksBack) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::size_t before = Pool::stats().heldBytes;
  std::size_t peak = 0;
  {
    IMap m = mapOf(0, 800000);
    peak = Pool::stats().heldBytes;
    ASSERT_GT(peak, before + (std::size_t{24} << 20));
    EXPECT_EQ(HM::size(m), 800000);
  }
  const std::size_t after = Pool::stats().heldBytes;
  EXPECT_LT(after - before, (peak - before) / 2) << "peak " << peak << ", after " << after;
  // What stayed is still good for new maps.
  IMap again = mapOf(5, 50000);
  EXPECT_EQ(HM::size(again), 50000);
  EXPECT_EQ(*HM::lookupRaw(7919 * 6, again), 6);
}

// Another thread takes the pool's lock over and over (stats() holds it while
// it reads every thread's count) while this one forks; each child allocates
// and frees nodes, which needs that lock, and must end on its own.
TEST(NodePool, ForkWhileAnotherThreadHoldsTheLock) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  std::atomic<bool> stop{false};
  std::thread locker([&] {
    IMap mine = mapOf(0, 1000);
    while (!stop.load(std::memory_order_relaxed)) (void)Pool::stats();
  });
  int hung = 0, failed = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      (void)Pool::stats();
      IMap m = mapOf(round, 20000);
      _exit(HM::size(m) == 20000 ? 0 : 1);
    }
    const std::string how = KernTest::waitChild(pid, std::chrono::seconds(5));
    if (how == "the child hung") {
      ++hung;
      break;
    }
    if (!how.empty()) ++failed;
  }
  stop = true;
  locker.join();
  EXPECT_EQ(hung, 0);
  EXPECT_EQ(failed, 0);
}

}  // namespace
