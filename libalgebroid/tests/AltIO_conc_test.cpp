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

TEST(AltIOKill, KillDuringTheLeftActionPassesThrough) {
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
  Kern::Conc::killThread(c.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(c.join()));
  EXPECT_EQ(o.fallbacks.load(), 0);
  EXPECT_FALSE(o.returned.load());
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
