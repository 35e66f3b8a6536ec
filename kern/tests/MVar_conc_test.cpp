#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>

namespace {

using namespace Kern::Conc;
using namespace ConcTest;
using namespace std::chrono_literals;
using Kern::ErrorCall;
using Kern::ThreadKilled;

TEST(MVar, NonBlockingOperationsAndIdentity) {
  auto m = newMVar(1);
  EXPECT_FALSE(isEmptyMVar(m));
  EXPECT_EQ(tryReadMVar(m), 1);
  EXPECT_FALSE(isEmptyMVar(m));
  EXPECT_FALSE(tryPutMVar(m, 2));
  EXPECT_EQ(readMVar(m), 1);
  EXPECT_EQ(swapMVar(m, 3), 1);
  EXPECT_EQ(tryTakeMVar(m), 3);
  EXPECT_TRUE(isEmptyMVar(m));
  EXPECT_EQ(tryTakeMVar(m), std::nullopt);
  EXPECT_EQ(tryReadMVar(m), std::nullopt);
  EXPECT_TRUE(tryPutMVar(m, 4));
  EXPECT_EQ(takeMVar(m), 4);

  auto copy = m;
  putMVar(copy, 5);
  EXPECT_EQ(takeMVar(m), 5);  // a copy names the same variable
  EXPECT_TRUE(copy == m);
  EXPECT_FALSE(newMVar(1) == newMVar(1));
  EXPECT_TRUE(isEmptyMVar(newEmptyMVar<int>()));

  // Move-only values pass through.
  auto u = newMVar(std::make_unique<int>(9));
  EXPECT_EQ(*takeMVar(u), 9);
}

TEST(MVar, BlockedTakersAreServedInArrivalOrder) {
  constexpr int n = 6;
  auto m = newEmptyMVar<int>();
  std::vector<MVar<int>> got;
  std::vector<Child> takers;
  for (int i = 0; i < n; ++i) {
    got.push_back(newEmptyMVar<int>());
    takers.push_back(spawnBlocked([m, out = got.back()] { putMVar(out, takeMVar(m)); }));
  }
  for (int i = 0; i < n; ++i) putMVar(m, i);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(takeMVar(got[i]), i);
    EXPECT_EQ(takers[i].join(), nullptr);
  }
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, BlockedPuttersAreServedInArrivalOrder) {
  constexpr int n = 6;
  auto m = newMVar(-1);
  std::vector<Child> putters;
  for (int i = 0; i < n; ++i) putters.push_back(spawnBlocked([m, i] { putMVar(m, i); }));
  for (int i = -1; i < n; ++i) EXPECT_EQ(takeMVar(m), i);
  for (auto& p : putters) EXPECT_EQ(p.join(), nullptr);
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, OnePutWakesEveryBlockedReaderAndOneTaker) {
  auto m = newEmptyMVar<int>();
  auto results = newEmptyMVar<int>();
  std::vector<Child> waiters;
  waiters.push_back(spawnBlocked([m, results] { putMVar(results, 1000 + takeMVar(m)); }));
  for (int i = 0; i < 4; ++i) waiters.push_back(spawnBlocked([m, results] { putMVar(results, readMVar(m)); }));
  putMVar(m, 42);
  std::vector<int> seen;
  for (size_t i = 0; i < waiters.size(); ++i) seen.push_back(takeMVar(results));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{42, 42, 42, 42, 1042}));
  for (auto& w : waiters) EXPECT_EQ(w.join(), nullptr);
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, ManyProducersAndConsumersLoseNothing) {
  constexpr int producers = 4, consumers = 4, perProducer = 2000;
  auto m = newEmptyMVar<int>();
  std::vector<Child> threads;
  for (int p = 0; p < producers; ++p)
    threads.push_back(spawn([m, p] {
      for (int i = 0; i < perProducer; ++i) {
        int v = p * perProducer + i;
        if (i % 3 == 0 && tryPutMVar(m, v)) continue;
        putMVar(m, v);
      }
    }));
  std::vector<std::vector<int>> taken(consumers);
  for (int c = 0; c < consumers; ++c)
    threads.push_back(spawn([m, &mine = taken[c]] {
      for (;;) {
        int v = takeMVar(m);
        if (v < 0) return;
        mine.push_back(v);
      }
    }));
  for (int p = 0; p < producers; ++p) EXPECT_EQ(threads[p].join(), nullptr);
  for (int c = 0; c < consumers; ++c) putMVar(m, -1);
  for (int c = 0; c < consumers; ++c) EXPECT_EQ(threads[producers + c].join(), nullptr);

  std::vector<int> all;
  for (auto& t : taken) all.insert(all.end(), t.begin(), t.end());
  std::sort(all.begin(), all.end());
  std::vector<int> expected(producers * perProducer);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(all, expected);
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, ReadersSeeEveryCountOnlyGrowWhileTakersModify) {
  constexpr int writers = 4, rounds = 1000;
  auto counter = newMVar(0);
  std::atomic<bool> stop{false};
  std::atomic<int> regressions{0};
  std::vector<Child> readers;
  for (int r = 0; r < 2; ++r)
    readers.push_back(spawn([&, counter] {
      int last = 0;
      while (!stop) {
        int v = readMVar(counter);
        if (v < last) ++regressions;
        last = v;
      }
    }));
  std::vector<Child> ws;
  for (int w = 0; w < writers; ++w)
    ws.push_back(spawn([counter] {
      for (int i = 0; i < rounds; ++i) modifyMVar_(counter, [](const int& v) { return v + 1; });
    }));
  for (auto& w : ws) EXPECT_EQ(w.join(), nullptr);
  stop = true;
  for (auto& r : readers) EXPECT_EQ(r.join(), nullptr);
  EXPECT_EQ(regressions, 0);
  EXPECT_EQ(takeMVar(counter), writers * rounds);
}

