#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>

#include "ForkChild.hpp"
#include "KernTest.hpp"

namespace {

using Kern::Lazy;

static_assert(Kern::IsLazy<Lazy<int>>::value && !Kern::IsLazy<int>::value);
static_assert(std::is_same_v<Kern::Forced<Lazy<std::string>>, std::string>);
static_assert(std::is_same_v<Kern::Forced<std::string>, std::string>);
static_assert(std::is_same_v<decltype(Kern::delay([] { return 1; })), Lazy<int>>);
static_assert(std::is_same_v<decltype(Kern::delay([] { return Lazy<long>(1L); })), Lazy<long>>);
// A callable is not silently converted into a value.
static_assert(!std::is_convertible_v<bool (*)(), Lazy<bool>> && !std::is_constructible_v<Lazy<bool>, bool (*)()>);

// Counts its live copies, to see when a callable lets go of what it captured.
struct Token {
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  long uses() const { return alive.use_count(); }
};

TEST(Lazy, ValueCellsAreEvaluatedAtOnce) {
  Lazy<std::string> a = std::string("abc");
  Lazy<std::vector<int>> b = Lazy<std::vector<int>>::pure({1, 2, 3});
  EXPECT_TRUE(a.isEvaluated());
  EXPECT_TRUE(b.isEvaluated());
  EXPECT_EQ(a.value(), "abc");
  EXPECT_EQ(b->size(), 3u);
  EXPECT_EQ(&a.value(), &a.force());
}

TEST(Lazy, DeferredComputationRunsOnceOnFirstDemandAndIsShared) {
  int runs = 0;
  auto x = Kern::delay([&] {
    ++runs;
    return std::string("v");
  });
  // Copying and storing handles demands nothing.
  std::vector<Lazy<std::string>> v(3, x);
  std::map<int, Lazy<std::string>> m{{1, x}};
  auto moved = std::move(v);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(x.isEvaluated());

  EXPECT_EQ(m.at(1).value(), "v");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(moved[2].isEvaluated());
  EXPECT_EQ(&moved[0].value(), &x.value());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Kern::ptrEq(x, moved[1]));
  EXPECT_FALSE(Kern::ptrEq(x, Lazy<std::string>(std::string("v"))));
}

TEST(Lazy, FailureIsKeptAndTheSameExceptionIsRethrownEveryTime) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"error call", [] { Kern::error("boom"); }, "boom"},
      {"arithmetic", [] { Kern::raiseDivZero(); }, "divide by zero"},
      {"std exception", [] { throw std::runtime_error("std"); }, "std"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    auto x = Kern::delay([&]() -> int {
      ++runs;
      c.raise();
      return 0;
    });
    auto copy = x;
    const std::exception* first = nullptr;
    for (int i = 0; i < 3; ++i) {
      try {
        (void)(i % 2 ? copy : x).value();
        ADD_FAILURE() << "no exception";
      } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), c.message);
        if (!first) first = &e;
        EXPECT_EQ(&e, first);
      }
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(x.isEvaluated());
  }

  // Something that is not an exception class is kept just the same.
  auto odd = Kern::delay([]() -> int { throw 42; });
  for (int i = 0; i < 2; ++i) {
    try {
      (void)odd.value();
      ADD_FAILURE();
    } catch (int v) {
      EXPECT_EQ(v, 42);
    }
  }
}

TEST(Lazy, FailingConstantRaisesItsExceptionOnEveryDemandOnly) {
  const auto fill = Lazy<int>::failing(Kern::ErrorCall("Data.Primitive.Array.fromListN: uninitialized element"));
  EXPECT_TRUE(fill.isEvaluated());
  // Storing and copying it is harmless.
  std::vector<Lazy<int>> slots(4, fill);
  slots[1] = 7;
  EXPECT_EQ(slots[1].value(), 7);
  for (int i : {0, 2, 3}) {
    try {
      (void)slots[i].value();
      ADD_FAILURE();
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "Data.Primitive.Array.fromListN: uninitialized element");
    }
  }
  auto fromPtr = Lazy<int>::failing(std::make_exception_ptr(Kern::NonTermination()));
  EXPECT_THROW((void)fromPtr.value(), Kern::NonTermination);
}

