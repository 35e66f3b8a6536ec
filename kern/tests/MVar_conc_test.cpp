#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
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

// Values whose copies (and, for Fragile, moves) count down in the thread
// that arms them; the one that reaches zero throws. Other threads never
// fail. With a period, the count starts again after each failure. live
// counts the values in existence, on every thread.
struct Countdown {
  static inline thread_local long failAt = 0;
  static inline thread_local long period = 0;
  static inline std::atomic<long> live{0};
  struct Broken {};
  static void step() {
    if (failAt > 0 && --failAt == 0) {
      failAt = period;
      throw Broken{};
    }
  }
};
template <bool MoveThrows>
struct FragileValue : Countdown {
  int v = 0;
  explicit FragileValue(int x) : v(x) { ++live; }
  FragileValue(const FragileValue& o) : v(o.v) {
    step();
    ++live;
  }
  FragileValue(FragileValue&& o) noexcept(!MoveThrows) : v(o.v) {
    if constexpr (MoveThrows) step();
    ++live;
  }
  FragileValue& operator=(const FragileValue&) = default;
  FragileValue& operator=(FragileValue&&) = default;
  ~FragileValue() { --live; }
};
// The helpers keep a Fragile in boxes (its moves may throw) and a
// CopyFragile in their frame (they cannot).
using Fragile = FragileValue<true>;
using CopyFragile = FragileValue<false>;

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

