// A child forked while other threads use the pool: one amid the process's
// first enrolment must not wait for good, and none copies the pool's
// memory before it uses it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ForkChild.hpp"
#include "PoolMaps.hpp"

#include <Kern/NodePool.hpp>

namespace {

using M = KernTest::PoolMap;
using KernTest::mapOf;
namespace Pool = Kern::NodePool;
using namespace std::chrono_literals;

constexpr const char* freshVariable = "KERN_TEST_POOL_FRESH";

// In a process whose main thread never used the pool: another thread makes
// the first enrolment, and the main thread forks while that thread is inside
// pthread_key_create (held there 300 ms by the preloaded shim, when the
// enrolment makes a key at all); the child builds a map of its own.
int forkAmidFirstEnrolment() {
  using Entered = int (*)();
  const auto entered = reinterpret_cast<Entered>(::dlsym(RTLD_DEFAULT, "kern_test_key_create_entered"));
  if (!entered) return 10;
  std::atomic<bool> built{false};
  std::thread first([&] {
    const M m = mapOf(0, 100);
    built = m.size() == 100;
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!entered() && !built.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  const std::string how = KernTest::runInChild([] { return mapOf(7, 100).size() == 100 ? 0 : 3; }, 10s);
  first.join();
  if (!how.empty()) {
    std::fprintf(stderr, "%s (the other thread %s in pthread_key_create at the fork)\n", how.c_str(),
                 entered() ? "was" : "was not");
    return 11;
  }
  return built.load() ? 0 : 12;
}

TEST(NodePoolFork, AChildForkedAmidTheFirstEnrolment) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  if (std::getenv(freshVariable)) {
    EXPECT_EQ(forkAmidFirstEnrolment(), 0);
    return;
  }
  // The case needs a process of its own: in this one the pool is in use.
  EXPECT_EQ(KernTest::runTestAfresh("NodePoolFork.AChildForkedAmidTheFirstEnrolment", freshVariable, 30s,
                                    KERN_TEST_SLOW_KEY_CREATE),
            "");
}

// Private_Dirty of this process, in bytes (read without allocating).
std::size_t privateDirty() {
  const int fd = ::open("/proc/self/smaps_rollup", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  std::size_t n = 0;
  for (ssize_t r; n < sizeof text - 1 && (r = ::read(fd, text + n, sizeof text - 1 - n)) > 0;) n += static_cast<std::size_t>(r);
  ::close(fd);
  text[n] = '\0';
  const char* at = std::strstr(text, "Private_Dirty:");
  return at ? std::strtoull(at + 14, nullptr, 10) * 1024 : 0;
}

// Parent threads alive at the fork, each holding a map, free blocks in its
// lists and most of a chunk never carved: the child, which has none of
// them, writes none of that memory before it needs it, and then reuses it.
TEST(NodePoolFork, AChildCopiesNoneOfThePoolUntilItUsesIt) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  if (std::getenv(freshVariable)) GTEST_SKIP();
  const KernTest::HoldingThreads holding(128, 100, 300);
  const Pool::Stats before = Pool::stats();
  const std::size_t dirtyBefore = privateDirty();
  const std::string how = KernTest::runInChild([before] {
    // Pages copied since the fork: the child's own few, not the pool's.
    const std::size_t dirty = privateDirty();
    if (dirty == 0) return 3;
    if (dirty > before.heldBytes / 4) {
      std::fprintf(stderr, "child private dirty %zu of a pool of %zu\n", dirty, before.heldBytes);
      return 4;
    }
    // The parent threads' blocks and tails serve the child's threads.
    for (int round = 0; round < 4; ++round) {
      std::vector<std::thread> kids;
      for (int i = 0; i < 8; ++i)
        kids.emplace_back([round, i] {
          const M m = mapOf(round * 100 + i, 1500);
          if (m.size() != 1500) std::abort();
        });
      for (auto& t : kids) t.join();
    }
    const Pool::Stats after = Pool::stats();
    if (after.inUseBytes != before.inUseBytes) return 5;
    if (after.heldBytes > before.heldBytes + before.heldBytes / 4) {
      std::fprintf(stderr, "held %zu after %zu at the fork\n", after.heldBytes, before.heldBytes);
      return 6;
    }
    return 0;
  }, 20s);
  EXPECT_EQ(how, "") << "parent's private dirty " << dirtyBefore << ", pool " << before.heldBytes;
}

}  // namespace
