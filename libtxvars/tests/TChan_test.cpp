#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KernTest.hpp"
#include "TxTest.hpp"
#include <Control/Concurrent/STM/TChan.hpp>

namespace {

using namespace Control::Concurrent::STM;
using KernTest::errorText;
using TxTest::waits;

std::vector<int> drain(const TChan<int>& c) {
  std::vector<int> out;
  while (auto x = atomically([&](Tx& tx) { return tryReadTChan(tx, c); })) out.push_back(*x);
  return out;
}

void writeAll(const TChan<int>& c, std::initializer_list<int> xs) {
  atomically([&](Tx& tx) {
    for (int x : xs) writeTChan(tx, c, x);
  });
}

TEST(TChan, NewChannelIsEmptyAndReadsWait) {
  auto c = newTChanIO<int>();
  EXPECT_TRUE(atomically([&](Tx& tx) { return isEmptyTChan(tx, c); }));
  EXPECT_EQ(atomically([&](Tx& tx) { return tryReadTChan(tx, c); }), std::nullopt);
  EXPECT_EQ(atomically([&](Tx& tx) { return tryPeekTChan(tx, c); }), std::nullopt);
  EXPECT_TRUE(waits([&](Tx& tx) { (void)readTChan(tx, c); }));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)peekTChan(tx, c); }));
  // The same from a channel made inside a transaction.
  auto d = atomically([](Tx& tx) { return newTChan<int>(tx); });
  writeAll(d, {4});
  EXPECT_FALSE(atomically([&](Tx& tx) { return isEmptyTChan(tx, d); }));
  EXPECT_EQ(drain(d), std::vector<int>{4});
}

TEST(TChan, OrderPeekAndUnGet) {
  auto c = newTChanIO<int>();
  writeAll(c, {1, 2, 3});
  EXPECT_EQ(atomically([&](Tx& tx) { return peekTChan(tx, c); }), 1);
  EXPECT_EQ(atomically([&](Tx& tx) { return peekTChan(tx, c); }), 1);
  EXPECT_EQ(atomically([&](Tx& tx) { return tryPeekTChan(tx, c); }), 1);
  EXPECT_EQ(drain(c), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)readTChan(tx, c); }));

  // unGet x, then y, on [1]: y, x, 1.
  writeAll(c, {1});
  atomically([&](Tx& tx) { unGetTChan(tx, c, 10); });
  atomically([&](Tx& tx) { unGetTChan(tx, c, 20); });
  EXPECT_EQ(drain(c), (std::vector<int>{20, 10, 1}));
  // unGet on an empty channel, then a write behind it.
  atomically([&](Tx& tx) { unGetTChan(tx, c, 5); });
  writeAll(c, {6});
  EXPECT_EQ(drain(c), (std::vector<int>{5, 6}));
}

TEST(TChan, DuplicatesAndClones) {
  auto c = newTChanIO<int>();
  writeAll(c, {1, 2});
  auto d = atomically([&](Tx& tx) { return dupTChan(tx, c); });
  EXPECT_TRUE(atomically([&](Tx& tx) { return isEmptyTChan(tx, d); }));
  writeAll(c, {3});
  EXPECT_EQ(drain(d), std::vector<int>{3});
  EXPECT_EQ(drain(c), (std::vector<int>{1, 2, 3}));

  // A clone after one read: the rest, then every later value, on its own.
  writeAll(c, {1, 2});
  EXPECT_EQ(atomically([&](Tx& tx) { return readTChan(tx, c); }), 1);
  auto k = atomically([&](Tx& tx) { return cloneTChan(tx, c); });
  writeAll(c, {3});
  EXPECT_EQ(drain(k), (std::vector<int>{2, 3}));
  EXPECT_EQ(drain(c), (std::vector<int>{2, 3}));
  // An unGet on the clone is seen by the clone only.
  writeAll(c, {4});
  auto k2 = atomically([&](Tx& tx) { return cloneTChan(tx, c); });
  atomically([&](Tx& tx) { unGetTChan(tx, k2, 9); });
  EXPECT_EQ(drain(k2), (std::vector<int>{9, 4}));
  EXPECT_EQ(drain(c), std::vector<int>{4});

  // Identity: itself only; a duplicate or clone shares the write end but is another channel.
  EXPECT_TRUE(c == c);
  EXPECT_FALSE(d == c);
  EXPECT_FALSE(k == c);
  EXPECT_TRUE(d.writeEnd() == c.writeEnd());
  EXPECT_TRUE(TChan<int>(c.readEnd(), c.writeEnd()) == c);
  EXPECT_FALSE(newTChanIO<int>() == c);
}

