// Deeply nested evaluations, which run on stack segments of their own, with
// other threads, asynchronous exceptions and masking.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include "Kern/Conc.hpp"
#include "Kern/Exception.hpp"
#include "Kern/Lazy.hpp"

namespace {

using Kern::Lazy;

// Each computation forces the cell below it inside its own body.
Lazy<long> forcingChain(long n, Lazy<long> x, std::vector<Lazy<long>>* cells = nullptr) {
  for (long i = 0; i < n; ++i) {
    x = Lazy<long>::defer([p = x] { return p.value() + 1; });
    if (cells) cells->push_back(x);
  }
  return x;
}

// Deeper than a thread's own 8 MiB stack holds, so that every thread uses segments.
constexpr long kDepth = 60'000;

TEST(LazyDeepConc, ThreadsForceDeepChainsOfTheirOwnAndOneSharedChainAtOnce) {
  constexpr int kThreads = 4;
  std::vector<Lazy<long>> shared;
  forcingChain(kDepth, Lazy<long>(0L), &shared);
  std::vector<Lazy<long>> own;
  for (int t = 0; t < kThreads; ++t) own.push_back(forcingChain(kDepth, Lazy<long>(static_cast<long>(t))));

  std::vector<long> ownSeen(kThreads), sharedSeen(kThreads);
  std::latch go(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      // Every thread enters the shared chain at another height, so that
      // evaluations deep on one thread's segments wait for cells another
      // thread is evaluating.
      const auto entry = static_cast<std::size_t>(kDepth - 1 - t * (kDepth / kThreads));
      sharedSeen[t] = shared[entry].value() - static_cast<long>(entry);
      ownSeen[t] = own[t].value();
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(ownSeen[t], kDepth + t);
    EXPECT_EQ(sharedSeen[t], 1);
  }
  EXPECT_EQ(shared.back().value(), kDepth);
}

TEST(LazyDeepConc, AThreadBlockedDeepInsideAChainCanBeKilledAndTheChainIsRetried) {
  auto gate = Kern::Conc::newEmptyMVar<long>();
  Lazy<long> bottom = Lazy<long>::defer([gate] { return Kern::Conc::readMVar(gate); });
  Lazy<long> head = forcingChain(kDepth, bottom);
  ConcTest::Child child = ConcTest::spawnBlocked([head] { (void)head.value(); });
  Kern::Conc::killThread(child.id);
  EXPECT_TRUE(ConcTest::raised<Kern::ThreadKilled>(child.join()));
  // Interrupted, not failed: the cells are pending again.
  EXPECT_FALSE(head.isEvaluated());
  EXPECT_FALSE(bottom.isEvaluated());
  Kern::Conc::putMVar(gate, 10L);
  EXPECT_EQ(head.value(), kDepth + 10);
}

TEST(LazyDeepConc, MaskingStateHoldsOnTheSegments) {
  using Kern::Conc::MaskingState;
  std::vector<MaskingState> seen;
  Lazy<long> bottom = Lazy<long>::defer([&seen] {
    seen.push_back(Kern::Conc::getMaskingState());
    Kern::Conc::interruptible([&seen] { seen.push_back(Kern::Conc::getMaskingState()); });
    return 1L;
  });
  Lazy<long> head = forcingChain(kDepth, bottom);
  EXPECT_EQ(Kern::Conc::mask_([&] { return head.value(); }), kDepth + 1);
  EXPECT_EQ(seen, (std::vector<MaskingState>{MaskingState::MaskedInterruptible, MaskingState::Unmasked}));
  EXPECT_EQ(Kern::Conc::getMaskingState(), MaskingState::Unmasked);
}

}  // namespace
