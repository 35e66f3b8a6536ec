#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

namespace {

using Kern::Lazy;
using namespace std::chrono_literals;

// Runs body(i) on n threads that start together.
template <class F>
void onThreads(int n, F body) {
  std::latch go(n);
  std::vector<std::thread> ts;
  for (int i = 0; i < n; ++i)
    ts.emplace_back([&, i] {
      go.arrive_and_wait();
      body(i);
    });
  for (auto& t : ts) t.join();
}

constexpr int kThreads = 12;

TEST(LazyConc, ManyThreadsForcingOneCellRunItOnceAndShareTheValue) {
  std::atomic<int> runs{0};
  auto x = Kern::delay([&] {
    runs.fetch_add(1);
    std::this_thread::sleep_for(20ms);  // long enough for the others to queue up
    return std::string(1000, 'x');
  });
  std::vector<const std::string*> seen(kThreads);
  onThreads(kThreads, [&](int i) { seen[i] = &x.value(); });
  EXPECT_EQ(runs.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, &x.value());
  EXPECT_EQ(x.value().size(), 1000u);
}

TEST(LazyConc, ThreadsWaitingOnAFailingEvaluationSeeTheFailure) {
  std::atomic<int> runs{0};
  auto x = Kern::delay([&]() -> int {
    runs.fetch_add(1);
    std::this_thread::sleep_for(20ms);
    Kern::error("failed once");
  });
  std::vector<const void*> caught(kThreads);
  onThreads(kThreads, [&](int i) {
    try {
      (void)x.value();
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "failed once");
      caught[i] = &e;
    }
  });
  EXPECT_EQ(runs.load(), 1);
  for (auto* p : caught) EXPECT_EQ(p, caught[0]);  // one kept exception for everyone
  EXPECT_NE(caught[0], nullptr);
}

TEST(LazyConc, AWaiterTakesOverAnInterruptedEvaluation) {
  std::atomic<int> runs{0};
  std::atomic<bool> waitersStarted{false};
  auto x = Kern::delay([&] {
    if (runs.fetch_add(1) == 0) {
      while (!waitersStarted.load()) std::this_thread::yield();
      std::this_thread::sleep_for(20ms);
      throw Kern::ThreadKilled();
    }
    return 5;
  });
  std::thread first([&] { EXPECT_THROW((void)x.value(), Kern::ThreadKilled); });
  while (runs.load() == 0) std::this_thread::yield();
  std::vector<int> got(kThreads);
  std::latch ready(kThreads);
  std::vector<std::thread> waiters;
  for (int i = 0; i < kThreads; ++i)
    waiters.emplace_back([&, i] {
      ready.count_down();
      got[i] = x.value();
    });
  ready.wait();
  waitersStarted.store(true);
  first.join();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(runs.load(), 2);
  for (int v : got) EXPECT_EQ(v, 5);
}

TEST(LazyConc, AThreadWaitingForAnotherThreadsEvaluationCanBeKilled) {
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  auto x = Kern::delay([&] {
    runs.fetch_add(1);
    while (!release.load()) std::this_thread::sleep_for(1ms);
    return 3;
  });
  std::thread evaluator([&] { EXPECT_EQ(x.value(), 3); });
  while (runs.load() == 0) std::this_thread::yield();

  std::atomic<bool> killed{false}, finished{false};
  auto waiter = Kern::Conc::forkIO([&] {
    try {
      (void)x.value();
    } catch (const Kern::ThreadKilled&) {
      killed.store(true);
    }
    finished.store(true);
  });
  while (!Kern::Conc::detail::isBlocked(waiter)) std::this_thread::yield();
  Kern::Conc::killThread(waiter);
  while (!finished.load()) std::this_thread::yield();
  EXPECT_TRUE(killed.load());
  EXPECT_FALSE(x.isEvaluated());  // the evaluation itself goes on

  release.store(true);
  evaluator.join();
  EXPECT_EQ(x.value(), 3);
  EXPECT_EQ(runs.load(), 1);
}