TEST(TChan, BroadcastChannelsAreReadThroughDuplicates) {
  const std::string msg = "reading from a TChan created by newBroadcastTChan; use dupTChan first";
  const std::string msgIO = "reading from a TChan created by newBroadcastTChanIO; use dupTChan first";
  auto b = atomically([](Tx& tx) { return newBroadcastTChan<int>(tx); });
  auto bio = newBroadcastTChanIO<int>();
  writeAll(b, {1});  // reaches nobody
  auto d1 = atomically([&](Tx& tx) { return dupTChan(tx, b); });
  auto d2 = atomically([&](Tx& tx) { return dupTChan(tx, b); });
  writeAll(b, {2, 3});
  EXPECT_EQ(drain(d1), (std::vector<int>{2, 3}));
  EXPECT_EQ(drain(d2), (std::vector<int>{2, 3}));

  // Every look at the broadcast read end raises; a write before it in the
  // same transaction leaves no trace.
  auto probe = newTChanIO<int>();
  for (auto op : std::vector<std::function<void(Tx&, const TChan<int>&)>>{
           [](Tx& tx, const TChan<int>& c) { (void)readTChan(tx, c); },
           [](Tx& tx, const TChan<int>& c) { (void)tryReadTChan(tx, c); },
           [](Tx& tx, const TChan<int>& c) { (void)peekTChan(tx, c); },
           [](Tx& tx, const TChan<int>& c) { (void)tryPeekTChan(tx, c); },
           [](Tx& tx, const TChan<int>& c) { (void)isEmptyTChan(tx, c); }}) {
    for (const auto* ch : {&b, &bio}) {
      std::string text = errorText([&] {
        atomically([&](Tx& tx) {
          writeTChan(tx, probe, 7);
          op(tx, *ch);
        });
      });
      EXPECT_EQ(text, ch == &b ? msg : msgIO);
    }
  }
  EXPECT_TRUE(drain(probe).empty());

  // The error carries its call site.
  try {
    atomically([&](Tx& tx) { return readTChan(tx, bio); });
    ADD_FAILURE();
  } catch (const Kern::ErrorCall& e) {
    ASSERT_TRUE(e.callStack().has_value());
    const Kern::SrcLoc& at = e.callStack()->at(0).loc;
    EXPECT_EQ(at.module, "Control.Concurrent.STM.TChan");
    EXPECT_EQ(at.startLine, 113);
    EXPECT_EQ(at.startCol, 24);
    EXPECT_EQ(at.endCol, 29);
  }

  // A clone reads the same failure; an unGet succeeds but its cell carries it.
  auto cl = atomically([&](Tx& tx) { return cloneTChan(tx, b); });
  EXPECT_EQ(errorText([&] { atomically([&](Tx& tx) { return tryReadTChan(tx, cl); }); }), msg);
  atomically([&](Tx& tx) { unGetTChan(tx, b, 5); });
  EXPECT_EQ(errorText([&] { atomically([&](Tx& tx) { return isEmptyTChan(tx, b); }); }), msg);
  EXPECT_EQ(errorText([&] { atomically([&](Tx& tx) { return readTChan(tx, b); }); }), msg);
}

TEST(TChan, ALongUnreadChannelIsFreedWithoutRecursion) {
  auto c = std::make_optional(newTChanIO<int>());
  for (int chunk = 0; chunk < 100; ++chunk)
    atomically([&](Tx& tx) {
      for (int i = 0; i < 10000; ++i) writeTChan(tx, *c, i);
    });
  c.reset();  // a million cells; a recursive free would overflow the stack
}

}  // namespace