// The helpers over bool and over a move-only type, and a put-back that
// finds the variable filled by another put: it waits for a take, then its
// value goes in.
TEST(ModifyMVar, HelpersOverBoolAndMoveOnlyValuesAndAPutBackThatWaits) {
  auto b = newMVar(false);
  modifyMVar_(b, [](const bool& v) { return !v; });
  EXPECT_TRUE(withMVar(b, [](const bool& v) { return v; }));
  EXPECT_TRUE(swapMVar(b, false));
  EXPECT_FALSE(modifyMVar(b, [](const bool& v) { return std::pair(!v, v); }));
  EXPECT_EQ(tryReadMVar(b), true);

  auto u = newMVar(std::make_unique<int>(1));
  modifyMVar_(u, [](const std::unique_ptr<int>& p) { return std::make_unique<int>(*p + 1); });
  EXPECT_EQ(withMVar(u, [](const std::unique_ptr<int>& p) { return *p; }), 2);
  EXPECT_EQ(*swapMVar(u, std::make_unique<int>(5)), 2);
  EXPECT_EQ(*takeMVar(u), 5);

  auto m = newMVar(1);
  auto go = newEmptyMVar<int>();
  std::atomic<bool> returning{false};
  Child helper = spawnBlocked([m, go, &returning] {
    modifyMVar_(m, [&](const int& v) {
      takeMVar(go);
      returning = true;
      return v + 1;
    });
  });
  putMVar(m, 7);  // the helper holds the value, so this put goes in
  putMVar(go, 0);
  ASSERT_TRUE(eventually([&] { return returning && detail::isBlocked(helper.id); }));
  EXPECT_EQ(takeMVar(m), 7);
  EXPECT_EQ(helper.join(), nullptr);
  EXPECT_EQ(takeMVar(m), 2);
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

// A take's one move failing in turn, from a full variable: the take raises
// and the value stays.
TEST(MVar, ATakeWhoseMoveThrowsLeavesTheValue) {
  for (const bool tryForm : {false, true})
    for (long n = 1;; ++n) {
      SCOPED_TRACE(::testing::Message() << (tryForm ? "tryTakeMVar" : "takeMVar") << ", failing at " << n);
      auto m = newMVar(Fragile(1));
      std::optional<int> got;
      Fragile::failAt = n;
      try {
        got = tryForm ? tryTakeMVar(m)->v : takeMVar(m).v;
      } catch (const Fragile::Broken&) {
      }
      const bool fired = Fragile::failAt == 0;
      Fragile::failAt = 0;
      if (got) {
        EXPECT_EQ(*got, 1);
        EXPECT_TRUE(isEmptyMVar(m));
      } else {
        const std::optional<Fragile> left = tryTakeMVar(m);
        ASSERT_TRUE(left.has_value()) << "the value was lost";
        EXPECT_EQ(left->v, 1);
      }
      if (!fired) break;
    }
}

enum class Helper { With, Modify_, Modify };

const std::pair<Helper, const char*> helpers[] = {
    {Helper::With, "withMVar"}, {Helper::Modify_, "modifyMVar_"}, {Helper::Modify, "modifyMVar"}};

// Runs a helper on a variable holding 1, with `during` inside its function;
// the modify forms store 2.
template <class V>
void runHelper(Helper h, const MVar<V>& m, const std::function<void()>& during) {
  switch (h) {
    case Helper::With:
      withMVar(m, [&](const V&) { during(); });
      break;
    case Helper::Modify_:
      modifyMVar_(m, [&](const V&) {
        during();
        return V(2);
      });
      break;
    case Helper::Modify:
      EXPECT_EQ(modifyMVar(m,
                           [&](const V& v) {
                             during();
                             return std::pair(V(2), v.v);
                           }),
                1);
      break;
  }
}

// A helper killed while it holds the value, in its function or in its
// put-back waiting for room after a put filled the variable: in the
// function, the old value goes back; in the put-back, the helper's value is
// dropped and the put's stays. Nothing is lost or kept twice, and the next
// helper finds the variable as it should.
template <class V>
void killedHelper(const char* type) {
  for (const auto& [helper, name] : helpers)
    for (const bool inPutBack : {false, true}) {
      SCOPED_TRACE(::testing::Message() << type << ", " << name
                                        << (inPutBack ? ", in the put-back" : ", in the function"));
      {
        auto m = newMVar(V(1));
        auto inside = newEmptyMVar<int>(), go = newEmptyMVar<int>();
        std::atomic<bool> returning{false};
        const Child c = spawn([m, inside, go, helper = helper, &returning] {
          runHelper(helper, m, [&] {
            putMVar(inside, 0);
            takeMVar(go);
            returning = true;
          });
        });
        takeMVar(inside);
        if (inPutBack) {
          putMVar(m, V(7));  // the helper holds the value, so this put goes in
          putMVar(go, 0);
          ASSERT_TRUE(eventually([&] { return returning && detail::isBlocked(c.id); }));
        } else {
          ASSERT_TRUE(eventually([&] { return detail::isBlocked(c.id); }));
        }
        killThread(c.id);
        EXPECT_TRUE(raised<ThreadKilled>(c.join()));
        modifyMVar_(m, [](const V& v) { return V(v.v + 1); });
        EXPECT_EQ(takeMVar(m).v, inPutBack ? 8 : 2);
      }
      EXPECT_TRUE(eventually([] { return Countdown::live.load() == 0; })) << "a value was kept or dropped twice";
    }
}

TEST(ModifyMVar, AKilledHelperLosesNothing) {
  killedHelper<Fragile>("in boxes");
  killedHelper<CopyFragile>("in the frame");
}

// A reader (and a taker) blocked while a helper holds the value, and every
// copy or move the helper makes from then on failing in turn: the value
// always goes back (the new one, unless the helper raised before its
// put-back), each waiter ends with it or with the exception its own copy or
// move raised, and it is in the variable unless the taker has it.
// Over a value held in boxes and one held in the helper's frame.
template <class V>
void putBackThrowsForAWaiter(const char* type) {
  for (const auto& [helper, name] : helpers)
    for (const bool withTaker : {false, true})
      for (long n = 1;; ++n) {
        SCOPED_TRACE(::testing::Message()
                     << type << ", " << name << (withTaker ? ", a reader and a taker" : ", a reader") << ", failing at "
                     << n);
        auto m = newMVar(V(1));
        auto read = newEmptyMVar<int>(), took = newEmptyMVar<int>();
        std::vector<Child> waiters;
        bool helperRaised = false;
        try {
          runHelper(helper, m, [&] {
            waiters.push_back(spawnBlocked([m, read] { putMVar(read, readMVar(m).v); }));
            if (withTaker) waiters.push_back(spawnBlocked([m, took] { putMVar(took, takeMVar(m).v); }));
            Fragile::failAt = n;
          });
        } catch (const Fragile::Broken&) {
          helperRaised = true;
        }
        const bool fired = Fragile::failAt == 0;
        Fragile::failAt = 0;
        const int want = helperRaised || helper == Helper::With ? 1 : 2;
        std::vector<std::exception_ptr> outcome(waiters.size());
        bool stranded = false;
        for (std::size_t i = 0; i < waiters.size(); ++i) {
          if (ends(waiters[i]))
            outcome[i] = waiters[i].join();
          else
            stranded = true;
        }
        ASSERT_FALSE(stranded) << "a waiter was left blocked";
        for (const auto& e : outcome) {
          if (e) {
            EXPECT_TRUE(raised<Fragile::Broken>(e));
          }
        }
        if (!outcome[0]) {
          EXPECT_EQ(takeMVar(read), want);
        }
        const bool taken = withTaker && !outcome[1];
        if (taken) {
          EXPECT_EQ(takeMVar(took), want);
        }
        const std::optional<V> left = tryTakeMVar(m);
        EXPECT_EQ(left.has_value(), !taken) << (taken ? "the value is twice" : "the value was lost");
        if (left) {
          EXPECT_EQ(left->v, want);
        }
        EXPECT_EQ(Countdown::live.load(), left ? 1 : 0) << "a value was kept aside or dropped twice";
        if (!fired) break;
      }
}

TEST(ModifyMVar, APutBackWhoseCopyOrMoveForAWaiterThrowsKeepsTheValue) {
  putBackThrowsForAWaiter<Fragile>("in boxes");
  putBackThrowsForAWaiter<CopyFragile>("in the frame");
}

// A swap blocked on an empty variable, a taker queued behind it, a put:
// every copy or move the swap makes failing in turn. The new value ends with
// the taker or, when the taker's move raised, in the variable.
TEST(ModifyMVar, ASwapWhosePutBackThrowsForATakerKeepsTheNewValue) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE(::testing::Message() << "failing at " << n);
    auto m = newEmptyMVar<Fragile>();
    auto swapped = newEmptyMVar<int>(), took = newEmptyMVar<int>();
    std::atomic<bool> fired{false};
    Child swapper = spawn([m, swapped, n, &fired] {
      struct Disarm {
        std::atomic<bool>& f;
        ~Disarm() {
          f = Fragile::failAt == 0;
          Fragile::failAt = 0;
        }
      } disarm{fired};
      Fragile::failAt = n;
      const int old = swapMVar(m, Fragile(2)).v;
      putMVar(swapped, old);
    });
    ASSERT_TRUE(eventually([&] { return detail::isBlocked(swapper.id) || !isEmptyMVar(swapper.end); }));
    if (!isEmptyMVar(swapper.end)) {  // raised before it took anything
      EXPECT_TRUE(raised<Fragile::Broken>(swapper.join()));
      EXPECT_TRUE(isEmptyMVar(m));
      continue;
    }
    Child taker = spawnBlocked([m, took] { putMVar(took, takeMVar(m).v); });
    putMVar(m, Fragile(1));
    const bool bothEnded = ends(swapper) && ends(taker);
    ASSERT_TRUE(bothEnded) << "a thread was left blocked";
    const std::exception_ptr swapEnd = swapper.join(), takeEnd = taker.join();
    if (swapEnd)
      EXPECT_TRUE(raised<Fragile::Broken>(swapEnd));  // the old value's last move, into the result
    else
      EXPECT_EQ(takeMVar(swapped), 1);
    const std::optional<Fragile> left = tryTakeMVar(m);
    if (takeEnd) {
      EXPECT_TRUE(raised<Fragile::Broken>(takeEnd));
      ASSERT_TRUE(left.has_value()) << "the new value was lost";
      EXPECT_EQ(left->v, 2);
    } else {
      EXPECT_EQ(takeMVar(took), 2);
      EXPECT_FALSE(left.has_value());
    }
    if (!fired) break;
  }
}

