#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include <Kern/Conc.hpp>
#include <Kern/STM.hpp>

namespace {

using namespace Kern::STM;
using namespace ConcTest;
using namespace std::chrono_literals;

// A small generator of account numbers for each thread.
struct XorShift {
  std::uint64_t seed;
  std::uint64_t operator()() {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  }
};

int waitNonZero(Tx& tx, const TVar<int>& v) {
  int x = readTVar(tx, v);
  if (x == 0) retry(tx);
  return x;
}

TEST(STMConc, RetryWakesOnAWriteToAVariableItRead) {
  auto v = newTVarIO(0), unrelated = newTVarIO(0);
  std::atomic<int> got{0};
  Child c = spawnBlocked([&] { got = atomically([&](Tx& tx) { return waitNonZero(tx, v); }); });
  atomically([&](Tx& tx) { writeTVar(tx, unrelated, 1); });
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(got.load(), 0);
  EXPECT_TRUE(Kern::Conc::detail::isBlocked(c.id));
  atomically([&](Tx& tx) { writeTVar(tx, v, 7); });
  EXPECT_EQ(c.join(), nullptr);
  EXPECT_EQ(got.load(), 7);
}

TEST(STMConc, OrElseWaitsOnTheVariablesOfBothBranches) {
  for (int which : {0, 1}) {
    auto a = newTVarIO(0), b = newTVarIO(0);
    std::atomic<int> got{0};
    Child c = spawnBlocked([&] {
      got = atomically([&](Tx& tx) {
        return orElse(
            tx, [&](Tx& t) { return waitNonZero(t, a); }, [&](Tx& t) { return 10 * waitNonZero(t, b); });
      });
    });
    atomically([&](Tx& tx) { writeTVar(tx, which == 0 ? a : b, 3); });
    EXPECT_EQ(c.join(), nullptr);
    EXPECT_EQ(got.load(), which == 0 ? 3 : 30);
  }
}

TEST(STMConc, KillingAThreadBlockedInRetry) {
  auto v = newTVarIO(0);
  Child c = spawnBlocked([&] { atomically([&](Tx& tx) { return waitNonZero(tx, v); }); });
  Kern::Conc::killThread(c.id);
  EXPECT_TRUE(raised<Kern::ThreadKilled>(c.join()));
  // The variable works on, and a later waiter is woken normally.
  std::atomic<int> got{0};
  Child d = spawnBlocked([&] { got = atomically([&](Tx& tx) { return waitNonZero(tx, v); }); });
  atomically([&](Tx& tx) { writeTVar(tx, v, 2); });
  EXPECT_EQ(d.join(), nullptr);
  EXPECT_EQ(got.load(), 2);

  // A retry inside an uninterruptible mask is not a delivery point.
  auto gate = newTVarIO(0);
  Child e = spawnBlocked([&] {
    Kern::Conc::uninterruptibleMask_([&] { atomically([&](Tx& tx) { return waitNonZero(tx, gate); }); });
    Kern::Conc::checkInterrupts();
  });
  std::thread killer([&] { Kern::Conc::killThread(e.id); });
  std::this_thread::sleep_for(20ms);
  atomically([&](Tx& tx) { writeTVar(tx, gate, 1); });
  killer.join();
  EXPECT_TRUE(raised<Kern::ThreadKilled>(e.join()));
}

// atomicallyWhen: a run giving nothing waits as a retry does (woken by a
// write to what it read, reached by a kill) and its writes are dropped.
TEST(STMConc, AtomicallyWhenWaitsLikeARetry) {
  auto v = newTVarIO(0), unrelated = newTVarIO(0), runs = newTVarIO(0);
  std::atomic<int> got{0};
  Child c = spawnBlocked([&] {
    got = atomicallyWhen([&](Tx& tx) -> std::optional<int> {
      writeTVar(tx, runs, readTVar(tx, runs) + 1);
      const int x = readTVar(tx, v);
      if (x == 0) return std::nullopt;
      return x;
    });
  });
  atomically([&](Tx& tx) { writeTVar(tx, unrelated, 1); });
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(got.load(), 0);
  EXPECT_TRUE(Kern::Conc::detail::isBlocked(c.id));
  EXPECT_EQ(readTVarIO(runs), 0);
  atomically([&](Tx& tx) { writeTVar(tx, v, 7); });
  EXPECT_EQ(c.join(), nullptr);
  EXPECT_EQ(got.load(), 7);
  EXPECT_EQ(readTVarIO(runs), 1);

  atomically([&](Tx& tx) { writeTVar(tx, v, 0); });
  Child d = spawnBlocked([&] {
    (void)atomicallyWhen([&](Tx& tx) { return readTVar(tx, v) ? std::optional<bool>(true) : std::nullopt; });
  });
  Kern::Conc::killThread(d.id);
  EXPECT_TRUE(raised<Kern::ThreadKilled>(d.join()));

  // Nothing read: nothing could ever wake it.
  EXPECT_THROW((void)atomicallyWhen([](Tx&) { return std::optional<int>(); }), Kern::BlockedIndefinitelyOnSTM);
}

// Transfers between accounts on 8 threads while auditors sum every account in
// one transaction: every sum is the starting total.
TEST(STMConc, TransfersPreserveTheTotal) {
  constexpr int accounts = 100, threads = 8;  // audits read past the long-log threshold
  constexpr std::int64_t start = 1000;
  std::vector<TVar<std::int64_t>> acct;
  for (int i = 0; i < accounts; ++i) acct.push_back(newTVarIO(start));
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> transfers{0}, audits{0}, badAudits{0};
  auto sum = [&](Tx& tx) {
    std::int64_t s = 0;
    for (auto& a : acct) s += readTVar(tx, a);
    return s;
  };
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      XorShift next{0x9e3779b97f4a7c15ull * (t + 1)};
      while (!stop.load(std::memory_order_relaxed)) {
        int from = static_cast<int>(next() % accounts), to = static_cast<int>(next() % accounts);
        std::int64_t amount = static_cast<std::int64_t>(next() % 50);
        atomically([&](Tx& tx) {
          std::int64_t f = readTVar(tx, acct[from]);
          std::int64_t moved = std::min(f, amount);
          writeTVar(tx, acct[from], f - moved);
          writeTVar(tx, acct[to], readTVar(tx, acct[to]) + moved);
        });
        ++transfers;
        if (t % 4 == 0) {
          if (atomically(sum) != start * accounts) ++badAudits;
          ++audits;
        }
      }
    });
  std::this_thread::sleep_for(2s);
  stop = true;
  for (auto& th : ts) th.join();
  EXPECT_EQ(badAudits.load(), 0);
  EXPECT_GT(audits.load(), 0);
  EXPECT_GT(transfers.load(), 0);
  for (auto& a : acct) EXPECT_GE(readTVarIO(a), 0);
  EXPECT_EQ(atomically(sum), start * accounts);
}