TEST(Lazy, SelfDemandRaisesNonTerminationAndKeepsIt) {
  // Directly through the handle a self-referring cell receives.
  int runs = 0;
  auto direct = Lazy<int>::fix([&](const Lazy<int>& self) {
    ++runs;
    return self.value() + 1;
  });
  // Through another cell: a demands b, whose computation demands a.
  std::optional<Lazy<int>> slot;
  auto a = Kern::delay([&] { return slot->value() * 2; });
  auto b = Kern::delay([&] { return a.value() + 1; });
  slot = b;
  // A cycle of cells that continue with one another.
  std::optional<Lazy<int>> back;
  auto c = Lazy<int>::defer([&] { return *back; });
  auto d = Lazy<int>::defer([&] { return c; });
  back = d;

  for (const Lazy<int>* x : {&direct, &a, &b, &c, &d}) {
    for (int i = 0; i < 2; ++i) {
      try {
        (void)x->value();
        ADD_FAILURE();
      } catch (const Kern::NonTermination& e) {
        EXPECT_STREQ(e.what(), "<<loop>>");
      }
    }
  }
  EXPECT_EQ(runs, 1);
  slot.reset();
  back.reset();
}

TEST(Lazy, FixPassesTheCellItDefines) {
  std::optional<Lazy<int>> seen;
  auto x = Lazy<int>::fix([&](const Lazy<int>& self) {
    seen = self;
    EXPECT_FALSE(self.isEvaluated());
    return 5;
  });
  EXPECT_EQ(x.value(), 5);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(Kern::ptrEq(*seen, x));
  // A knot tied lazily: the result refers to the cell only through a
  // deferred value, so nothing demands itself.
  auto tied = Lazy<std::vector<Lazy<int>>>::fix([](const Lazy<std::vector<Lazy<int>>>& self) {
    return std::vector<Lazy<int>>{Lazy<int>(1),
                                  self.map([](const std::vector<Lazy<int>>& v) { return v[0].value() + 1; })};
  });
  EXPECT_EQ(tied.value()[1].value(), 2);
}

TEST(Lazy, CallableAndCapturesAreReleasedAfterEvaluation) {
  Token ok, bad, mapped;
  auto x = Kern::delay([t = ok] { return 1; });
  auto y = Kern::delay([t = bad]() -> int { throw std::runtime_error("no"); });
  auto z = x.map([t = mapped](int v) { return v + 1; });
  EXPECT_EQ(ok.uses(), 2);
  EXPECT_EQ(bad.uses(), 2);
  EXPECT_EQ(mapped.uses(), 2);
  EXPECT_EQ(z.value(), 2);
  EXPECT_THROW((void)y.value(), std::runtime_error);
  EXPECT_EQ(ok.uses(), 1);
  EXPECT_EQ(bad.uses(), 1);
  EXPECT_EQ(mapped.uses(), 1);

  // A continuation lets go of its callable as soon as it has the next cell.
  Token cont;
  auto inner = Kern::delay([] { return 3; });
  auto outer = Lazy<int>::defer([t = cont, inner] { return inner; });
  EXPECT_EQ(outer.value(), 3);
  EXPECT_EQ(cont.uses(), 1);
}

TEST(Lazy, MapDefersAndPropagatesFailure) {
  int runs = 0;
  auto src = Kern::delay([&] {
    ++runs;
    return 20;
  });
  auto m = src.map([&](int v) {
    ++runs;
    return std::to_string(v + 1);
  });
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(src.isEvaluated());
  EXPECT_EQ(m.value(), "21");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(src.value(), 20);

  auto broken = Lazy<int>::failing(Kern::ErrorCall("src"));
  auto mb = broken.map([](int v) { return v; });
  auto mf = src.map([](int) -> int { Kern::error("fn"); });
  EXPECT_FALSE(mb.isEvaluated());
  for (auto* c : {&mb, &mf}) {
    try {
      (void)c->value();
      ADD_FAILURE();
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), c == &mb ? "src" : "fn");
    }
  }
}

