/*
 * Checks when the steps of a lazy state thread run, and in which order. Calls on a context add
 * steps and return lazy results; demanding a result runs the steps up to it, and demanding the
 * state runs them all. The tests make this visible with a shared log to which a step adds its
 * number as it runs, so the log is compared before and after each demand. Later tests cover
 * failures, very long threads, conversions to and from strict contexts, and interleaved threads
 * with steps of their own.
 */
#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Control::Monad::Primitive;
using namespace Data::Primitive;

namespace {

using Log = std::shared_ptr<std::vector<int>>;

// Shared ownership lets a lazy step keep the log alive until it runs, which may be after the
// function that made the step has returned.
Log newLog() { return std::make_shared<std::vector<int>>(); }

// A raw action that records k when it runs and yields k * 10.
auto recordStep(Log log, int k) {
  // Captures the log pointer by value, since the action outlives this call. The generic parameter
  // accepts the state token of any thread.
  return [log, k](auto) {
    log->push_back(k);
    return k * 10;
  };
}

static_assert(PrimMonad<LazyST<int>> && PrimBase<LazyST<int>>);
static_assert(MonadPrim<int, LazyST<int>> && MonadPrimBase<int, LazyST<int>>);
// The state type has to match: a thread over int is no substitute for one over RealWorld.
static_assert(!MonadPrim<RealWorld, LazyST<int>>);

TEST(LazyST, StepsRunOnlyWhenDemandedAndThenAfterEveryEarlierStepOnce) {
  Log log = newLog();
  LazyST<int> t;
  auto r1 = primitive(t, recordStep(log, 1));
  auto r2 = primitive(t, recordStep(log, 2));
  auto r3 = primitive(t, recordStep(log, 3));
  auto r4 = primitive(t, recordStep(log, 4));
  EXPECT_TRUE(log->empty());
  // Demanding the third result runs steps 1 and 2 first, in order, and leaves step 4 waiting.
  EXPECT_EQ(r3.value(), 30);
  EXPECT_EQ(*log, (std::vector<int>{1, 2, 3}));
  // Earlier results are there already; nothing runs again.
  EXPECT_EQ(r1.value(), 10);
  EXPECT_EQ(r2.value(), 20);
  EXPECT_EQ(*log, (std::vector<int>{1, 2, 3}));
  // Demanding the state runs what is left.
  t.forceState();
  EXPECT_EQ(*log, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(r4.isEvaluated());
  EXPECT_EQ(r4.value(), 40);
}

TEST(LazyST, ContextCopiesNameTheSameThread) {
  Log log = newLog();
  LazyST<int> t;
  // The copy shares the pending steps of t. A step added through t therefore comes before the one
  // added through u, and demanding the latter runs both.
  LazyST<int> u = t;
  primitive_(t, [log](State<int>) { log->push_back(1); });
  auto r = primitive(u, recordStep(log, 2));
  EXPECT_TRUE(log->empty());
  r.value();
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
}

TEST(LazyST, RunningTheThreadDemandsOnlyWhatTheResultNeeds) {
  Log log = newLog();
  auto result = runLazyST([log](const auto& t) {
    // The result is dropped, but the step remains in the thread and still runs before step 2.
    primitive(t, recordStep(log, 1));
    auto r2 = primitive(t, recordStep(log, 2));
    primitive(t, recordStep(log, 3));
    return r2;
  });
  // runLazyST has returned, yet nothing has run. Step 3 comes after the result that is demanded,
  // so it never does.
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(result.value(), 20);
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));

  // The strict thread, by contrast, demands the final state of the action.
  Log all = newLog();
  int r = runST([all](auto st) {
    auto x = lazyToStrictST(st, [all](const auto& t) {
      primitive(t, recordStep(all, 1));
      auto r2 = primitive(t, recordStep(all, 2));
      primitive(t, recordStep(all, 3));
      return r2;
    });
    // Checked before x is looked at: all three steps, including the one after r2, ran within
    // lazyToStrictST.
    EXPECT_EQ(*all, (std::vector<int>{1, 2, 3}));
    return x.value();
  });
  EXPECT_EQ(r, 20);
}

