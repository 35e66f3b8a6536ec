// IO's <!>, some and many under a kill: the kill reaches the thread's caller
// instead of being taken for the left action's failure.
#include <Data/Functor/Alt.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "ConcTest.hpp"

namespace {

namespace A = Data::Functor::Alt;
using IO = Kern::Layers::IO;

struct Outcome {
  std::atomic<int> fallbacks{0};
  std::atomic<bool> returned{false};
};

struct Plain {};

// A kill, and a plain struct thrown to the thread, which is just as
// asynchronous.
TEST(AltIOKill, KillDuringTheLeftActionPassesThrough) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "a plain struct" : "ThreadKilled");
    Outcome o;
    auto blocks = [] {
      Kern::Conc::threadDelay(60'000'000);
      return 1;
    };
    auto fallback = [&o] {
      ++o.fallbacks;
      return 2;
    };
    ConcTest::Child c = ConcTest::spawnBlocked([&] {
      (void)A::alt<IO>(blocks, fallback)();
      o.returned = true;
    });
    if (plain)
      Kern::Conc::throwTo(c.id, Plain{});
    else
      Kern::Conc::killThread(c.id);
    const std::exception_ptr end = c.join();
    EXPECT_TRUE(plain ? ConcTest::raised<Plain>(end) : ConcTest::raised<Kern::ThreadKilled>(end));
    EXPECT_EQ(o.fallbacks.load(), 0);
    EXPECT_FALSE(o.returned.load());
  }
}

// A failure kept by a shared value, which a worker once sent to this
// thread by throwTo, is the left action's own when it meets it again: <!>
// takes the fallback.
TEST(AltIOKill, AKeptFailureOnceThrownToTheThreadTakesTheFallback) {
  const Kern::Lazy<int> sent = Kern::delay([]() -> int { throw Plain{}; });
  ConcTest::failureSentHere(sent);
  Outcome o;
  const int got = A::alt<IO>([sent] { return sent.value(); },
                             [&o] {
                               ++o.fallbacks;
                               return 2;
                             })();
  EXPECT_EQ(got, 2);
  EXPECT_EQ(o.fallbacks.load(), 1);
}

TEST(AltIOKill, KillDuringManyAndSomeEndsNoList) {
  for (bool useSome : {false, true}) {
    std::atomic<int> runs{0};
    std::atomic<bool> returned{false};
    auto step = [&runs] {
      if (++runs >= 3) Kern::Conc::threadDelay(60'000'000);
      return runs.load();
    };
    ConcTest::Child c = ConcTest::spawnBlocked([&] {
      const std::vector<int> got = useSome ? A::some<IO>(step)() : A::many<IO>(step)();
      returned = got.size() >= 2;
    });
    Kern::Conc::killThread(c.id);
    EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(c.join()));
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(runs.load(), 3);
  }
}

}  // namespace
