// Threads the pool never sees end: ones whose first node comes in any round
// of the C library's key destructors, the last one included, and, in a
// forked child, the parent's other threads. Their memory goes to the next
// threads (a stack the C library reuses, or one the program frees), which
// must neither find the pool's list running through it nor write into it.
#include <gtest/gtest.h>

#include <limits.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ForkChild.hpp"
#include "PoolMaps.hpp"

#include <Kern/NodePool.hpp>

namespace {

using M = KernTest::PoolMap;
using KernTest::mapOf;
namespace Pool = Kern::NodePool;

void buildAndDrop(int first, int n) {
  const M m = mapOf(first, n);
  if (m.size() != static_cast<std::size_t>(n)) std::abort();
}

// Runs body on a new thread and waits for it; on a stack of its own when
// asked, unmapped once the thread is joined, as a program managing its
// threads' stacks does.
template <class Body>
bool onThread(Body body, bool ownStack) {
  struct Call {
    static void* run(void* p) {
      (*static_cast<Body*>(p))();
      return nullptr;
    }
  };
  constexpr std::size_t stackBytes = std::size_t{1} << 20;
  void* stack = nullptr;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  if (ownStack) {
    stack = ::mmap(nullptr, stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED || pthread_attr_setstack(&attr, stack, stackBytes) != 0) return false;
  }
  pthread_t t;
  const bool ok = pthread_create(&t, &attr, &Call::run, &body) == 0 && pthread_join(t, nullptr) == 0;
  pthread_attr_destroy(&attr);
  if (stack) ::munmap(stack, stackBytes);
  return ok;
}

// A key whose destructor sets it again until the C library's last round,
// and in one round builds a map or drops one another thread built, that
// being the thread's first use of the pool.
pthread_key_t roundsKey;

struct Rounds {
  int useIn;
  bool build;
  M foreign;
  int round = 0;
};

void atRound(void* p) {
  Rounds* r = static_cast<Rounds*>(p);
  ++r->round;
  if (r->round == r->useIn) {
    if (r->build)
      buildAndDrop(r->round * 1000, 300);
    else
      r->foreign = M();
  }
  if (r->round < PTHREAD_DESTRUCTOR_ITERATIONS)
    (void)pthread_setspecific(roundsKey, r);
  else
    delete r;
}

TEST(NodePool, ThreadsFirstUsingItInAnyRoundOfKeyDestructors) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  struct Case {
    int round;
    bool build;
  };
  std::vector<Case> cases;
  for (int round = 1; round <= PTHREAD_DESTRUCTOR_ITERATIONS; ++round) cases.push_back({round, true});
  cases.push_back({1, false});
  cases.push_back({PTHREAD_DESTRUCTOR_ITERATIONS, false});
  for (const Case& c : cases)
    for (bool ownStack : {false, true}) {
      const std::string how = KernTest::runInChild([c, ownStack] {
        // The pool is in use before the key is made, as in most programs.
        const M kept = mapOf(0, 100);
        const std::size_t inUse = Pool::stats().inUseBytes;
        constexpr int threads = 32;
        std::vector<M> foreign;
        for (int i = 0; i < threads; ++i) foreign.push_back(c.build ? M() : mapOf(i, 200));
        if (pthread_key_create(&roundsKey, atRound) != 0) return 3;
        const std::size_t held = Pool::stats().heldBytes;
        for (int i = 0; i < threads; ++i) {
          // The thread that first uses the pool in its key's destructor,
          // then an ordinary one, likely on the same memory.
          Rounds* r = new Rounds{c.round, c.build, std::move(foreign[static_cast<std::size_t>(i)])};
          if (!onThread([r] { (void)pthread_setspecific(roundsKey, r); }, ownStack)) return 4;
          if (!onThread([i] { buildAndDrop(i, 500); (void)Pool::stats(); }, ownStack)) return 4;
          (void)Pool::stats();
        }
        // Nothing of a gone thread is counted, or lost from the count, and
        // its blocks served the threads after it: without them each thread
        // would take a chunk of its own.
        const Pool::Stats after = Pool::stats();
        if (after.inUseBytes != inUse || kept.size() != 100) return 5;
        return after.heldBytes - held < std::size_t{threads / 4} * 64 * 1024 ? 0 : 6;
      }, std::chrono::seconds(10));
      EXPECT_EQ(how, "") << "first use in round " << c.round << (c.build ? ", building" : ", dropping")
                         << (ownStack ? ", on stacks the program frees" : "");
    }
}

