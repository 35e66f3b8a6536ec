/*
 * Exercises MVar from a single thread through the forms that do not wait, and from several threads
 * through takes that do. Each forked thread reports back through a second MVar, so the main
 * thread's takeMVar on that one is both the wait for the result and the check. Where a thread must
 * already be parked, the test polls its blocked state with a time limit.
 */
#include <Data/Primitive/MVar.hpp>
#include <Kern/Conc.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace Data::Primitive;
using Control::Monad::Primitive::IO;
using namespace std::chrono_literals;

namespace {

template <class P>
bool eventually(P p) {
  // On a steady clock, so changes to the wall clock cannot move the deadline.
  auto end = std::chrono::steady_clock::now() + 30s;
  while (!p()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace

TEST(MVar, TryFormsNeverBlock) {
  IO io;
  auto e = newEmptyMVar<int>(io);
  EXPECT_TRUE(isEmptyMVar(e));
  EXPECT_EQ(tryTakeMVar(e), std::nullopt);
  EXPECT_EQ(tryReadMVar(e), std::nullopt);
  auto f = newMVar(io, std::string("old"));
  EXPECT_FALSE(isEmptyMVar(f));
  // A refused put must leave the old content in place, which the next three reads confirm.
  EXPECT_FALSE(tryPutMVar(f, std::string("new")));
  EXPECT_EQ(tryReadMVar(f), std::optional<std::string>("old"));
  EXPECT_EQ(readMVar(f), "old");
  EXPECT_EQ(takeMVar(f), "old");
  EXPECT_TRUE(tryPutMVar(f, std::string("x")));
  EXPECT_EQ(tryTakeMVar(f), std::optional<std::string>("x"));
  auto g = newEmptyMVar<int>(io);
  EXPECT_TRUE(f == f);
  EXPECT_FALSE(e == g);
}

TEST(MVarConc, BlockedTakersAreServedInArrivalOrder) {
  IO io;
  auto box = newEmptyMVar<int>(io);
  auto order = newEmptyMVar<int>(io);
  std::vector<Kern::Conc::ThreadId> takers;
  for (int i = 0; i < 4; ++i) {
    takers.push_back(Kern::Conc::forkIO([box, order, i] {
      int v = takeMVar(box);
      putMVar(order, i * 100 + v);
    }));
    // The next taker arrives only once this one waits.
    ASSERT_TRUE(eventually([&] { return Kern::Conc::detail::isBlocked(takers.back()); }));
  }
  for (int v = 0; v < 4; ++v) {
    putMVar(box, v);
    // Taker i adds i * 100, so v = 2 gives 202 if the third taker to arrive got the third value.
    EXPECT_EQ(takeMVar(order), v * 100 + v);
  }
}

TEST(MVarConc, HandOffBetweenThreadsDeliversEveryValueInOrder) {
  IO io;
  auto chan = newEmptyMVar<int>(io);
  auto done = newEmptyMVar<long>(io);
  constexpr int kN = 20000;
  Kern::Conc::forkIO([chan, done] {
    long sum = 0;
    int last = -1;
    bool ordered = true;
    for (int i = 0; i < kN; ++i) {
      int v = takeMVar(chan);
      ordered = ordered && v == last + 1;
      last = v;
      sum += v;
    }
    // The sum cannot be negative, so -1 is a distinct mark for values out of order.
    putMVar(done, ordered ? sum : -1);
  });
  for (int i = 0; i < kN; ++i) putMVar(chan, i);
  EXPECT_EQ(takeMVar(done), long(kN) * (kN - 1) / 2);
}

TEST(MVarConc, ABlockedTakeIsInterruptedByKillThread) {
  IO io;
  auto never = newEmptyMVar<int>(io);
  auto outcome = newEmptyMVar<std::string>(io);
  auto t = Kern::Conc::forkIO([never, outcome] {
    try {
      takeMVar(never);
      putMVar(outcome, std::string("took"));
    } catch (const Kern::ThreadKilled&) {
      putMVar(outcome, std::string("killed"));
    }
  });
  // A kill that landed before the try block was entered would miss the handler, and the take of
  // outcome below would have nothing to receive.
  ASSERT_TRUE(eventually([&] { return Kern::Conc::detail::isBlocked(t); }));
  Kern::Conc::killThread(t);
  EXPECT_EQ(takeMVar(outcome), "killed");
  // The lock is still usable and empty.
  EXPECT_TRUE(isEmptyMVar(never));
}