TEST(LazyST, ArraysBuiltInALazyThread) {
  Log log = newLog();
  auto frozen = runLazyST([log](const auto& t) {
    using S = StateOf<decltype(t)>;
    // arr is itself a lazy result, so not even the allocation has happened when the writes are
    // queued.
    auto arr = strictToLazyST(t, [log] {
      log->push_back(1);
      return newPrimArray<Int>(ST<S>{}, 3);
    });
    // The step captures i by value, as the loop is over by the time it runs. Calling arr.value()
    // inside is no problem, because the allocating step comes earlier in the thread and is done by
    // then.
    for (Int i = 0; i < 3; ++i) primitive_(t, [arr, i](State<S>) { writePrimArray(arr.value(), i, i * i); });
    return primitive(t, [arr, log](State<S>) {
      log->push_back(2);
      return unsafeFreezePrimArray(arr.value());
    });
  });
  static_assert(std::is_same_v<decltype(frozen), Kern::Lazy<PrimArray<Int>>>);
  EXPECT_TRUE(log->empty());
  // Demanding the frozen array runs the allocation, the three writes and the freeze in turn: 0, 1
  // and 4 are the squares of 0, 1 and 2.
  EXPECT_EQ(frozen.value(), primArrayFromList<Int>(std::vector<Int>{0, 1, 4}));
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
}

TEST(LazyST, AFailingStepFailsEveryLaterDemandAndNoEarlierOne) {
  Log log = newLog();
  LazyST<int> t;
  auto r1 = primitive(t, recordStep(log, 1));
  // The explicit return type is needed because the body only throws and would otherwise be deduced
  // as void. Adding the step does not throw; running it does.
  auto bad = primitive(t, [](State<int>) -> int { throw Kern::ErrorCall("step failed"); });
  auto r3 = primitive(t, recordStep(log, 3));
  EXPECT_TRUE(log->empty());
  try {
    r3.value();
    FAIL() << "the failure of an earlier step must reach a later result";
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "step failed");
  }
  // Step 1 finished before the failure, so its result stays available.
  EXPECT_EQ(r1.value(), 10);
  EXPECT_THROW((void)bad.value(), Kern::ErrorCall);
  EXPECT_THROW((void)t.forceState(), Kern::ErrorCall);
  // Neither step 3 nor a second run of step 1 shows up, although the thread was demanded four
  // times: later demands meet the stored failure and do not retry.
  EXPECT_EQ(*log, (std::vector<int>{1}));
}

// A long thread is demanded, and dropped undemanded, without deep recursion.
TEST(LazyST, LongThreadsNeedNoDeepRecursion) {
  // Large enough that one nested call per step would be likely to exhaust the stack.
  constexpr int n = 200000;
  auto count = std::make_shared<long>(0);
  LazyST<int> t;
  Kern::Lazy<long> last = 0L;
  // Just the newest handle is kept, so the last demand has to find and run all 200000 steps
  // through it. The count it returns shows that none was skipped.
  for (int i = 0; i < n; ++i) last = primitive(t, [count](State<int>) { return ++*count; });
  EXPECT_EQ(*count, 0);
  EXPECT_EQ(last.value(), n);

  LazyST<int> u;
  for (int i = 0; i < n; ++i) primitive_(u, [count](State<int>) { ++*count; });
  // The count has not moved, so no step of u ran. They are released together when u goes out of
  // scope, which must not recurse from one step to the next either.
  EXPECT_EQ(*count, n);
}

