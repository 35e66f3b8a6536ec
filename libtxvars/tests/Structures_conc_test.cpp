/*
 * Runs the transactional containers under real threads, where interleaving and blocking matter.
 * One helper takes a queue as a pair of callbacks, so the same load of producers and consumers is
 * applied to three containers, with a negative number to end each reader. Another test gives each
 * reader its own duplicate of a broadcast channel, and the last one blocks single transactions on
 * purpose, then wakes them from a later transaction or kills them. Collected values are checked
 * after the threads that gather them have been joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ConcTest.hpp"
#include <Control/Concurrent/STM.hpp>

namespace {

using namespace Control::Concurrent::STM;
using namespace ConcTest;
using namespace std::chrono_literals;
using Kern::Num::Natural;

constexpr int producers = 4, consumers = 4, perProducer = 3000;

// A queue under test: writes and blocking reads as transactions.
struct Endpoint {
  std::function<void(int)> put;
  std::function<int()> take;
};

// Every producer writes its own numbers, every consumer reads until it sees
// its stop mark; together they must have taken each number exactly once.
void everyValueOnce(const Endpoint& q) {
  // Guards seen. Each consumer locks it once, after its reading loop, so the lock does not
  // serialize the reads under test.
  std::mutex m;
  std::vector<int> seen;
  std::vector<std::thread> ts;
  for (int c = 0; c < consumers; ++c)
    ts.emplace_back([&] {
      std::vector<int> mine;
      // Any negative number ends the loop and is not stored, so test values must be zero or more.
      for (int x; (x = q.take()) >= 0;) mine.push_back(x);
      std::lock_guard g(m);
      seen.insert(seen.end(), mine.begin(), mine.end());
    });
  std::vector<std::thread> ps;
  for (int p = 0; p < producers; ++p)
    ps.emplace_back([&, p] {
      // The ranges do not overlap: producer 1 writes 3000 to 5999, and the four together cover 0
      // to 11999 once.
      for (int i = 0; i < perProducer; ++i) q.put(p * perProducer + i);
    });
  // Producers are joined before the stop marks go in; a mark queued earlier could end a consumer
  // while numbers were still being written behind it.
  for (auto& t : ps) t.join();
  // A consumer takes one mark and leaves, so there must be one for each, or the joins below would
  // wait for ever.
  for (int c = 0; c < consumers; ++c) q.put(-1);
  for (auto& t : ts) t.join();
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), std::size_t(producers * perProducer));
  // Catches what the size check misses: if 5 were lost and 6 taken twice, the size would still
  // match but index 5 would hold 6.
  for (int i = 0; i < producers * perProducer; ++i) ASSERT_EQ(seen[std::size_t(i)], i);
}

TEST(StructuresConc, ProducersAndConsumersLoseAndDuplicateNothing) {
  auto q = newTQueueIO<int>();
  everyValueOnce({[&](int x) { atomically([&](Tx& tx) { writeTQueue(tx, q, x); }); },
                  [&] { return atomically([&](Tx& tx) { return readTQueue(tx, q); }); }});
  // A capacity of 8 against 12000 numbers lets writers meet a full queue, so blocking writes are
  // exercised as well as blocking reads.
  auto b = newTBQueueIO<int>(Natural(8));
  everyValueOnce({[&](int x) { atomically([&](Tx& tx) { writeTBQueue(tx, b, x); }); },
                  [&] { return atomically([&](Tx& tx) { return readTBQueue(tx, b); }); }});
  EXPECT_EQ(atomically([&](Tx& tx) { return lengthTBQueue(tx, b); }), Natural(0));
  auto c = newTChanIO<int>();
  everyValueOnce({[&](int x) { atomically([&](Tx& tx) { writeTChan(tx, c, x); }); },
                  [&] { return atomically([&](Tx& tx) { return readTChan(tx, c); }); }});
}

TEST(StructuresConc, EveryDuplicateOfABroadcastSeesEveryValue) {
  auto b = newBroadcastTChanIO<int>();
  std::vector<TChan<int>> dups;
  // Duplicates are made before the first write, because a duplicate starts empty and sees just
  // what is written afterwards.
  for (int c = 0; c < consumers; ++c) dups.push_back(atomically([&](Tx& tx) { return dupTChan(tx, b); }));
  // Sized before the threads start, so each thread appends to its own inner vector and needs no
  // lock.
  std::vector<std::vector<int>> got(consumers);
  std::vector<std::thread> ts;
  for (int c = 0; c < consumers; ++c)
    ts.emplace_back([&, c] {
      for (int x; (x = atomically([&](Tx& tx) { return readTChan(tx, dups[std::size_t(c)]); })) >= 0;)
        got[std::size_t(c)].push_back(x);
    });
  std::vector<std::thread> ps;
  for (int p = 0; p < 2; ++p)
    ps.emplace_back([&, p] {
      for (int i = 0; i < 1000; ++i) atomically([&](Tx& tx) { writeTChan(tx, b, p * 1000 + i); });
    });
  for (auto& t : ps) t.join();
  // One mark is enough here, since every duplicate delivers it to its own reader.
  atomically([&](Tx& tx) { writeTChan(tx, b, -1); });
  for (auto& t : ts) t.join();
  for (auto& g : got) {
    ASSERT_EQ(g.size(), 2000u);
    // Each producer's values arrive in its order.
    std::vector<int> first, second;
    for (int x : g) (x < 1000 ? first : second).push_back(x);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
  }
}

TEST(StructuresConc, BlockedOperationsWakeAndCanBeKilled) {
  // takeTMVar waits for a put; putTMVar on a full one waits for a take.
  auto m = newEmptyTMVarIO<int>();
  std::atomic<int> got{0};
  Child taker = spawnBlocked([&] { got = atomically([&](Tx& tx) { return takeTMVar(tx, m); }); });
  atomically([&](Tx& tx) { putTMVar(tx, m, 5); });
  EXPECT_EQ(taker.join(), nullptr);
  EXPECT_EQ(got.load(), 5);
  atomically([&](Tx& tx) { putTMVar(tx, m, 6); });
  // The variable still holds 6, so this put waits. The take below must return 6 and, by emptying
  // the variable, lets the 7 in.
  Child putter = spawnBlocked([&] { atomically([&](Tx& tx) { putTMVar(tx, m, 7); }); });
  EXPECT_EQ(atomically([&](Tx& tx) { return takeTMVar(tx, m); }), 6);
  EXPECT_EQ(putter.join(), nullptr);
  EXPECT_EQ(atomically([&](Tx& tx) { return takeTMVar(tx, m); }), 7);

  // A semaphore at -2 lets one waiter through after the third signal.
  TSem s = atomically([](Tx& tx) { return newTSem(tx, Kern::Num::Integer(-2)); });
  std::atomic<bool> through{false};
  Child waiter = spawnBlocked([&] {
    atomically([&](Tx& tx) { waitTSem(tx, s); });
    through = true;
  });
  for (int i = 0; i < 2; ++i) {
    atomically([&](Tx& tx) { signalTSem(tx, s); });
    // Gives a waiter that woke too early time to set the flag before it is checked; the count is
    // then still -1 or 0.
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(through.load());
  }
  atomically([&](Tx& tx) { signalTSem(tx, s); });
  EXPECT_EQ(waiter.join(), nullptr);
  EXPECT_TRUE(through.load());

  // A writer of a capacity-0 queue waits for ever; it can be killed.
  auto z = newTBQueueIO<int>(Natural(0));
  Child stuck = spawnBlocked([&] { atomically([&](Tx& tx) { writeTBQueue(tx, z, 1); }); });
  std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(Kern::Conc::detail::isBlocked(stuck.id));
  Kern::Conc::killThread(stuck.id);
  EXPECT_TRUE(raised<Kern::ThreadKilled>(stuck.join()));
}

}  // namespace