// Threads whose first node comes in the last round of key destructors,
// one after another: each leaves nothing allocated behind (the C library
// neither runs nor frees what such a thread registers for its end).
TEST(NodePool, ThreadsEndingUnseenLeaveNothingAllocated) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::string how = KernTest::runInChild([] {
    if (pthread_key_create(&roundsKey, atRound) != 0) return 3;
    const auto endUnseen = [](int n) {
      for (int i = 0; i < n; ++i) {
        Rounds* r = new Rounds{PTHREAD_DESTRUCTOR_ITERATIONS, true, {}};
        if (!onThread([r] { (void)pthread_setspecific(roundsKey, r); }, false)) return false;
      }
      (void)Pool::stats();
      return true;
    };
    // The first ones settle what the C library keeps for reuse.
    if (!endUnseen(50)) return 4;
    const std::size_t before = mallinfo2().uordblks;
    constexpr int threads = 2000;
    if (!endUnseen(threads)) return 4;
    const std::size_t after = mallinfo2().uordblks;
    if (after > before + threads * 4) {
      std::fprintf(stderr, "%zu bytes more allocated after %d threads\n", after - before, threads);
      return 5;
    }
    return 0;
  }, std::chrono::seconds(30));
  EXPECT_EQ(how, "");
}

// Threads ending together, each having kept a small map (held past its end,
// so that its chunks stay in use) and built and dropped a larger one: the
// sweeps their ends bring walk the free blocks a bounded number of times
// (none, when no chunk is whole), so four times the threads cost about four
// times the walk, not sixteen.
std::uint64_t sweepWalkAsThreadsEnd(int n) {
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  const std::string how = KernTest::runInChild([n, fds] {
    std::vector<M> kept(static_cast<std::size_t>(n));
    std::barrier<> built(n + 1), end(n + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
      threads.emplace_back([&, i] {
        kept[static_cast<std::size_t>(i)] = mapOf(i * 100, 50);
        buildAndDrop(i * 100, 2000);
        built.arrive_and_wait();
        end.arrive_and_wait();
      });
    built.arrive_and_wait();
    const std::uint64_t before = Pool::detail::sweptBlocks();
    end.arrive_and_wait();
    for (auto& t : threads) t.join();
    const std::uint64_t walked = Pool::detail::sweptBlocks() - before;
    return ::write(fds[1], &walked, sizeof walked) == sizeof walked ? 0 : 3;
  }, std::chrono::seconds(60));
  std::uint64_t walked = 0;
  ::close(fds[1]);
  const bool read = ::read(fds[0], &walked, sizeof walked) == sizeof walked;
  ::close(fds[0]);
  EXPECT_EQ(how, "") << n << " threads";
  EXPECT_TRUE(read) << n << " threads";
  return walked;
}

TEST(NodePool, ThreadsEndingTogetherSweepInLinearTime) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  const std::uint64_t few = sweepWalkAsThreadsEnd(250);
  const std::uint64_t many = sweepWalkAsThreadsEnd(1000);
  EXPECT_LT(many, 8 * few + 100000) << "blocks walked as 250 threads end: " << few << ", as 1000: " << many;
}

// The parent's other threads, alive at the fork and holding maps and free
// blocks, are gone in the child; the child's new threads get their memory.
TEST(NodePool, AForkedChildsThreadsAfterTheParentsOthers) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  for (int parents : {1, 4}) {
    const KernTest::HoldingThreads holding(parents, 3000, 2000);
    const std::size_t before = Pool::stats().inUseBytes;
    const std::string how = KernTest::runInChild([before] {
      // The parent threads' maps are still in use here, only no thread of
      // theirs is.
      if (Pool::stats().inUseBytes != before) return 3;
      for (int round = 0; round < 4; ++round) {
        std::vector<std::thread> kids;
        for (int i = 0; i < 4; ++i)
          kids.emplace_back([round, i] {
            buildAndDrop(round * 100 + i, 3000);
            (void)Pool::stats();
          });
        for (auto& t : kids) t.join();
        if (Pool::stats().inUseBytes != before) return 4;
      }
      return 0;
    }, std::chrono::seconds(10));
    EXPECT_EQ(how, "") << parents << " other threads in the parent";
  }
}

}  // namespace
