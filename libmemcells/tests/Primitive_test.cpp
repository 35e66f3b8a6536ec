/*
 * Tests the contexts in which mutating code runs: IO, and state threads that are told apart by a
 * type tag. The same template is run in both, and compile-time checks cover which state belongs to
 * which context and which types would carry a state out. The conversion tests share one counter to
 * show that an action runs at the call and once. The evaluation tests then separate calls that
 * leave a deferred value alone from calls that force it.
 */
#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Control::Monad::Primitive;
using namespace Data::Primitive;

namespace {

// One piece of mutating code, written once against the context.
template <PrimMonad M>
Int sumOfSquares(const M& m, Int n) {
  auto a = newPrimArray<Int>(m, n);
  for (Int i = 0; i < n; ++i) writePrimArray(a, i, i * i);
  Int s = 0;
  for (Int i = 0; i < n; ++i) s += readPrimArray(a, i);
  return s;
}

TEST(Contexts, TheSameCodeRunsInAStateThreadAndInIO) {
  // The squares of 0 to 3 add up to 0 + 1 + 4 + 9 = 14 in either context.
  EXPECT_EQ(sumOfSquares(IO{}, 4), 14);
  EXPECT_EQ(runST([](auto st) { return sumOfSquares(st, 4); }), 14);
  static_assert(std::is_same_v<StateOf<IO>, RealWorld>);
  static_assert(MonadPrim<RealWorld, IO>);
  static_assert(!MonadPrim<RealWorld, ST<int>>);
  static_assert(MonadPrimBase<int, ST<int>>);
}

// Each state thread has its own tag, so its arrays have types of their own,
// and a result that would carry one out is refused.
TEST(Contexts, StateThreadsAreSeparatedByType) {
  // f appears only inside decltype, so it is never run. T1 and T2 are declared on the spot as tags
  // and need no definition.
  auto f = [](auto st) { return newPrimArray<Int>(st, 1); };
  using A1 = decltype(f(ST<struct T1>{}));
  using A2 = decltype(f(ST<struct T2>{}));
  static_assert(!std::is_same_v<A1, A2>);
  // The check has to look inside pairs and vectors, or a mutable array could leave its thread
  // wrapped in another type.
  static_assert(MentionsState<std::pair<int, MutablePrimArray<struct T1, int>>, struct T1>::value);
  static_assert(MentionsState<std::vector<MutableByteArray<struct T1>>, struct T1>::value);
  static_assert(!MentionsState<PrimArray<int>, struct T1>::value);
  // The immutable result of a state thread leaves it.
  PrimArray<Int> r = runST([](auto st) {
    auto a = newPrimArray<Int>(st, 2);
    setPrimArray(a, 0, 2, 5);
    return unsafeFreezePrimArray(a);
  });
  EXPECT_EQ(indexPrimArray(r, 1), 5);
}

TEST(Conversions, EveryConversionRunsItsActionOnceAtTheCall) {
  int runs = 0;
  // The action returns the new count, so each expected number checks one conversion. If one ran
  // the action twice or put it off, its own line or the next one would fail.
  auto act = [&] { return ++runs; };
  EXPECT_EQ(primToPrim(IO{}, IO{}, act), 1);
  EXPECT_EQ(liftPrim(ST<int>{}, ST<int>{}, act), 2);
  EXPECT_EQ(primToIO(IO{}, act), 3);
  EXPECT_EQ(primToST(ST<int>{}, act), 4);
  EXPECT_EQ(ioToPrim(IO{}, act), 5);
  EXPECT_EQ(stToPrim(ST<int>{}, act), 6);
  EXPECT_EQ(unsafePrimToPrim(ST<int>{}, IO{}, act), 7);
  EXPECT_EQ(unsafePrimToST(IO{}, act), 8);
  EXPECT_EQ(unsafePrimToIO(ST<int>{}, act), 9);
  EXPECT_EQ(unsafeSTToPrim(IO{}, act), 10);
  EXPECT_EQ(unsafeIOToPrim(ST<int>{}, act), 11);
  EXPECT_EQ(unsafeInlineIO(act), 12);
  EXPECT_EQ(unsafeInlineST(act), 13);
  EXPECT_EQ(unsafeInlinePrim(IO{}, act), 14);
  EXPECT_EQ(keepAlive(IO{}, std::string("held"), act), 15);
  EXPECT_EQ(primitive(IO{}, [&](State<RealWorld>) { return ++runs; }), 16);
  // This form yields no value, so the counter itself is checked instead.
  primitive_(ST<int>{}, [&](State<int>) { ++runs; });
  EXPECT_EQ(runs, 17);
  EXPECT_EQ(primitive(IO{}, internal(IO{}, act)), 18);
}

TEST(Conversions, ExceptionsPassThroughUnchanged) {
  auto bad = []() -> int { throw Kern::ErrorCall("boom"); };
  EXPECT_THROW((void)primToPrim(IO{}, IO{}, bad), Kern::ErrorCall);
  EXPECT_THROW((void)keepAlive(IO{}, 1, bad), Kern::ErrorCall);
}

TEST(Evaluation, TouchLeavesValuesUnevaluatedAndEvalPrimForces) {
  int computed = 0;
  auto lazy = Kern::Lazy<int>::defer([&] { return ++computed, 7; });
  touch(IO{}, lazy);
  EXPECT_EQ(computed, 0);
  // The result is still a lazy value, but already computed: the count is 1 before force is called
  // on it.
  auto same = evalPrim(IO{}, lazy);
  EXPECT_EQ(computed, 1);
  EXPECT_EQ(same.force(), 7);
  EXPECT_EQ(evalPrim(IO{}, 3), 3);
  auto failing = Kern::Lazy<int>::defer([]() -> int { throw Kern::ErrorCall("bad value"); });
  EXPECT_THROW((void)evalPrim(IO{}, failing), Kern::ErrorCall);
}

TEST(Evaluation, InterleavedActionsRunOnlyWhenDemandedAndOnce) {
  int runs = 0;
  auto never = unsafeInterleave(IO{}, [&] { return ++runs; });
  auto deferred = unsafeDupableInterleave(IO{}, [&] { return ++runs * 10; });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(deferred.force(), 10);
  // A second run of the action would have returned 20, so the repeated 10 shows that the first
  // result is kept.
  EXPECT_EQ(deferred.force(), 10);
  EXPECT_EQ(runs, 1);
  // Creating the deferred action does not throw; the exception appears when the value is forced.
  auto failing = unsafeInterleave(IO{}, []() -> int { throw Kern::ErrorCall("later"); });
  EXPECT_THROW((void)failing.force(), Kern::ErrorCall);
  (void)never;
}

}  // namespace