TEST(Lazy, ContinuationChainsOfAMillionForceAndFreeWithoutDeepRecursion) {
  constexpr int n = 1'000'000;
  // Each cell continues with the next one; forcing the head walks the chain.
  {
    Lazy<int> x = 7;
    for (int i = 0; i < n; ++i) x = Lazy<int>::defer([p = x] { return p; });
    EXPECT_EQ(x.value(), 7);
    EXPECT_TRUE(x.isEvaluated());
  }
  // Never forced: freeing the head frees the callables and what they hold.
  {
    Lazy<int> x = 7;
    for (int i = 0; i < n; ++i) x = Lazy<int>::defer([p = x] { return p; });
  }
  // A chain of deferred maps.
  {
    Lazy<long> x = 0L;
    for (int i = 0; i < n; ++i) x = x.map([](long v) { return v + 1; });
    EXPECT_EQ(x.value(), n);
  }
  // A failure deep down reaches the head, and every cell keeps it.
  {
    Lazy<int> bottom = Lazy<int>::failing(Kern::ErrorCall("deep"));
    Lazy<int> x = bottom;
    std::vector<Lazy<int>> some;
    for (int i = 0; i < n; ++i) {
      x = (i % 2) ? Lazy<int>::defer([p = x] { return p; }) : x.map([](int v) { return v; });
      if (i % 100'000 == 0) some.push_back(x);
    }
    EXPECT_THROW((void)x.value(), Kern::ErrorCall);
    for (auto& s : some) {
      EXPECT_TRUE(s.isEvaluated());
      EXPECT_THROW((void)s.value(), Kern::ErrorCall);
    }
  }
}

// Each cell's computation forces the one below it inside its own body, so
// forcing the head nests n evaluations.
Lazy<long> forcingChain(long n, Lazy<long> x) {
  for (long i = 0; i < n; ++i) x = Lazy<long>::defer([p = x] { return p.value() + 1; });
  return x;
}

constexpr long kNested = KernTest::stackDepth(1'000'000, 150'000);

TEST(Lazy, ComputationsForcingAMillionNestedCellsDoNotExhaustTheStack) {
  constexpr long n = kNested;
  {
    Lazy<long> head = forcingChain(n, Lazy<long>(5L));
    EXPECT_EQ(head.value(), n + 5);
    EXPECT_EQ(head.value(), n + 5);
  }
  // An exception raised at the bottom reaches the caller intact, and every
  // cell of the chain keeps that same exception object.
  {
    Lazy<long> bottom = Lazy<long>::defer([]() -> long { throw Kern::ErrorCall("at the bottom"); });
    Lazy<long> middle = forcingChain(n / 10, bottom);
    Lazy<long> head = forcingChain(n / 10, middle);
    const Kern::ErrorCall* first = nullptr;
    try {
      (void)head.value();
      ADD_FAILURE() << "no exception";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "at the bottom");
      first = &e;
    }
    EXPECT_TRUE(middle.isEvaluated());
    try {
      (void)middle.value();
      ADD_FAILURE() << "no exception";
    } catch (const Kern::ErrorCall& e) {
      EXPECT_EQ(&e, first);
    }
  }
  // Continuations and maps between the forcing cells.
  {
    Lazy<long> x = 0L;
    for (long i = 0; i < n; ++i) {
      if (i % 3 == 0) x = Lazy<long>::defer([p = x] { return p.value() + 1; });
      else if (i % 3 == 1) x = x.map([](long v) { return v + 1; });
      else x = Lazy<long>::defer([p = x] { return Lazy<long>::defer([p] { return p.value() + 1; }); });
    }
    EXPECT_EQ(x.value(), n);
  }
}

TEST(Lazy, NestingPastTheStackSegmentLimitRaisesStackOverflow) {
  // Each evaluation holds 128 KiB of stack, so a few thousand of them reach
  // the limit on stack segments (1 GiB per thread).
  auto wide = [](long n) {
    Lazy<long> x = 0L;
    for (long i = 0; i < n; ++i)
      x = Lazy<long>::defer([p = x] {
        // The array's address escapes before the nested demand, so that no
        // compiler can shrink the frame or move the array past the demand.
        char pad[128 << 10];
        pad[0] = 1;
        asm volatile("" : : "r"(pad) : "memory");
        return p.value() + pad[0];
      });
    return x;
  };
  Lazy<long> fits = wide(2'000);
  EXPECT_EQ(fits.value(), 2'000);

  Lazy<long> tooDeep = wide(20'000);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (void)tooDeep.value();
      ADD_FAILURE() << "no exception";
    } catch (const Kern::AsyncException& e) {
      EXPECT_EQ(e.kind(), Kern::AsyncException::Kind::StackOverflow);
      EXPECT_STREQ(e.what(), "stack overflow");
    }
    // Asynchronous: nothing is kept, the next demand evaluates again.
    EXPECT_FALSE(tooDeep.isEvaluated());
  }
  // The thread goes on forcing deep chains afterwards.
  EXPECT_EQ(forcingChain(100'000, Lazy<long>(0L)).value(), 100'000);
}

TEST(Lazy, InterruptedEvaluationIsRetriedNotKept) {
  int runs = 0;
  auto x = Kern::delay([&] {
    if (++runs == 1) throw Kern::ThreadKilled();
    return 9;
  });
  auto viaMap = x.map([](int v) { return v * 2; });
  auto viaContinuation = Lazy<int>::defer([x] { return x; });
  EXPECT_THROW((void)viaContinuation.value(), Kern::ThreadKilled);
  EXPECT_FALSE(x.isEvaluated());
  EXPECT_FALSE(viaContinuation.isEvaluated());
  EXPECT_EQ(viaMap.value(), 18);
  EXPECT_EQ(viaContinuation.value(), 9);
  EXPECT_EQ(runs, 2);

  // The same for an interruption inside a map's function.
  int calls = 0;
  auto m = Lazy<int>(1).map([&](int v) {
    if (++calls == 1) throw Kern::UserInterrupt();
    return v + 1;
  });
  EXPECT_THROW((void)m.value(), Kern::UserInterrupt);
  EXPECT_FALSE(m.isEvaluated());
  EXPECT_EQ(m.value(), 2);
}

TEST(Lazy, WhnfForcesLazyValuesAndPassesOthersThrough) {
  int plain = 3;
  static_assert(std::is_same_v<decltype(Kern::whnf(plain)), int&>);
  EXPECT_EQ(&Kern::whnf(plain), &plain);
  const std::string s = "s";
  EXPECT_EQ(&Kern::whnf(s), &s);
  auto owned = std::make_unique<int>(4);
  std::unique_ptr<int> out = Kern::whnf(std::move(owned));
  EXPECT_EQ(*out, 4);
  static_assert(Kern::whnf(5) == 5);

  int runs = 0;
  auto x = Kern::delay([&] {
    ++runs;
    return 8;
  });
  EXPECT_EQ(Kern::whnf(x), 8);
  EXPECT_EQ(&Kern::whnf(x), &x.value());
  EXPECT_EQ(Kern::whnf(Kern::delay([] { return std::string("t"); })), "t");
  EXPECT_EQ(runs, 1);
}

TEST(Lazy, ComparisonsAndHashesForceAndUseTheValues) {
  std::vector<int> order;
  auto mk = [&](int v) {
    return Kern::delay([&order, v] {
      order.push_back(v);
      return v;
    });
  };
  auto one = mk(1), two = mk(2), otherOne = mk(1);
  EXPECT_TRUE(two > one);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));  // the left operand first
  EXPECT_TRUE(one == otherOne);
  EXPECT_FALSE(Kern::ptrEq(one, otherOne));
  EXPECT_EQ(one <=> two, std::strong_ordering::less);

  std::vector<Lazy<int>> a{one, two}, b{Lazy<int>(1), Lazy<int>(2)};
  EXPECT_EQ(a, b);
  std::map<Lazy<std::string>, int> m;
  m[Lazy<std::string>(std::string("b"))] = 2;
  m[Kern::delay([] { return std::string("a"); })] = 1;
  EXPECT_EQ(m.begin()->second, 1);

  std::unordered_set<Lazy<std::string>> set{Lazy<std::string>(std::string("k"))};
  EXPECT_EQ(set.count(Kern::delay([] { return std::string("k"); })), 1u);
  EXPECT_EQ(Kern::hash(Kern::delay([] { return 17; })), Kern::hash(17));
  EXPECT_EQ(Kern::hashWithSalt(5, Lazy<std::string>(std::string("x"))), Kern::hashWithSalt(5, std::string("x")));
}

// A child of fork() that demands a value another thread of the parent was
// evaluating at the fork, directly or through a map, is told at once: no
// thread of the child would ever finish it. The map is pending again.
TEST(Lazy, AChildDoesNotWaitForAValueAParentThreadWasEvaluating) {
  using namespace std::chrono_literals;
  std::atomic<bool> started{false};
  const auto slow = Lazy<int>::defer([&] {
    started = true;
    std::this_thread::sleep_for(400ms);
    return 7;
  });
  std::thread t([&] { (void)slow.force(); });
  while (!started.load()) std::this_thread::yield();
  const std::string how = KernTest::runInChild(
      [&] {
        const auto begun = std::chrono::steady_clock::now();
        const auto raises = [](const Lazy<int>& x) {
          try {
            (void)x.force();
          } catch (const Kern::NonTermination&) {
            return true;
          }
          return false;
        };
        const auto next = slow.map([](int v) { return v + 1; });
        if (!raises(slow) || !raises(slow)) return 1;
        if (!raises(next) || next.isEvaluated()) return 2;
        return std::chrono::steady_clock::now() - begun < 200ms ? 0 : 3;
      },
      3s);
  t.join();
  EXPECT_EQ(how, "");
  EXPECT_EQ(slow.force(), 7);
}

// A value whose evaluation forks is still being evaluated in the child, by
// the thread that forked: another thread of the child waits for it.
TEST(Lazy, AChildFinishesTheValueItForkedFrom) {
  using namespace std::chrono_literals;
  pid_t pid = -1;
  std::optional<std::thread> waiter;
  std::atomic<int> seen{0};
  Lazy<int> forks = Lazy<int>::defer([&] {
    pid = ::fork();
    if (pid == 0) {
      waiter.emplace([&] {
        try {
          seen = forks.force();
        } catch (...) {
          seen = -1;
        }
      });
      std::this_thread::sleep_for(50ms);
    }
    return 5;
  });
  const int v = forks.force();
  if (pid == 0) {
    waiter->join();
    ::_exit(v == 5 && seen.load() == 5 ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  EXPECT_EQ(KernTest::waitChild(pid, 5s), "");
}

}  // namespace
