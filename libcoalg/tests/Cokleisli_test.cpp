/*
 * Checks the arrow, functor, applicative, monad and loop behaviour of Cokleisli by running arrows
 * on small contexts and comparing results that can be worked by hand. Most arrows work over
 * Identity, where the context is one wrapped value; strict and lazy non-empty lists come in where
 * an arrow must see more than its focus. Call counters and throwing bodies show what must not run.
 * The loop tests at the end tie results back into their own input, which works only while the
 * feedback is lazy, and also check that such a knot frees what it holds.
 */
#include <Control/Comonad/Cokleisli.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>
#include <utility>

#include "KernTest.hpp"

namespace {

using namespace Control::Comonad;
using Kern::Either;
using Kern::Identity;
using Kern::IdentityF;
using Cat = Kern::Category<CokleisliF<IdentityF>>;
using Arr = Kern::Arrow<CokleisliF<IdentityF>>;
using Choice = Kern::ArrowChoice<CokleisliF<IdentityF>>;
using K = Cokleisli<IdentityF, int, int>;

// These two do not commute, so a composed result tells which ran first: from 5, doubling then
// adding gives 11, adding then doubling gives 12.
const K plusOne{[](const Identity<int>& w) { return w.value + 1; }};
const K twice{[](const Identity<int>& w) { return w.value * 2; }};

TEST(Cokleisli, CategoryRunsEachArrowAtEveryPosition) {
  EXPECT_EQ(runCokleisli(Cat::id<int>())(Identity<int>{5}), 5);
  // compose runs its second argument first: twice turns 5 into 10, then plusOne gives 11.
  EXPECT_EQ(Cat::compose(plusOne, twice)(Identity<int>{5}), 11);
  // Over a non-empty list k1 sees the list of k2's results over the suffixes.
  using NK = Cokleisli<Kern::NonEmptyF, int, int>;
  const NK size{[](const Kern::NonEmpty<int>& w) { return static_cast<int>(w.size()); }};
  const NK sum{[](const Kern::NonEmpty<int>& w) {
    int s = 0;
    for (int x : w) s += x;
    return s;
  }};
  // size at the suffixes of three elements gives 3, 2 and 1, and sum adds those. Summing the
  // elements themselves would give 21, so the result shows that sum reads size's results and not
  // the original list.
  EXPECT_EQ(Kern::Category<CokleisliF<Kern::NonEmptyF>>::compose(sum, size)(Kern::NonEmpty<int>{7, {7, 7}}), 3 + 2 + 1);
}

TEST(Cokleisli, ArrowsSplitApplyAndChoose) {
  // arr reads only the focus: an unforced rest stays unforced.
  using LK = Kern::LazyNonEmpty<int>;
  const auto h = Kern::Arrow<CokleisliF<Kern::LazyNonEmptyF>>::arr<int>([](int x) { return x * 3; });
  // Forcing the rest throws, so getting 6 from the focus 2 proves that neither building h nor
  // running it touches the tail.
  EXPECT_EQ(h(LK{Kern::Lazy<int>(2),
                 Kern::LazyList<int>::defer([]() -> Kern::LazyList<int> { throw std::runtime_error("rest"); })}),
            6);
  const auto both = Arr::split(Cat::id<int>(), Cat::id<int>());
  EXPECT_EQ(both(Identity<std::pair<int, int>>{{2, 3}}), (std::pair<int, int>(2, 3)));
  // first changes only the left half and carries the 3 along; second below does the mirror image
  // and carries the 2.
  EXPECT_EQ((Arr::first<int>(plusOne)(Identity<std::pair<int, int>>{{2, 3}})), (std::pair<int, int>(3, 3)));
  EXPECT_EQ((Arr::second<int>(plusOne)(Identity<std::pair<int, int>>{{2, 3}})), (std::pair<int, int>(2, 4)));
  // Both arrows get the same input 5, giving 6 on the left and 10 on the right.
  EXPECT_EQ((Arr::fanout<int, int, int>(plusOne, twice)(Identity<int>{5})), (std::pair<int, int>(6, 10)));
  const auto app = Kern::ArrowApply<CokleisliF<IdentityF>>::app<int, int>();
  // The arrow comes from the focus itself: app takes twice out of the pair and runs it on the 7
  // beside it.
  EXPECT_EQ(app(Identity<std::pair<K, int>>{{twice, 7}}), 14);
  int calls = 0;
  const K counted{[&calls](const Identity<int>& w) {
    ++calls;
    return w.value * 10;
  }};
  using E = Either<int, int>;
  const auto l = Choice::left<int>(counted);
  // A right value bypasses the arrow given to left, which the count of 0 confirms; the left value
  // below runs it exactly once and stays on the left.
  EXPECT_EQ(l(Identity<E>{E::right(4)}), E::right(4));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(l(Identity<E>{E::left(4)}), E::left(40));
  EXPECT_EQ(calls, 1);
  const auto r = Choice::right<int>(plusOne);
  EXPECT_EQ(r(Identity<E>{E::right(4)}), E::right(5));
  const auto fan = Choice::fanin<int, int, int>(plusOne, twice);
  // fanin drops the side: left 1 goes through plusOne to 2, right 2 through twice to 4. choose
  // below uses the same routing but keeps the side in its result.
  EXPECT_EQ(fan(Identity<E>{E::left(1)}), 2);
  EXPECT_EQ(fan(Identity<E>{E::right(2)}), 4);
  const auto sum = Choice::choose<int, int, int, int>(plusOne, twice);
  EXPECT_EQ(sum(Identity<E>{E::right(3)}), E::right(6));
}

TEST(Cokleisli, FunctorInTheResultComposes) {
  // The function is applied to what the arrow returns, so 41 becomes 42 first and text after that,
  // and the result type changes from int to string.
  const auto shown = Kern::fmap([](int x) { return std::to_string(x); }, plusOne);
  EXPECT_EQ(shown(Identity<int>{41}), "42");
  // x <$ k gives x and runs nothing.
  const K bottom{[](const Identity<int>&) -> int { throw std::runtime_error("k"); }};
  EXPECT_EQ(Kern::mapConst(7, bottom)(Identity<int>{0}), 7);
}

TEST(Cokleisli, ApplicativeAndMonadShareTheContext) {
  using R = CokleisliResultF<IdentityF, int>;
  EXPECT_EQ(Kern::Applicative<R>::pure(9)(Identity<int>{0}), 9);
  const auto both = Kern::liftA2([](int a, int b) { return a * 100 + b; }, plusOne, twice);
  // Both arrows read the same 3: plusOne gives 4, twice gives 6, and 4 * 100 + 6 is 406.
  EXPECT_EQ(both(Identity<int>{3}), 406);
  int calls = 0;
  const K counted{[&calls](const Identity<int>& w) {
    ++calls;
    return w.value;
  }};
  const auto bound = Kern::bind(counted, [](int x) {
    return Cokleisli<IdentityF, int, int>{[x](const Identity<int>& w) { return x + w.value * 10; }};
  });
  // counted yields x = 2, and the arrow chosen from it reads the original context again: 2 + 2 *
  // 10. The count of 1 shows that the first arrow is not rerun for the second.
  EXPECT_EQ(bound(Identity<int>{2}), 22);
  EXPECT_EQ(calls, 1);
}

TEST(Cokleisli, LoopFeedsTheSecondResultBack) {
  using Ones = Kern::LazyList<int>;
  using LoopI = Kern::ArrowLoop<CokleisliF<IdentityF>>;
  // k(v) = (the input, 1 before the feedback): the input comes back, and the
  // feedback is the endless list of ones.
  const Cokleisli<IdentityF, std::pair<int, Ones>, std::pair<int, Ones>> prepend{
      [](const Identity<std::pair<int, Ones>>& v) { return std::pair(v.value.first, Ones::cons(1, v.value.second)); }};
  EXPECT_EQ((LoopI::loop<int, int, Ones>(prepend)(Identity<int>{42})), 42);
  const Cokleisli<IdentityF, std::pair<int, Ones>, std::pair<Ones, Ones>> feedback{
      [](const Identity<std::pair<int, Ones>>& v) { return std::pair(v.value.second, Ones::cons(1, v.value.second)); }};
  // The result is the feedback list itself, whose tail is that same list. It ends only because
  // take forces five cells and prepending a 1 forces none.
  EXPECT_EQ(Kern::take(5, (LoopI::loop<int, Ones, Ones>(feedback)(Identity<int>{0}))), (std::vector<int>(5, 1)));
  // A k that demands its feedback before making it never ends: <<loop>>.
  using L = Kern::Lazy<int>;
  // Reading the feedback comes before the pair that would supply it exists, so the L(1) is never
  // reached. The loop must report this as an exception rather than hang or recurse without end.
  const Cokleisli<IdentityF, std::pair<int, L>, std::pair<int, L>> strict{
      [](const Identity<std::pair<int, L>>& v) { return std::pair(v.value.second.value(), L(1)); }};
  EXPECT_THROW((LoopI::loop<int, int, L>(strict)(Identity<int>{0})), Kern::NonTermination);
  // Plain functions: the same knot.
  const auto f = Kern::ArrowLoop<Kern::FunctionArrow>::loop<int, L, L>(
      [](std::pair<int, L> p) { return std::pair(p.second, L(p.first * 3)); });
  // The unread lazy value is returned first and filled from the second half, 7 * 3. It must stay
  // readable after loop has returned.
  EXPECT_EQ(f(7).value(), 21);
}

TEST(Cokleisli, LoopKeepsNoCycle) {
  // What k holds is let go with the arrow and its results, also after the
  // feedback has been read past the end of the call.
  using Ones = Kern::LazyList<int>;
  // k's lambda captures this pointer by value, so its use count shows whether a copy of that
  // lambda is still alive.
  const auto token = std::make_shared<int>(0);
  {
    const Cokleisli<IdentityF, std::pair<int, Ones>, std::pair<Ones, Ones>> k{
        [token](const Identity<std::pair<int, Ones>>& v) { return std::pair(v.value.second, Ones::cons(1, v.value.second)); }};
    const auto ones = Kern::ArrowLoop<CokleisliF<IdentityF>>::loop<int, Ones, Ones>(k)(Identity<int>{0});
    // Reading 100 elements forces the knot well after the loop call ended, the point at which a
    // stored reference from the list back to itself could form.
    EXPECT_EQ(Kern::take(100, ones).size(), 100u);
  }
  // Only the local token may be left once k and ones are gone; a cycle through the feedback would
  // keep a captured copy and hold the count above 1.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Cokleisli, LoopOverAListReadsEachSuffixsFeedback) {
  // Each position's feedback is k's second result at that suffix: here its
  // focus. k reads the feedback of the next suffix.
  using L = Kern::Lazy<int>;
  using NK = Cokleisli<Kern::NonEmptyF, std::pair<int, L>, std::pair<int, L>>;
  // The size check must come first, since a one-element list has no tail[0]; there k answers 0
  // without reading any feedback.
  const NK k{[](const Kern::NonEmpty<std::pair<int, L>>& v) {
    return std::pair(v.size() > 1 ? v.tail[0].second.value() : 0, L(v.head.first));
  }};
  const auto looped = Kern::ArrowLoop<CokleisliF<Kern::NonEmptyF>>::loop<int, int, L>(k);
  // The next suffix is {2, 3}, whose feedback is its focus, so the result is 2. With the single
  // element 5 there is no next suffix, and 0 comes back.
  EXPECT_EQ(looped(Kern::NonEmpty<int>{1, {2, 3}}), 2);
  EXPECT_EQ(looped(Kern::NonEmpty<int>{5, {}}), 0);
}

}  // namespace
