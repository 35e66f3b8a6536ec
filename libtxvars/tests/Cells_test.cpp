/*
 * Exercises transactional cells one at a time: read-modify-write steps on plain and deferred
 * variables, finalisers of weak references, the waiting and non-waiting forms of a cell that may
 * be empty, and a semaphore with big-integer counts. Steps run through atomically, and the
 * committed value is then looked at from outside with readTVarIO. Blocking is probed with waits,
 * which tells whether a step retried; a step that gets through is committed, so such a probe
 * changes the cell.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "KernTest.hpp"
#include "TxTest.hpp"
#include <Control/Concurrent/STM/TMVar.hpp>
#include <Control/Concurrent/STM/TSem.hpp>
#include <Control/Concurrent/STM/TVar.hpp>

namespace {

using namespace Control::Concurrent::STM;
using Kern::Num::Integer;
using Kern::Num::Natural;
using KernTest::errorText;
using TxTest::Boom;
using TxTest::waits;


TEST(TVarOps, ModifyStateAndSwap) {
  // A plain value: applied at once.
  auto n = newTVarIO(3);
  // Two separate commits: 3 * 2 = 6, then 6 + 1 = 7.
  atomically([&](Tx& tx) { modifyTVar(tx, n, [](int x) { return x * 2; }); });
  atomically([&](Tx& tx) { modifyTVarPrime(tx, n, [](int x) { return x + 1; }); });
  EXPECT_EQ(readTVarIO(n), 7);
  EXPECT_EQ(atomically([&](Tx& tx) { return swapTVar(tx, n, 9); }), 7);
  EXPECT_EQ(readTVarIO(n), 9);
  std::string r = atomically([&](Tx& tx) {
    // The pair is (result, new value): with 9 stored, the string "9" is returned and 9 - 1 = 8 is
    // written.
    return stateTVar(tx, n, [](int x) { return std::pair{std::to_string(x), x - 1}; });
  });
  EXPECT_EQ(r, "9");
  EXPECT_EQ(readTVarIO(n), 8);

  // A deferred value: modifyTVar commits and the failure shows on use;
  // modifyTVarPrime fails inside the transaction and writes nothing.
  auto lz = newTVarIO(Kern::Lazy<int>(1));
  auto failing = [](const Kern::Lazy<int>&) -> int { throw Boom(); };
  atomically([&](Tx& tx) { modifyTVar(tx, lz, failing); });
  // Reading hands out the deferred application without running it; isEvaluated has to be asked
  // before value() forces it.
  Kern::Lazy<int> stored = readTVarIO(lz);
  EXPECT_FALSE(stored.isEvaluated());
  EXPECT_THROW(stored.value(), Boom);

  // Needs its own variable, since lz now holds a failing application. Here f throws before
  // writeTVar is reached, so the 1 stays.
  auto lz2 = newTVarIO(Kern::Lazy<int>(1));
  EXPECT_THROW(atomically([&](Tx& tx) { modifyTVarPrime(tx, lz2, failing); }), Boom);
  EXPECT_EQ(readTVarIO(lz2).value(), 1);

  // stateTVar on a deferred value applies f once, when either part is used.
  int runs = 0;
  auto lz3 = newTVarIO(Kern::Lazy<int>(5));
  Kern::Lazy<int> first = atomically([&](Tx& tx) {
    return stateTVar(tx, lz3, [&](const Kern::Lazy<int>& x) {
      ++runs;
      return std::pair{Kern::Lazy<int>(x.value() * 10), Kern::Lazy<int>(x.value() + 1)};
    });
  });
  // From 5 the pair is (50, 6). Both parts refer to one shared deferred pair: forcing the stored 6
  // runs f, and forcing first afterwards reuses that run.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(readTVarIO(lz3).value(), 6);
  EXPECT_EQ(first.value(), 50);
  EXPECT_EQ(runs, 1);
}

TEST(TVarOps, WeakReferenceFinalisesWhenTheVariableGoes) {
  int ran = 0;
  std::optional<Kern::Weak<TVar<int>>> w;
  {
    auto v = newTVarIO(1);
    // v is the only lasting handle, so the end of this block drops the variable and runs the
    // finaliser; the handle deRefWeak gives below is a temporary that ends with its statement.
    w.emplace(mkWeakTVar(v, [&] { ++ran; }));
    EXPECT_TRUE(w->deRefWeak().has_value());
  }
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(w->deRefWeak().has_value());

  int tm = 0;
  std::optional<Kern::Weak<TMVar<int>>> wt;
  {
    auto t = newTMVarIO(1);
    wt.emplace(mkWeakTMVar(t, [&] { ++tm; }));
    // A second handle to the same variable: the finaliser has to wait until both back and t are
    // destroyed at the end of the block.
    auto back = wt->deRefWeak();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == t);
  }
  EXPECT_EQ(tm, 1);
}

TEST(TMVar, TakePutReadSwapAndTheTryForms) {
  auto e = newEmptyTMVarIO<int>();
  auto f = newTMVarIO(1);
  EXPECT_TRUE(atomically([&](Tx& tx) { return isEmptyTMVar(tx, e); }));
  EXPECT_FALSE(atomically([&](Tx& tx) { return isEmptyTMVar(tx, f); }));

  // Waiting: take/read/swap on empty, put on full.
  EXPECT_TRUE(waits([&](Tx& tx) { (void)takeTMVar(tx, e); }));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)readTMVar(tx, e); }));
  EXPECT_TRUE(waits([&](Tx& tx) { (void)swapTMVar(tx, e, 3); }));
  EXPECT_TRUE(waits([&](Tx& tx) { putTMVar(tx, f, 2); }));

  // The try forms change nothing where the plain ones would wait.
  EXPECT_EQ(atomically([&](Tx& tx) { return tryTakeTMVar(tx, e); }), std::nullopt);
  EXPECT_FALSE(atomically([&](Tx& tx) { return tryPutTMVar(tx, f, 2); }));
  EXPECT_EQ(atomically([&](Tx& tx) { return tryReadTMVar(tx, f); }), 1);
  EXPECT_EQ(atomically([&](Tx& tx) { return tryReadTMVar(tx, e); }), std::nullopt);

  // One value followed through f: the read leaves 1, the swap returns 1 and stores 4, the take
  // returns 4 and empties it, and only then can tryPut succeed with 5.
  EXPECT_EQ(atomically([&](Tx& tx) { return readTMVar(tx, f); }), 1);
  EXPECT_EQ(atomically([&](Tx& tx) { return swapTMVar(tx, f, 4); }), 1);
  EXPECT_EQ(atomically([&](Tx& tx) { return takeTMVar(tx, f); }), 4);
  EXPECT_TRUE(atomically([&](Tx& tx) { return isEmptyTMVar(tx, f); }));
  EXPECT_TRUE(atomically([&](Tx& tx) { return tryPutTMVar(tx, f, 5); }));
  EXPECT_EQ(atomically([&](Tx& tx) { return tryTakeTMVar(tx, f); }), 5);

  // writeTMVar fills an empty one and replaces a full one, never waiting.
  atomically([&](Tx& tx) { writeTMVar(tx, e, 6); });
  EXPECT_EQ(atomically([&](Tx& tx) { return readTMVar(tx, e); }), 6);
  // The read above left 6 in place, so this write meets a full cell and must replace the value.
  atomically([&](Tx& tx) { writeTMVar(tx, e, 7); });
  EXPECT_EQ(atomically([&](Tx& tx) { return takeTMVar(tx, e); }), 7);

  // Identity.
  TMVar<int> same(e.var());
  // Equality follows the underlying variable, not the contents: a handle rebuilt from var() is
  // equal, two cells both holding 7 are not.
  EXPECT_TRUE(same == e);
  EXPECT_FALSE(newTMVarIO(7) == newTMVarIO(7));
  auto made = atomically([](Tx& tx) { return std::pair{newTMVar(tx, 1), newEmptyTMVar<int>(tx)}; });
  EXPECT_EQ(readTVarIO(made.first.var()), 1);
  EXPECT_EQ(readTVarIO(made.second.var()), std::nullopt);
}

TEST(TSem, CountsOfAnySize) {
  // -2 needs three signals before one wait goes through.
  TSem s = atomically([](Tx& tx) { return newTSem(tx, Integer(-2)); });
  // The count goes -2, -1, 0, and a wait retries at each of them; the third signal makes it 1.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(waits([&](Tx& tx) { waitTSem(tx, s); }));
    atomically([&](Tx& tx) { signalTSem(tx, s); });
  }
  // This wait goes through and is committed, taking the count from 1 to 0.
  EXPECT_FALSE(waits([&](Tx& tx) { waitTSem(tx, s); }));
  EXPECT_EQ(readTVarIO(s.var()), Integer(0));

  // signalTSemN: 0 changes nothing (and reads nothing), 1 is a signal, 2^64 is exact.
  atomically([&](Tx& tx) { signalTSemN(tx, Natural(0), s); });
  EXPECT_EQ(readTVarIO(s.var()), Integer(0));
  atomically([&](Tx& tx) { signalTSemN(tx, Natural(1), s); });
  EXPECT_EQ(readTVarIO(s.var()), Integer(1));
  // Does not fit in one 64-bit word, so signalTSemN takes its bigNat branch.
  const Natural big = Kern::Num::naturalAdd(Natural(~std::uint64_t(0)), Natural(1));  // 2^64
  atomically([&](Tx& tx) { signalTSemN(tx, big, s); });
  EXPECT_EQ(readTVarIO(s.var()), Kern::Num::integerAdd(Kern::Num::integerFromNatural(big), Integer(1)));
  // Read as a signed word this would be -1 and lower the count. Taken as unsigned, it turns 2^64 +
  // 1 into 2^65.
  atomically([&](Tx& tx) { signalTSemN(tx, Natural(~std::uint64_t(0)), s); });  // one word, above 2^63
  EXPECT_EQ(readTVarIO(s.var()),
            Kern::Num::integerAdd(Kern::Num::integerAdd(Kern::Num::integerFromNatural(big), Integer(1)),
                                  Kern::Num::integerFromWordRaw(~std::uint64_t(0))));
  atomically([&](Tx& tx) { waitTSem(tx, s); });

  // A count far below zero.
  TSem low = atomically([&](Tx& tx) { return newTSem(tx, Kern::Num::integerSub(Integer(0), Kern::Num::integerFromNatural(big))); });
  // The count is -2^64; adding 2^64 brings it to exactly 0, which still waits, and one more signal
  // lets a wait through.
  EXPECT_TRUE(waits([&](Tx& tx) { waitTSem(tx, low); }));
  atomically([&](Tx& tx) { signalTSemN(tx, big, low); });
  EXPECT_TRUE(waits([&](Tx& tx) { waitTSem(tx, low); }));
  atomically([&](Tx& tx) { signalTSem(tx, low); });
  EXPECT_FALSE(waits([&](Tx& tx) { waitTSem(tx, low); }));

  EXPECT_TRUE(TSem(s.var()) == s);
  EXPECT_FALSE(low == s);
}

}  // namespace