TEST(LazyST, ConversionsIntoALazyThreadBecomeSteps) {
  Log log = newLog();
  LazyST<RealWorld> t;
  auto a = stToPrim(t, [log] { return log->push_back(1), 1; });
  auto b = ioToPrim(t, [log] { return log->push_back(2), 2; });
  auto c = primToPrim(IO{}, t, [log] { return log->push_back(3), 3; });
  auto d = unsafeIOToPrim(t, [log] { return log->push_back(4), 4; });
  auto e = unsafePrimToPrim(ST<int>{}, t, [log] { return log->push_back(5), 5; });
  EXPECT_TRUE(log->empty());
  // C++ leaves the order of these operands open, but the log comes out as 1 to 5 regardless:
  // whichever value is demanded first runs the steps before it.
  EXPECT_EQ(e.value() + a.value() + b.value() + c.value() + d.value(), 15);
  EXPECT_EQ(*log, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(LazyST, ConversionsOutOfALazyThreadRunTheWholeAction) {
  Log log = newLog();
  // Returns the result of step 1 although step 2 follows, so the log tells whether the whole
  // action ran or just what the result needed.
  auto action = [log](const LazyST<RealWorld>& t) {
    auto r = primitive(t, recordStep(log, 1));
    primitive(t, recordStep(log, 2));
    return r;
  };
  LazyST<RealWorld> m;
  EXPECT_EQ(primToIO(m, action).value(), 10);
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
  // The action runs afresh here, and both steps are logged a second time.
  EXPECT_EQ(unsafeInlinePrim(m, action).value(), 10);
  EXPECT_EQ(*log, (std::vector<int>{1, 2, 1, 2}));
  // Into a direct context the action runs at the call.
  log->clear();
  EXPECT_EQ(primToPrim(m, IO{}, action).value(), 10);
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
  // Into another lazy thread it is one step, run on demand.
  log->clear();
  LazyST<RealWorld> other;
  auto r = primToPrim(m, other, action);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(r.value(), 10);
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
}

TEST(LazyST, EvaluationStepsKeepTheirPlaceInTheThread) {
  Log log = newLog();
  LazyST<int> t;
  int computed = 0;
  // computed counts evaluations, so it tells whether the value was forced and whether that
  // happened more than once.
  auto value = Kern::Lazy<int>::defer([&computed] { return ++computed, 7; });
  touch(t, value);
  auto forced = evalPrim(t, value);
  // Wrapping a failing value throws nothing yet; the error belongs to the step.
  auto failing = evalPrim(t, Kern::Lazy<int>::failing(Kern::ErrorCall("bad value")));
  auto after = primitive(t, recordStep(log, 1));
  noDuplicate(t);
  EXPECT_EQ(computed, 0);
  EXPECT_EQ(forced.value(), 7);
  EXPECT_EQ(computed, 1);
  // The failure comes when its step runs, and so before any later step.
  EXPECT_THROW((void)after.value(), Kern::ErrorCall);
  // The failing step stands before the logging one, so that one is never reached.
  EXPECT_TRUE(log->empty());
}

TEST(LazyST, InterleavedActionsRunOnTheirOwnThreadOnlyWhenDemanded) {
  Log log = newLog();
  LazyST<int> t;
  auto first = primitive(t, recordStep(log, 1));
  // Never demanded, so 9 must not appear in the log, not even when the state of t is forced.
  auto never = unsafeInterleave(t, [log](const LazyST<int>& own) { return primitive(own, recordStep(log, 9)); });
  auto later = unsafeDupableInterleave(t, [log](const LazyST<int>& own) {
    primitive(own, recordStep(log, 5));
    return primitive(own, recordStep(log, 6));
  });
  auto kept =
      keepAlive(t, std::string("held"), [log](const LazyST<int>& own) { return primitive(own, recordStep(log, 7)); });
  t.forceState();
  // Forcing t runs step 1 and the keepAlive action, which belongs to t. The two interleaved
  // actions have their own threads and are left alone.
  EXPECT_EQ(*log, (std::vector<int>{1, 7}));
  EXPECT_EQ(later.value(), 60);
  EXPECT_EQ(later.value(), 60);
  // Demanding later ran step 5 before step 6 on its own thread, and the second demand added
  // nothing.
  EXPECT_EQ(*log, (std::vector<int>{1, 7, 5, 6}));
  EXPECT_EQ(kept.value(), 70);
  (void)first;
  (void)never;
}

}  // namespace