TEST(MVar, KilledTakerLeavesTheQueueAndTheNextPutReachesTheNext) {
  auto m = newEmptyMVar<int>();
  auto got = newEmptyMVar<int>();
  Child first = spawnBlocked([m] { takeMVar(m); });
  Child second = spawnBlocked([m, got] { putMVar(got, takeMVar(m)); });
  killThread(first.id);
  EXPECT_TRUE(raised<ThreadKilled>(first.join()));
  EXPECT_TRUE(isEmptyMVar(m));
  putMVar(m, 7);
  EXPECT_EQ(takeMVar(got), 7);
  EXPECT_EQ(second.join(), nullptr);
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, KilledPutterDoesNotPut) {
  auto m = newMVar(1);
  Child putter = spawnBlocked([m] { putMVar(m, 2); });
  killThread(putter.id);
  EXPECT_TRUE(raised<ThreadKilled>(putter.join()));
  EXPECT_EQ(takeMVar(m), 1);
  EXPECT_TRUE(isEmptyMVar(m));
}

TEST(MVar, KilledReaderLeavesTheValueForOthers) {
  auto m = newEmptyMVar<int>();
  Child reader = spawnBlocked([m] { readMVar(m); });
  killThread(reader.id);
  EXPECT_TRUE(raised<ThreadKilled>(reader.join()));
  putMVar(m, 3);
  EXPECT_EQ(takeMVar(m), 3);
}

// A put racing with the kill of the taker: the value ends up exactly once,
// either with the taker or still in the variable.
TEST(MVar, TakerKilledWhileAValueArrivesNeverSwallowsIt) {
  for (int round = 0; round < 300; ++round) {
    auto m = newEmptyMVar<int>();
    std::atomic<int> got{-1};
    Child taker = spawnBlocked([m, &got] {
      try {
        got = takeMVar(m);
      } catch (const ThreadKilled&) {
      }
    });
    Child putter = spawn([m, round] { putMVar(m, round); });
    killThread(taker.id);
    EXPECT_EQ(putter.join(), nullptr);
    EXPECT_EQ(taker.join(), nullptr);
    std::optional<int> left = tryTakeMVar(m);
    ASSERT_EQ((got != -1) + int(left.has_value()), 1) << "round " << round;
    ASSERT_EQ(got != -1 ? got.load() : *left, round);
  }
}

// A value whose copies and moves count down in the thread that arms them;
// the one that reaches zero throws. Other threads never fail.
struct Fragile {
  static inline thread_local long failAt = 0;
  struct Broken {};
  int v = 0;
  explicit Fragile(int x) : v(x) {}
  Fragile(const Fragile& o) : v(o.v) { step(); }
  Fragile(Fragile&& o) : v(o.v) { step(); }  // NOLINT: throwing on purpose
  Fragile& operator=(const Fragile&) = default;
  Fragile& operator=(Fragile&&) = default;
  static void step() {
    if (failAt > 0 && --failAt == 0) throw Broken{};
  }
};

// Whether the child ends within the limit; a child still blocked is killed
// so that a stranded waiter fails the test instead of hanging it.
bool ends(const Child& c) {
  if (eventually([&] { return !isEmptyMVar(c.end); })) return true;
  killThread(c.id);
  c.join();
  return false;
}