// Independent transactions on their own variables do not disturb each other.
TEST(STMConc, DisjointCountersLoseNothing) {
  constexpr int threads = 8, rounds = 20000;
  std::vector<TVar<int>> own;
  for (int i = 0; i < threads; ++i) own.push_back(newTVarIO(0));
  auto shared = newTVarIO(0);
  std::vector<std::thread> ts;
  for (int t = 0; t < threads; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < rounds; ++i) {
        atomically([&](Tx& tx) { writeTVar(tx, own[t], readTVar(tx, own[t]) + 1); });
        if (i % 16 == 0) atomically([&](Tx& tx) { writeTVar(tx, shared, readTVar(tx, shared) + 1); });
      }
    });
  for (auto& th : ts) th.join();
  for (auto& v : own) EXPECT_EQ(readTVarIO(v), rounds);
  EXPECT_EQ(readTVarIO(shared), threads * ((rounds + 15) / 16));
}

}  // namespace

namespace {

// Counts the copies of it alive.
struct Counted {
  static inline std::atomic<int> alive{0};
  Counted() noexcept { ++alive; }
  Counted(const Counted&) noexcept { ++alive; }
  Counted(Counted&&) noexcept { ++alive; }
  Counted& operator=(const Counted&) noexcept = default;
  Counted& operator=(Counted&&) noexcept = default;
  ~Counted() { --alive; }
};

}  // namespace

