/*
 * Checks first-in first-out queues in an unbounded and a bounded kind. Behaviour common to both is
 * written once as typed tests over two small adapters; identity and the bounded queue's slot
 * counters have tests of their own. Values pass from a write side, kept newest first, to a read
 * side, and the tests mix writes, reads, peeks and unGets so that values sit on both sides at
 * once. Steps that ought to block are probed with waits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "TxTest.hpp"
#include <Control/Concurrent/STM/TBQueue.hpp>
#include <Control/Concurrent/STM/TQueue.hpp>

namespace {

using namespace Control::Concurrent::STM;
using Kern::Num::Natural;
using TxTest::waits;
using V = std::vector<int>;

// The two queue kinds behind one face, so that the behaviour they share is
// tested once over both.
struct Unbounded {
  // The initialiser makes a new queue for each adapter object, so a test that declares one starts
  // empty. The methods can be const because q is a handle and the changes happen in the
  // transactional variables behind it.
  TQueue<int> q = newTQueueIO<int>();
  void write(Tx& tx, int x) const { writeTQueue(tx, q, x); }
  int read(Tx& tx) const { return readTQueue(tx, q); }
  std::optional<int> tryRead(Tx& tx) const { return tryReadTQueue(tx, q); }
  int peek(Tx& tx) const { return peekTQueue(tx, q); }
  std::optional<int> tryPeek(Tx& tx) const { return tryPeekTQueue(tx, q); }
  void unGet(Tx& tx, int x) const { unGetTQueue(tx, q, x); }
  bool isEmpty(Tx& tx) const { return isEmptyTQueue(tx, q); }
  V flush(Tx& tx) const { return flushTQueue(tx, q); }
};
// Must keep the same method names and result types as Unbounded, since the typed tests call them
// through TypeParam.
struct Bounded {
  // Far more slots than the shared tests fill at once (five at most), so write and unGet do not
  // wait for room in them.
  TBQueue<int> q = newTBQueueIO<int>(Natural(100));
  void write(Tx& tx, int x) const { writeTBQueue(tx, q, x); }
  int read(Tx& tx) const { return readTBQueue(tx, q); }
  std::optional<int> tryRead(Tx& tx) const { return tryReadTBQueue(tx, q); }
  int peek(Tx& tx) const { return peekTBQueue(tx, q); }
  std::optional<int> tryPeek(Tx& tx) const { return tryPeekTBQueue(tx, q); }
  void unGet(Tx& tx, int x) const { unGetTBQueue(tx, q, x); }
  bool isEmpty(Tx& tx) const { return isEmptyTBQueue(tx, q); }
  V flush(Tx& tx) const { return flushTBQueue(tx, q); }
};

// An empty fixture: it only carries the adapter type, and each test makes its own queue.
template <class Q>
struct Queues : testing::Test {};
using Kinds = testing::Types<Unbounded, Bounded>;
TYPED_TEST_SUITE(Queues, Kinds);

TYPED_TEST(Queues, FifoPeekUnGetAndFlush) {
  TypeParam q;
  // Runs each step as its own transaction, so the later checks see committed state and not a
  // transaction's own pending writes.
  auto run = [&](auto f) { return atomically(f); };
  EXPECT_TRUE(run([&](Tx& tx) { return q.isEmpty(tx); }));
  EXPECT_EQ(run([&](Tx& tx) { return q.tryRead(tx); }), std::nullopt);
  EXPECT_EQ(run([&](Tx& tx) { return q.tryPeek(tx); }), std::nullopt);
  EXPECT_TRUE(run([&](Tx& tx) { return q.flush(tx); }).empty());

  run([&](Tx& tx) {
    for (int x : {1, 2, 3}) q.write(tx, x);
  });
  EXPECT_FALSE(run([&](Tx& tx) { return q.isEmpty(tx); }));
  // Peeking twice shows that the value stays at the front, and the read below still gets 1.
  EXPECT_EQ(run([&](Tx& tx) { return q.peek(tx); }), 1);
  EXPECT_EQ(run([&](Tx& tx) { return q.peek(tx); }), 1);
  EXPECT_EQ(run([&](Tx& tx) { return q.tryPeek(tx); }), 1);
  EXPECT_EQ(run([&](Tx& tx) { return q.read(tx); }), 1);
  // unGet puts 9 in front of the remaining 2 and 3, so the reads that follow give 9, 2, 3.
  run([&](Tx& tx) { q.unGet(tx, 9); });
  EXPECT_EQ(run([&](Tx& tx) { return q.read(tx); }), 9);
  EXPECT_EQ(run([&](Tx& tx) { return q.read(tx); }), 2);
  EXPECT_EQ(run([&](Tx& tx) { return q.tryRead(tx); }), 3);
  EXPECT_TRUE(waits([&](Tx& tx) { (void)q.read(tx); }));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)q.peek(tx); }));

  // Flush: the read side, then the write side reversed; the queue is empty after.
  run([&](Tx& tx) {
    for (int x : {1, 2}) q.write(tx, x);
  });
  EXPECT_EQ(run([&](Tx& tx) { return q.peek(tx); }), 1);  // moves 1, 2 to the read side
  // Written after the peek, so 3 and 4 are on the write side while 1 and 2 are on the read side.
  run([&](Tx& tx) {
    for (int x : {3, 4}) q.write(tx, x);
  });
  // Goes to the front of the read side. The flush then joins 0, 1, 2 with the reversed write side
  // 3, 4.
  run([&](Tx& tx) { q.unGet(tx, 0); });
  EXPECT_EQ(run([&](Tx& tx) { return q.flush(tx); }), (V{0, 1, 2, 3, 4}));
  EXPECT_TRUE(run([&](Tx& tx) { return q.isEmpty(tx); }));
  run([&](Tx& tx) { q.write(tx, 5); });
  EXPECT_EQ(run([&](Tx& tx) { return q.read(tx); }), 5);
}

// A reader that finds one value on the write side alone takes it without
// moving it to the read side; order holds whatever comes after, in the same
// transaction or the next.
TYPED_TEST(Queues, ALoneWrittenValueIsTakenInOrder) {
  TypeParam q;
  // Within this transaction 1 is written and read alone, then 2 is read while 3 is behind it.
  // Writing 4 and ungetting 0 leaves 0, 3, 4 for the next transactions.
  const V got = atomically([&](Tx& tx) {
    V out;
    q.write(tx, 1);
    out.push_back(q.read(tx));
    q.write(tx, 2);
    q.write(tx, 3);
    out.push_back(q.read(tx));
    q.write(tx, 4);
    q.unGet(tx, 0);
    return out;
  });
  EXPECT_EQ(got, (V{1, 2}));
  EXPECT_EQ(atomically([&](Tx& tx) { return q.read(tx); }), 0);
  atomically([&](Tx& tx) { q.write(tx, 5); });
  EXPECT_EQ(atomically([&](Tx& tx) { return q.flush(tx); }), (V{3, 4, 5}));
  atomically([&](Tx& tx) { q.write(tx, 6); });
  // A peek at a lone written value must leave it there for the read that follows.
  EXPECT_EQ(atomically([&](Tx& tx) { return q.tryPeek(tx); }), 6);
  EXPECT_EQ(atomically([&](Tx& tx) { return q.read(tx); }), 6);
  EXPECT_TRUE(atomically([&](Tx& tx) { return q.isEmpty(tx); }));
}

TEST(TQueue, Identity) {
  auto q = newTQueueIO<int>();
  // A queue is identified by its two list variables, so a handle rebuilt from them equals the
  // first.
  TQueue<int> same(q.lists().read, q.lists().write);
  EXPECT_TRUE(same == q);
  EXPECT_FALSE(newTQueueIO<int>() == q);
  auto b = newTBQueueIO<int>(Natural(1));
  EXPECT_TRUE(b == b);
  EXPECT_FALSE(newTBQueueIO<int>(Natural(1)) == b);
  EXPECT_TRUE(atomically([](Tx& tx) { return isEmptyTQueue(tx, newTQueue<int>(tx)); }));
}

// A snapshot of a bounded queue's accounting. readCap counts slots freed by reads and not yet
// moved across, writeCap the slots open to writes; with length they add up to the capacity, as in
// (1, 0, 1) for capacity 2.
struct Counts {
  std::uint64_t readCap, writeCap, length;
  bool full;
  friend bool operator==(const Counts&, const Counts&) = default;
};

// Reads the four figures in one transaction so that they belong to the same state. It takes single
// words, so it suits small capacities only.
Counts counts(const TBQueue<int>& q) {
  return atomically([&](Tx& tx) {
    return Counts{readTVar(tx, q.readCapacity()).word(), readTVar(tx, q.writeCapacity()).word(),
                  lengthTBQueue(tx, q).word(), isFullTBQueue(tx, q)};
  });
}

TEST(TBQueue, CapacityAccounting) {
  auto q = atomically([](Tx& tx) { return newTBQueue<int>(tx, Natural(2)); });
  EXPECT_EQ(counts(q), (Counts{0, 2, 0, false}));
  atomically([&](Tx& tx) { writeTBQueue(tx, q, 1); });
  atomically([&](Tx& tx) { writeTBQueue(tx, q, 2); });
  EXPECT_EQ(counts(q), (Counts{0, 0, 2, true}));
  // With both counters at 0 there is no slot to take, and unGet needs one just as a write does.
  EXPECT_TRUE(waits([&](Tx& tx) { writeTBQueue(tx, q, 3); }));
  EXPECT_TRUE(waits([&](Tx& tx) { unGetTBQueue(tx, q, 3); }));
  EXPECT_EQ(counts(q), (Counts{0, 0, 2, true}));  // the waits left nothing behind

  EXPECT_EQ(atomically([&](Tx& tx) { return readTBQueue(tx, q); }), 1);
  // The read frees a slot into readCap and leaves writeCap at 0; the next write has to fetch it
  // from there.
  EXPECT_EQ(counts(q), (Counts{1, 0, 1, false}));
  // The freed slot moves across at once, one of it used.
  atomically([&](Tx& tx) { writeTBQueue(tx, q, 3); });
  EXPECT_EQ(counts(q), (Counts{0, 0, 2, true}));

  // unGet takes a freed slot; tryPeek gives its slot back.
  EXPECT_EQ(atomically([&](Tx& tx) { return readTBQueue(tx, q); }), 2);
  atomically([&](Tx& tx) { unGetTBQueue(tx, q, 2); });
  EXPECT_EQ(counts(q), (Counts{0, 0, 2, true}));
  EXPECT_EQ(atomically([&](Tx& tx) { return tryPeekTBQueue(tx, q); }), 2);
  EXPECT_EQ(counts(q), (Counts{0, 0, 2, true}));
  // A read that waits leaves the read capacity as it was.
  auto e = newTBQueueIO<int>(Natural(3));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)readTBQueue(tx, e); }));
  EXPECT_EQ(atomically([&](Tx& tx) { return tryReadTBQueue(tx, e); }), std::nullopt);
  EXPECT_EQ(counts(e), (Counts{0, 3, 0, false}));

  // Flush of a full queue: every value, counters back to (0, capacity).
  EXPECT_EQ(atomically([&](Tx& tx) { return flushTBQueue(tx, q); }), (V{2, 3}));
  EXPECT_EQ(counts(q), (Counts{0, 2, 0, false}));
  // Length always matches what a flush returns.
  atomically([&](Tx& tx) {
    // Two writes less one read leave one value, so the slot freed in between must not be counted
    // as occupied.
    writeTBQueue(tx, q, 7);
    (void)readTBQueue(tx, q);
    writeTBQueue(tx, q, 8);
  });
  EXPECT_EQ(counts(q).length, 1u);
  EXPECT_EQ(atomically([&](Tx& tx) { return flushTBQueue(tx, q); }).size(), 1u);
}

TEST(TBQueue, CapacityZeroNeverAccepts) {
  auto q = newTBQueueIO<int>(Natural(0));
  EXPECT_TRUE(waits([&](Tx& tx) { writeTBQueue(tx, q, 1); }));
  EXPECT_TRUE(waits([&](Tx& tx) { unGetTBQueue(tx, q, 1); }));
  // With no slots at all the queue is full and empty at once.
  EXPECT_EQ(counts(q), (Counts{0, 0, 0, true}));
  EXPECT_TRUE(atomically([&](Tx& tx) { return isEmptyTBQueue(tx, q); }));
}

TEST(TBQueue, CapacitiesBeyondOneWord) {
  // 2^64 - 1 + 5 = 2^64 + 4; a count cut to one word would be 4.
  const Natural huge = Kern::Num::naturalAdd(Natural(~std::uint64_t(0)), Natural(5));
  auto q = newTBQueueIO<int>(huge);
  atomically([&](Tx& tx) {
    for (int i = 0; i < 3; ++i) writeTBQueue(tx, q, i);
  });
  EXPECT_EQ(atomically([&](Tx& tx) { return lengthTBQueue(tx, q); }), Natural(3));
  EXPECT_FALSE(atomically([&](Tx& tx) { return isFullTBQueue(tx, q); }));
  EXPECT_EQ(atomically([&](Tx& tx) { return flushTBQueue(tx, q); }), (V{0, 1, 2}));
  // Compared as a whole Natural, since word() could not show a lost upper part. The flush has to
  // give back the three used slots exactly.
  EXPECT_EQ(readTVarIO(q.writeCapacity()), huge);
}

}  // namespace