// A net of cells, each depending on earlier ones through maps, continuations
// and nested demands, forced by all threads in different orders: every
// computation runs once, nobody sleeps forever, every value is right.
TEST(LazyConc, ANetOfDependentCellsForcedFromEverywhere) {
  constexpr int n = 3000;
  for (int round = 0; round < 5; ++round) {
    std::vector<std::atomic<int>> runs(n);
    std::vector<Lazy<long>> cells;
    cells.reserve(n);
    cells.push_back(Kern::delay([&] {
      runs[0].fetch_add(1);
      return 1L;
    }));
    for (int i = 1; i < n; ++i) {
      Lazy<long> prev = cells[i - 1];
      Lazy<long> far = cells[i / 2];
      switch (i % 3) {
        case 0:
          cells.push_back(prev.map([&runs, i](long v) {
            runs[i].fetch_add(1);
            return v + 1;
          }));
          break;
        case 1:
          cells.push_back(Lazy<long>::defer([&runs, i, prev] {
            runs[i].fetch_add(1);
            return prev.map([](long v) { return v + 1; });
          }));
          break;
        default:
          cells.push_back(Kern::delay([&runs, i, prev, far] {
            runs[i].fetch_add(1);
            return prev.value() + 1 + far.value() * 0;
          }));
      }
    }
    onThreads(kThreads, [&](int t) {
      std::mt19937 rng(t * 7919 + round);
      for (int k = 0; k < 200; ++k) {
        int i = static_cast<int>(rng() % n);
        EXPECT_EQ(cells[i].value(), i + 1);
      }
      EXPECT_EQ(cells[n - 1].value(), n);
    });
    for (int i = 0; i < n; ++i) ASSERT_LE(runs[i].load(), 1) << i;
    EXPECT_EQ(runs[n - 1].load(), 1);
  }
}

// Long continuation chains entered at many points at once.
TEST(LazyConc, AContinuationChainForcedFromManyEntryPoints) {
  constexpr int n = 200'000;
  std::atomic<int> runs{0};
  std::vector<Lazy<int>> entry;
  Lazy<int> x = Kern::delay([&] {
    runs.fetch_add(1);
    return 11;
  });
  for (int i = 0; i < n; ++i) {
    x = Lazy<int>::defer([&runs, p = x] {
      runs.fetch_add(1);
      return p;
    });
    if (i % 1000 == 0) entry.push_back(x);
  }
  entry.push_back(x);
  onThreads(kThreads, [&](int t) {
    for (std::size_t k = 0; k < entry.size(); ++k) {
      std::size_t j = (entry.size() - 1 - k + t * 13) % entry.size();
      EXPECT_EQ(entry[j].value(), 11);
    }
  });
  EXPECT_EQ(runs.load(), n + 1);
}

// Exceptions of types that are not asynchronous: a user's plain struct, a
// standard one, and one of the family's that is no SomeAsyncException (as
// a line editor's interrupt is).
struct Plain {};
struct NotAsync : Kern::SomeException {
  NotAsync() : Kern::SomeException("interrupted") {}
};

// An exception thrown by throwTo to the thread evaluating a shared value,
// whatever its type, suspends the evaluation: the evaluating thread gets
// it, and a later demand computes the value. A failure of the evaluating
// thread's own code of the same type, while it handles the first, is kept.
TEST(LazyConc, AnyExceptionThrownToTheEvaluatingThreadSuspendsTheEvaluation) {
  using ConcTest::raised;
  using Kern::Conc::ThreadId;
  struct Case {
    const char* name;
    std::function<void(const ThreadId&)> throwIt;
    bool (*got)(const std::exception_ptr&);
  };
  const Case cases[] = {
      {"ThreadKilled", [](const ThreadId& t) { Kern::Conc::killThread(t); }, raised<Kern::ThreadKilled>},
      {"a plain struct", [](const ThreadId& t) { Kern::Conc::throwTo(t, Plain{}); }, raised<Plain>},
      {"std::runtime_error", [](const ThreadId& t) { Kern::Conc::throwTo(t, std::runtime_error("x")); },
       raised<std::runtime_error>},
      {"a SomeException", [](const ThreadId& t) { Kern::Conc::throwTo(t, NotAsync()); }, raised<NotAsync>},
  };
  for (const auto& [name, throwIt, got] : cases)
    for (const bool mapped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << name << (mapped ? ", a map" : ", a deferred value"));
      auto runs = std::make_shared<std::atomic<int>>(0);
      auto slow = [runs](int v) {
        if (runs->fetch_add(1) == 0) Kern::Conc::threadDelay(60'000'000);
        return v + 1;
      };
      const Lazy<int> x = mapped ? Lazy<int>(1).map(slow) : Kern::delay([slow] { return slow(1); });
      std::atomic<bool> ownKept{false};
      ConcTest::Child c = ConcTest::spawnBlocked([x, &ownKept] {
        try {
          (void)x.value();
        } catch (...) {
          auto own = Kern::delay([]() -> int { throw Plain{}; });
          try {
            (void)own.value();
          } catch (const Plain&) {
          }
          ownKept = own.isEvaluated();
          throw;
        }
      });
      throwIt(c.id);
      const std::exception_ptr end = c.join();
      EXPECT_TRUE(got(end));
      EXPECT_TRUE(ownKept);
      EXPECT_FALSE(x.isEvaluated());
      EXPECT_EQ(x.value(), 2);
      EXPECT_EQ(runs->load(), 2);
    }
}