// Logs hold no references: a variable whose last handle goes while other
// threads' transactions may still look at it must outlive them. Readers
// reach the inner variable only through the outer one, whose writer drops
// the old inner variable at once; under the sanitizers an early free shows.
TEST(STMConc, VariablesDroppedDuringOthersTransactionsOutliveThem) {
  auto outer = newTVarIO(newTVarIO(std::int64_t{0}));
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> bad{0};
  std::vector<std::thread> readers;
  for (int k = 0; k < 3; ++k)
    readers.emplace_back([&] {
      while (!stop.load()) {
        // Reads the inner value twice with the handle gone in between.
        atomically([&](Tx& tx) {
          auto* n = readTVar(tx, outer).node();
          const std::int64_t a = readTVar(tx, readTVar(tx, outer));
          writeTVar(tx, readTVar(tx, outer), a + 1);
          if (readTVar(tx, readTVar(tx, outer)) != a + 1 || n != readTVar(tx, outer).node()) ++bad;
        });
      }
    });
  for (std::int64_t i = 1; i <= 3000; ++i) atomically([&](Tx& tx) { writeTVar(tx, outer, newTVar(tx, i * 1000)); });
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

// A thread asleep in retry does not hold up the freeing of variables that
// other threads drop, and a dropped variable's value goes with it.
TEST(STMConc, ASleepingRetryDoesNotDelayFreeing) {
  auto gate = newTVarIO(0);
  Child c = spawnBlocked([&] { atomically([&](Tx& tx) { return waitNonZero(tx, gate); }); });
  {
    auto v = newTVarIO(Counted{});
    atomically([&](Tx& tx) { writeTVar(tx, v, readTVar(tx, v)); });
    EXPECT_EQ(Counted::alive.load(), 1);
  }
  EXPECT_EQ(Counted::alive.load(), 0);
  // Made, written and dropped inside one transaction: the commit writes it
  // after its last handle has gone, and it is freed once the run ends.
  atomically([&](Tx& tx) {
    auto v = newTVar(tx, Counted{});
    writeTVar(tx, v, Counted{});
    writeTVar(tx, gate, 1);
  });
  EXPECT_EQ(Counted::alive.load(), 0);
  EXPECT_EQ(c.join(), nullptr);
}

// Long read-only transactions beside many writers still finish: a
// transaction that keeps failing validation runs with precedence over the
// variables it read. Each reader checks the total it sees.
TEST(STMConc, LongReadersAreNotStarvedByWriters) {
  constexpr int accounts = 100, readers = 3, writers = 16;
  constexpr std::int64_t start = 1000;
  std::vector<TVar<std::int64_t>> acct;
  for (int i = 0; i < accounts; ++i) acct.push_back(newTVarIO(start));
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> sums[readers] = {}, writes{0}, bad{0};
  std::vector<std::thread> ts;
  for (int r = 0; r < readers; ++r)
    ts.emplace_back([&, r] {
      while (!stop.load(std::memory_order_relaxed)) {
        const std::int64_t s = atomically([&](Tx& tx) {
          std::int64_t total = 0;
          for (auto& a : acct) total += readTVar(tx, a);
          return total;
        });
        if (s != start * accounts) ++bad;
        sums[r].fetch_add(1, std::memory_order_relaxed);
      }
    });
  for (int w = 0; w < writers; ++w)
    ts.emplace_back([&, w] {
      XorShift next{0x9e3779b97f4a7c15ull * (w + 1)};
      while (!stop.load(std::memory_order_relaxed)) {
        const int from = static_cast<int>(next() % accounts), to = static_cast<int>(next() % accounts);
        atomically([&](Tx& tx) {
          writeTVar(tx, acct[from], readTVar(tx, acct[from]) - 1);
          writeTVar(tx, acct[to], readTVar(tx, acct[to]) + 1);
        });
        writes.fetch_add(1, std::memory_order_relaxed);
      }
    });
  // Every reader finishes its share, however slow the machine: without
  // progress for readers one of them would reach the time limit first.
  constexpr std::int64_t share = 100;
  const auto t0 = std::chrono::steady_clock::now();
  auto allDone = [&] {
    for (const auto& n : sums)
      if (n.load() < share) return false;
    return true;
  };
  while (!allDone() && std::chrono::steady_clock::now() - t0 < 60s) std::this_thread::sleep_for(10ms);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  stop = true;
  for (auto& th : ts) th.join();
  EXPECT_EQ(bad.load(), 0);
  for (int r = 0; r < readers; ++r) EXPECT_GE(sums[r].load(), share) << "reader " << r << ", writes " << writes.load();
  std::printf("sums per reader:");
  for (int r = 0; r < readers; ++r) std::printf(" %lld", static_cast<long long>(sums[r].load()));
  std::printf(", writes %lld in %.2f s\n", static_cast<long long>(writes.load()), secs);
}
