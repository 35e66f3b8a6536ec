// Threads whose first node is taken or freed in a pthread key's destructor,
// after the C library has run the thread-local destructors: the pool must
// not keep such a thread's cache linked once the thread is gone (a later
// thread reusing its memory would link the list to itself or write into a
// dead thread's memory).
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <cstdlib>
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

// What a key's destructor does with the pool, the thread's value being a
// map it built itself, one another thread built, or nothing.
enum class AtExit { Build, DropForeign, DropOwn };

struct Held {
  AtExit what;
  M map;
};

void atKeyExit(void* p) {
  Held* h = static_cast<Held*>(p);
  if (h->what == AtExit::Build) {
    const M m = mapOf(0, 300);
    if (m.size() != 300) std::abort();
  }
  delete h;  // drops the map it holds, if any
}

TEST(NodePool, ThreadsThatFirstUseThePoolInAKeyDestructor) {
  if (!Pool::enabled) GTEST_SKIP() << "nodes come from operator new in this build";
  for (AtExit what : {AtExit::Build, AtExit::DropForeign, AtExit::DropOwn}) {
    const std::string how = KernTest::runInChild([what] {
      pthread_key_t key;
      if (pthread_key_create(&key, atKeyExit) != 0) return 3;
      const std::size_t before = Pool::stats().inUseBytes;
      for (int round = 0; round < 12; ++round) {
        std::vector<std::thread> threads;
        // Ordinary threads building and dropping maps meanwhile, and the
        // ones whose pool use comes at their key's destruction; one after
        // another as well, so that a new thread reuses a gone one's memory.
        for (int i = 0; i < 3; ++i)
          threads.emplace_back([round, i] {
            const M m = mapOf(round * 10 + i, 2000);
            if (m.size() != 2000) std::abort();
            (void)Pool::stats();
          });
        for (int i = 0; i < 3; ++i) {
          Held* h = new Held{what, {}};
          if (what == AtExit::DropForeign) h->map = mapOf(i, 500);
          std::thread t([key, h, what] {
            if (what == AtExit::DropOwn) h->map = mapOf(0, 500);
            pthread_setspecific(key, h);
          });
          t.join();
          (void)Pool::stats();
        }
        for (auto& t : threads) t.join();
      }
      // Every block went back: nothing is counted in use by a gone thread.
      return Pool::stats().inUseBytes == before ? 0 : 4;
    }, std::chrono::seconds(10));
    EXPECT_EQ(how, "") << "destructor case " << static_cast<int>(what);
  }
}

}  // namespace