// A shared value's failure that a worker sent to this thread by throwTo and
// this thread caught, met again from the value that keeps it: it is this
// thread's own failure now, kept by the values that depend on it, each
// computed once.
TEST(LazyConc, AKeptFailureOnceThrownToTheThreadIsSynchronousWhenMetAgain) {
  using Runs = std::shared_ptr<std::atomic<int>>;
  struct Case {
    const char* name;
    Lazy<int> (*dependent)(const Lazy<int>& failed, Runs runs);
  };
  const Case cases[] = {
      {"a deferred value forcing it",
       [](const Lazy<int>& v, Runs runs) {
         return Kern::delay([v, runs] {
           ++*runs;
           return v.value() + 1;
         });
       }},
      {"a map forcing it",
       [](const Lazy<int>& v, Runs runs) {
         return Lazy<int>(1).map([v, runs](int x) {
           ++*runs;
           return x + v.value();
         });
       }},
      {"a continuation forcing it",
       [](const Lazy<int>& v, Runs runs) {
         return Lazy<int>::defer([v, runs] {
           ++*runs;
           return Lazy<int>(v.value());
         });
       }},
  };
  for (const auto& [name, dependent] : cases) {
    SCOPED_TRACE(name);
    const Lazy<int> v = Kern::delay([]() -> int { throw Plain{}; });
    ConcTest::failureSentHere(v);
    auto runs = std::make_shared<std::atomic<int>>(0);
    const Lazy<int> d = dependent(v, runs);
    for (int i = 0; i < 3; ++i) EXPECT_THROW((void)d.value(), Plain);
    EXPECT_TRUE(d.isEvaluated());
    EXPECT_EQ(runs->load(), 1);
  }
}

// An exception thrown to the evaluating thread is still that delivery while
// the evaluation's own handler holds it, whatever the handler meets meanwhile:
// the same object raised again by the value that keeps it, or more
// exceptions thrown to the thread and caught there. Rethrown, it leaves the
// evaluation pending, to be computed again.
TEST(LazyConc, AnExceptionThrownInStaysADeliveryWhileItsHandlerRunsOn) {
  using Kern::Conc::ThreadId;
  struct Case {
    const char* name;
    // Run inside the evaluation's handler of what was thrown in.
    void (*inHandler)(const Lazy<int>& keeper);
    // Run by the thrower once the first throw is in.
    void (*thenThrower)(const ThreadId& t);
  };
  const Case cases[] = {
      {"the value keeping it forced and its failure swallowed",
       [](const Lazy<int>& keeper) {
         try {
           (void)keeper.value();
         } catch (const Plain&) {
         }
       },
       [](const ThreadId&) {}},
      {"more exceptions thrown in than the thread keeps and each caught",
       [](const Lazy<int>&) {
         for (int i = 0; i < 8; ++i) try {
             Kern::Conc::threadDelay(60'000'000);
           } catch (const NotAsync&) {
           }
       },
       [](const ThreadId& t) {
         for (int i = 0; i < 8; ++i) {
           ASSERT_TRUE(ConcTest::eventually([&] { return Kern::Conc::detail::isBlocked(t); }));
           Kern::Conc::throwTo(t, NotAsync());
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto inHandler = c.inHandler;
    const Lazy<int> keeper = Kern::delay([]() -> int { throw Plain{}; });
    std::exception_ptr failure;
    try {
      (void)keeper.value();
    } catch (...) {
      failure = std::current_exception();
    }
    auto runs = std::make_shared<std::atomic<int>>(0);
    const Lazy<int> m = Kern::delay([runs, keeper, inHandler] {
      if (runs->fetch_add(1) == 0) try {
          Kern::Conc::threadDelay(60'000'000);
        } catch (...) {
          inHandler(keeper);
          throw;
        }
      return 7;
    });
    const ConcTest::Child t = ConcTest::spawnBlocked([m] { (void)m.value(); });
    Kern::Conc::throwTo(t.id, failure);
    c.thenThrower(t.id);
    EXPECT_EQ(t.join(), failure);
    EXPECT_FALSE(m.isEvaluated());
    int again = 0;
    EXPECT_NO_THROW(again = m.value());
    EXPECT_EQ(again, 7);
    EXPECT_EQ(runs->load(), 2);
  }
}

}  // namespace