// Every copy or move of a put failing in turn, with blocked readers and
// with or without a blocked taker, through both forms of put: a put that
// raises serves nobody and leaves the variable empty, so the next put
// reaches every waiter.
TEST(MVar, APutThatThrowsLeavesEveryWaiterQueued) {
  for (const bool taker : {true, false})
    for (const bool tryForm : {false, true})
      for (long n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message() << (taker ? "readers and a taker" : "readers")
                                          << (tryForm ? ", tryPutMVar" : ", putMVar") << ", failing at " << n);
        auto m = newEmptyMVar<Fragile>();
        std::vector<MVar<int>> got;
        std::vector<Child> waiters;
        for (int i = 0; i < (taker ? 3 : 2); ++i) {
          got.push_back(newEmptyMVar<int>());
          const bool takes = i == 2;
          waiters.push_back(
              spawnBlocked([m, out = got.back(), takes] { putMVar(out, takes ? takeMVar(m).v : readMVar(m).v); }));
        }
        bool raised = false;
        Fragile::failAt = n;
        try {
          if (tryForm)
            EXPECT_TRUE(tryPutMVar(m, Fragile(1)));
          else
            putMVar(m, Fragile(1));
        } catch (const Fragile::Broken&) {
          raised = true;
        }
        Fragile::failAt = 0;
        int want = 1;
        if (raised) {
          EXPECT_TRUE(isEmptyMVar(m));
          for (const auto& g : got) EXPECT_TRUE(isEmptyMVar(g)) << "a waiter was served by a put that raised";
          putMVar(m, Fragile(2));
          want = 2;
        }
        for (std::size_t i = 0; i < waiters.size(); ++i) {
          if (!ends(waiters[i])) {
            ADD_FAILURE() << "waiter " << i << " was stranded";
            continue;
          }
          EXPECT_EQ(waiters[i].join(), nullptr);
          EXPECT_EQ(takeMVar(got[i]), want);
        }
        EXPECT_EQ(isEmptyMVar(m), taker);
        if (!raised) break;
      }
}

// A take that refills from a blocked putter whose value fails to move in:
// the take keeps what it took, that putter's put raises, the next putter's
// value goes in; every copy or move of the take failing in turn.
TEST(MVar, ARefillThatThrowsRaisesInThePutterAndKeepsTheValueTaken) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE(::testing::Message() << "failing at " << n);
    auto m = newMVar(Fragile(1));
    Child first = spawnBlocked([m] { putMVar(m, Fragile(2)); });
    Child second = spawnBlocked([m] { putMVar(m, Fragile(3)); });
    std::vector<int> seen;
    Fragile::failAt = n;
    try {
      const int v = takeMVar(m).v;
      seen.push_back(v);
    } catch (const Fragile::Broken&) {
    }
    const bool fired = Fragile::failAt == 0;
    Fragile::failAt = 0;
    // Drain without blocking: a stranded putter must not hang the test.
    const bool bothEnded = eventually([&] {
      while (auto v = tryTakeMVar(m)) seen.push_back(v->v);
      return !isEmptyMVar(first.end) && !isEmptyMVar(second.end);
    });
    while (auto v = tryTakeMVar(m)) seen.push_back(v->v);
    if (!bothEnded) {
      killThread(first.id);
      killThread(second.id);
    }
    const std::exception_ptr firstEnd = first.join();
    EXPECT_EQ(second.join(), nullptr);
    ASSERT_TRUE(bothEnded) << "a putter was stranded";
    std::vector<int> want{1, 2, 3};
    if (firstEnd) {
      EXPECT_TRUE(raised<Fragile::Broken>(firstEnd));
      want = {1, 3};
    }
    EXPECT_EQ(seen, want);
    if (!fired) break;
  }
}

TEST(ModifyMVar, PutsTheOldValueBackWhenTheFunctionRaises) {
  auto m = newMVar(std::string("old"));
  EXPECT_THROW(modifyMVar_(m, [](const std::string&) -> std::string { throw ErrorCall("f"); }), ErrorCall);
  EXPECT_EQ(tryReadMVar(m), "old");
  EXPECT_THROW(modifyMVar(m, [](const std::string&) -> std::pair<std::string, int> { throw ErrorCall("f"); }),
               ErrorCall);
  EXPECT_EQ(tryReadMVar(m), "old");
  EXPECT_THROW(withMVar(m, [](const std::string&) -> int { throw ErrorCall("f"); }), ErrorCall);
  EXPECT_EQ(tryReadMVar(m), "old");

  EXPECT_EQ(modifyMVar(m, [](const std::string& s) { return std::pair(s + "!", s.size()); }), 3u);
  EXPECT_EQ(tryReadMVar(m), "old!");
  modifyMVar_(m, [](const std::string& s) { return s + "?"; });
  EXPECT_EQ(withMVar(m, [](const std::string& s) { return s; }), "old!?");
  withMVar(m, [](const std::string&) {});
  EXPECT_EQ(tryReadMVar(m), "old!?");
}

TEST(ModifyMVar, FunctionRunsInTheCallersMaskingState) {
  auto m = newMVar(0);
  MaskingState seen{};
  modifyMVar_(m, [&](const int& v) {
    seen = getMaskingState();
    return v;
  });
  EXPECT_EQ(seen, MaskingState::Unmasked);
  mask_([&] { withMVar(m, [&](const int&) { seen = getMaskingState(); }); });
  EXPECT_EQ(seen, MaskingState::MaskedInterruptible);
}

TEST(ModifyMVar, KilledFunctionLeavesTheOldValue) {
  auto m = newMVar(10);
  Child worker = spawnBlocked([m] {
    modifyMVar_(m, [](const int&) {
      threadDelay(60'000'000);
      return 99;
    });
  });
  killThread(worker.id);
  EXPECT_TRUE(raised<ThreadKilled>(worker.join()));
  EXPECT_EQ(tryTakeMVar(m), 10);
}

}  // namespace
