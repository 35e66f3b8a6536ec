/*
 * Checks the single-thread transactions, where writes go straight to the cells and an undo log
 * puts old values back on failure, and then the guard check and fixed point of the concurrent
 * ones. The sequential tests throw at different depths and read the cells afterwards to see which
 * writes survived. The last test builds a record that refers to itself, which needs an allowance
 * from the leak checker.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "KernTest.hpp"
#include "TxTest.hpp"
#include <Control/Monad/STM.hpp>
#include <Control/Sequential/STM.hpp>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That query sits
// in a nested #if because a preprocessor without it could not parse the call.
#define TXVARS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TXVARS_ASAN 1
#endif
#endif
#ifdef TXVARS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace Seq = Control::Sequential::STM;
using Seq::UndoLog;
using KernTest::errorText;
using TxTest::Boom;
using TxTest::Other;


TEST(Sequential, AFailedTransactionRestoresEveryWrite) {
  auto v = Seq::newTVarIO(0);
  auto s = Seq::newTVarIO(std::string("a"));
  EXPECT_EQ(errorText([&] {
              Seq::atomically([&](UndoLog& log) {
                Seq::writeTVar(log, v, 1);
                Seq::writeTVar(log, s, std::string("b"));
                // A second write to v makes the undo order matter: the log holds 0, "a", 1, and
                // restoring latest first sets v to 1 and finally to 0. Oldest first would leave 1.
                Seq::writeTVar(log, v, 2);
                EXPECT_EQ(Seq::readTVar(log, v), 2);
                Seq::throwSTM(log, Boom());
              });
            }),
            "boom");
  EXPECT_EQ(Seq::readTVarIO(v), 0);
  EXPECT_EQ(Seq::readTVarIO(s), "a");
  EXPECT_EQ(Seq::atomically([&](UndoLog& log) {
              Seq::writeTVar(log, v, 5);
              return Seq::readTVar(log, v);
            }),
            5);
  EXPECT_EQ(Seq::readTVarIO(v), 5);
  // Identity of cells.
  auto copy = v;
  EXPECT_TRUE(copy == v);
  EXPECT_FALSE(Seq::newTVarIO(5) == v);
  auto made = Seq::atomically([](UndoLog& log) { return Seq::newTVar(log, 3); });
  EXPECT_EQ(Seq::readTVarIO(made), 3);
}

TEST(Sequential, CatchUndoesOnlyItsStep) {
  auto a = Seq::newTVarIO(0), b = Seq::newTVarIO(0);
  // Handled: the write before stays, the one inside is undone, the handler's stays.
  Seq::atomically([&](UndoLog& log) {
    // Logged before catchSTM takes its mark, so undoing back to the mark restores b and leaves
    // this write alone.
    Seq::writeTVar(log, a, 1);
    Seq::catchSTM<Boom>(
        log,
        [&](UndoLog& l) {
          Seq::writeTVar(l, b, 1);
          Seq::throwSTM(l, Boom());
        },
        [&](UndoLog& l, const Boom&) {
          // The undo runs before the handler, which therefore sees 0 and not 1.
          EXPECT_EQ(Seq::readTVar(l, b), 0);
          Seq::writeTVar(l, b, 2);
        });
  });
  EXPECT_EQ(Seq::readTVarIO(a), 1);
  EXPECT_EQ(Seq::readTVarIO(b), 2);

  // Another type escapes: everything, before and inside, is undone.
  EXPECT_THROW(Seq::atomically([&](UndoLog& log) {
                 Seq::writeTVar(log, a, 10);
                 Seq::catchSTM<Boom>(
                     log,
                     [&](UndoLog& l) {
                       Seq::writeTVar(l, b, 10);
                       // Not caught as a Boom, so both writes are still logged when atomically
                       // undoes them: b returns to 2, then a to 1.
                       Seq::throwSTM(l, Other());
                     },
                     [](UndoLog&, const Boom&) { ADD_FAILURE(); });
               }),
               Other);
  EXPECT_EQ(Seq::readTVarIO(a), 1);
  EXPECT_EQ(Seq::readTVarIO(b), 2);

  // A protected step that succeeded is undone by a later failure too.
  EXPECT_THROW(Seq::atomically([&](UndoLog& log) {
                 int r = Seq::catchSTM<Boom>(
                     log,
                     [&](UndoLog& l) {
                       // catchSTM keeps this entry in the log after success, which lets the later
                       // throw take a from 20 back to 1.
                       Seq::writeTVar(l, a, 20);
                       return 1;
                     },
                     [](UndoLog&, const Boom&) { return 2; });
                 EXPECT_EQ(r, 1);
                 Seq::throwSTM(log, Other());
               }),
               Other);
  EXPECT_EQ(Seq::readTVarIO(a), 1);
}

namespace M = Control::Monad::STM;
using Kern::STM::Tx;

TEST(CheckAndFix, CheckRetriesOnFalse) {
  EXPECT_FALSE(TxTest::waits([](Tx& tx) { M::check(tx, true); }));
  auto v = Kern::STM::newTVarIO(0);
  EXPECT_TRUE(TxTest::waits([&](Tx& tx) { M::check(tx, Kern::STM::readTVar(tx, v) > 0); }));
}

// A record that points at itself.
struct Node {
  int value;
  // Node is still incomplete here, so Kern::Lazy has to accept an incomplete type.
  Kern::Lazy<Node> next;
};

// The cycle is never freed (reference counting), which the leak checker
// should not count against the test.
struct LeakAllowed {
#ifdef TXVARS_ASAN
  LeakAllowed() { __lsan_disable(); }
  ~LeakAllowed() { __lsan_enable(); }
#endif
};

TEST(CheckAndFix, FixBuildsACycle) {
  // Declared first and so destroyed last, which keeps leak checking off for the allocations of the
  // whole test.
  [[maybe_unused]] LeakAllowed allowed;
  auto v = Kern::STM::newTVarIO(7);
  Node n = Kern::STM::atomically([&](Tx& tx) {
    // Copies self into the record without forcing it; it can be resolved only after this lambda
    // has returned.
    return M::mfix<Node>(tx, [&](Tx& t, const Kern::Lazy<Node>& self) {
      return Node{Kern::STM::readTVar(t, v), self};
    });
  });
  EXPECT_EQ(n.value, 7);
  EXPECT_EQ(n.next.value().value, 7);
  EXPECT_EQ(n.next.value().next.value().value, 7);

  // Looking at the reference before the step has returned is a loop.
  EXPECT_EQ(errorText([&] {
              Kern::STM::atomically([&](Tx& tx) {
                // Forces self while mfix has no result stored yet, so the deferred reference
                // throws.
                return M::mfix<Node>(tx, [](Tx&, const Kern::Lazy<Node>& self) { return Node{self.value().value, self}; });
              });
            }),
            "<<loop>>");
}

}  // namespace
