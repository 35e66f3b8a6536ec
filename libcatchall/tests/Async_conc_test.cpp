// Asynchronous exceptions thrown into bracket's use and release, over the
// I/O context and through a stack of two layers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <Control/Monad/Catch.hpp>

#include "ConcTest.hpp"

using namespace Control::Monad::Catch;
namespace C = Kern::Conc;
namespace L = Kern::Layers;

namespace {

using Stack = L::ReaderT<int, L::StateT<int, IO>>;

TEST(AsyncExceptions, KilledDuringUseReleasesThroughTheLayers) {
  auto gate = C::newEmptyMVar<int>();
  std::atomic<int> releasedFrom{-1};
  auto child = ConcTest::spawnBlocked([&] {
    auto act = bracket<Stack>([](const int&, int s) { return std::pair<int, int>(0, s + 1); },
                              [&](int, const int&, int s) { return releasedFrom = s, std::pair<Unit, int>(Unit{}, s); },
                              [&](int, const int&, int s) {
                                (void)C::takeMVar(gate);  // blocks until killed
                                return std::pair<int, int>(1, s + 10);
                              });
    (void)act(0, 1);
  });
  C::killThread(child.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  EXPECT_EQ(releasedFrom.load(), 2);  // the state acquire left
}

TEST(AsyncExceptions, ReleaseWaitIsInterruptibleUnlessMaskedUninterruptibly) {
  for (bool uninterruptible : {false, true}) {
    auto gate = C::newEmptyMVar<int>();
    std::atomic<bool> releaseFinished{false};
    auto child = ConcTest::spawn([&] {
      auto act = bracket<Stack>([](const int&, int s) { return std::pair<int, int>(0, s); },
                                [&](int, const int&, int s) {
                                  (void)C::takeMVar(gate);
                                  releaseFinished = true;
                                  return std::pair<Unit, int>(Unit{}, s);
                                },
                                [](int, const int&, int s) { return std::pair<int, int>(1, s); });
      if (uninterruptible)
        (void)uninterruptibleMask_<Stack>(act)(0, 0);
      else
        (void)act(0, 0);
    });
    ASSERT_TRUE(ConcTest::eventually([&] { return C::detail::isBlocked(child.id); }));
    std::atomic<bool> thrown{false};
    auto killer = ConcTest::spawn([&] {
      C::killThread(child.id);
      thrown = true;
    });
    if (uninterruptible) {
      // the kill waits; release finishes once the gate opens, then the kill lands
      C::threadDelay(20000);
      EXPECT_FALSE(thrown.load());
      C::putMVar(gate, 1);
    }
    EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
    EXPECT_EQ(releaseFinished.load(), uninterruptible);
    EXPECT_EQ(killer.join(), nullptr);
  }
}

TEST(AsyncExceptions, PendingKillLandsAfterAMaskedRelease) {
  auto inRelease = C::newEmptyMVar<int>();
  std::atomic<bool> afterBracket{false};
  auto child = ConcTest::spawn([&] {
    auto act = finally<IO>([] { return 1; },
                           [&] {
                             C::putMVar(inRelease, 1);
                             // masked: a kill queued now waits for the end of the mask
                             while (C::detail::pendingExceptions(C::myThreadId()) == 0) C::yield();
                           });
    (void)act();
    afterBracket = true;
    C::checkInterrupts();
  });
  (void)C::takeMVar(inRelease);
  auto killer = ConcTest::spawn([&] { C::killThread(child.id); });
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  EXPECT_FALSE(afterBracket.load());  // raised on leaving the mask, before the next statement
  EXPECT_EQ(killer.join(), nullptr);
}

}  // namespace