// Threads running the helpers and readers on one counter, each thread's
// copies and moves failing every k-th time: every increment that returned
// is counted once, none that raised is, and nobody is left waiting.
template <class V>
void helpersAndReadersLoseNothing(const char* type) {
  std::mt19937 rng(72);
  for (int run = 0; run < 100; ++run) {
    SCOPED_TRACE(::testing::Message() << type << ", run " << run);
    const int threads = 2 + static_cast<int>(rng() % 7);
    auto m = newMVar(V(0));
    std::atomic<int> applied{0};
    std::vector<Child> cs;
    for (int t = 0; t < threads; ++t) {
      const long k = 3 + static_cast<long>(rng() % 20);
      const unsigned seed = rng();
      cs.push_back(spawn([m, &applied, k, seed] {
        std::mt19937 r(seed);
        Fragile::period = Fragile::failAt = k;
        for (int i = 0; i < 40; ++i) {
          try {
            switch (r() % 4) {
              case 0:
                modifyMVar_(m, [](const V& v) { return V(v.v + 1); });
                ++applied;
                break;
              case 1:
                modifyMVar(m, [](const V& v) { return std::pair(V(v.v + 1), 0); });
                ++applied;
                break;
              case 2:
                withMVar(m, [](const V&) {});
                break;
              default:
                (void)readMVar(m);
            }
          } catch (const Fragile::Broken&) {
          }
        }
        Fragile::period = Fragile::failAt = 0;
      }));
    }
    for (const Child& c : cs) {
      const bool ended = ends(c);
      EXPECT_TRUE(ended) << "a thread was left blocked";
      if (ended) {
        EXPECT_EQ(c.join(), nullptr);
      }
    }
    const std::optional<V> left = tryTakeMVar(m);
    ASSERT_TRUE(left.has_value()) << "the value was lost";
    ASSERT_EQ(left->v, applied.load());
    ASSERT_EQ(Countdown::live.load(), 1) << "a value was kept aside or dropped twice";
  }
}

TEST(ModifyMVar, HelpersAndReadersWithThrowingCopiesLoseNothing) {
  helpersAndReadersLoseNothing<Fragile>("in boxes, moves and copies throwing");
  helpersAndReadersLoseNothing<CopyFragile>("in the frame, copies throwing");
}

}  // namespace
