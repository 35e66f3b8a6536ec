// The non-empty folds, swapping and reassociating of the wrappers, Biap's
// alternative interfaces, and the zero and plus arrows of Product and Tannen.
#include <Data/Bifunctor/Biap.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/ProductArrow.hpp>
#include <Data/Bifunctor/Sum.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/TannenArrow.hpp>
#include <Data/Bifunctor/Wrapped.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Arg.hpp>
#include <Kern/NonEmpty.hpp>

#include "KernTest.hpp"

// An arrow with a zero and a plus: functions to all their results.
struct ListArrow {
  // An arrow from B to C is a plain function to a vector, so having no result and having several
  // are both ordinary values. The zero and the plus below rest on that.
  template <class B, class C>
  using apply = std::function<std::vector<C>(B)>;
};
template <>
struct Kern::ArrowZero<ListArrow> {
  // B and C appear in no parameter, so callers have to name them, as in zeroArrow<int, int>().
  template <class B, class C>
  static std::function<std::vector<C>(B)> zeroArrow() {
    // The argument is ignored and the answer is empty for whatever comes in. That makes it neutral
    // for plusArrow, which would append nothing to the other arrow's results.
    return [](B) { return std::vector<C>{}; };
  }
};
template <>
struct Kern::ArrowPlus<ListArrow> {
  template <class B, class C>
  static std::function<std::vector<C>(B)> plusArrow(std::function<std::vector<C>(B)> f, std::function<std::vector<C>(B)> g) {
    // f and g are captured by value because the returned arrow outlives the parameters of
    // plusArrow.
    return [f, g](B b) {
      // Both functions get the same input, and f's results come before g's. With f giving {2} and
      // g giving {20}, the answer is {2, 20}; nothing is sorted or dropped as a duplicate.
      auto r = f(b);
      for (auto& c : g(b)) r.push_back(c);
      return r;
    };
  }
};
// A bifunctor whose values at A are vectors, for Biap's alternative.
struct VecOfSecond {
  // A is accepted to fit the two-argument shape but leaves no trace in the type, so the held value
  // is just a vector of B.
  template <class A, class B>
  using apply = std::vector<B>;
};

namespace {

namespace DB = Data::Bifunctor;
using V = std::vector<int>;
using NE = Kern::NonEmpty<int>;
using P2 = std::pair<int, int>;
using E = Kern::Either<int, int>;

// one keeps a number as it is and tagged adds 100, so an expected vector shows both the order of
// the visit and which side each element came from: {1, 102} is 1 from the first side, then 2 from
// the second.
const auto one = [](int x) { return V{x}; };
const auto tagged = [](int x) { return V{100 + x}; };

TEST(WrapperFoldable1, EachWrapperFoldsItsElementsInItsOrder) {
  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::NonEmptyF, Kern::IdentityF, int, int>;
  // The first side contributes its 1 and 2 through one, then the Identity's 3 goes through tagged
  // and becomes 103.
  EXPECT_EQ(Kern::bifoldMap1(one, tagged, Bf{{NE{1, {2}}, Kern::Identity<int>{3}}}), (V{1, 2, 103}));
  using Cl = DB::Clown::Clown<Kern::NonEmptyF, int, int>;
  // This stands in for the function of a side that holds no elements. Calling it even once would
  // throw and fail the test, and its V return type lets it fit beside one and tagged.
  const auto never = [](int) -> V { throw std::logic_error("not to be called"); };
  EXPECT_EQ(Kern::bifoldMap1(one, never, Cl{NE{1, {2}}}), (V{1, 2}));
  using Jk = DB::Joker::Joker<Kern::NonEmptyF, int, int>;
  EXPECT_EQ(Kern::bifoldMap1(never, tagged, Jk{NE{1, {2}}}), (V{101, 102}));
  using Fl = DB::Flip::Flip<Kern::Pair2F, int, int>;
  // Flip's first side is P's second.
  EXPECT_EQ(Kern::bifoldMap1(one, tagged, Fl{{1, 2}}), (V{101, 2}));
  // bifold1 takes no mapping functions, so the elements must already be things that can be joined,
  // here vectors. They are joined in the stored order of the pair, not in Flip's order of sides.
  EXPECT_EQ(Kern::bifold1(DB::Flip::Flip<Kern::Pair2F, V, V>{{V{1}, V{2}}}), (V{1, 2}));
  using Wr = DB::Wrapped::WrappedBifunctor<Kern::Either2F, int, int>;
  // A right holds one element, on the second side, so only tagged runs and 5 becomes 105.
  EXPECT_EQ(Kern::bifoldMap1(one, tagged, Wr{E::right(5)}), (V{105}));
  // The pair gives 1 and 102. The left 3 then comes from a first side again, so it stays untagged
  // at the end.
  const auto pr = DB::Product::Pair(P2(1, 2), E::left(3));
  EXPECT_EQ(Kern::bifoldMap1(one, tagged, pr), (V{1, 102, 3}));
  using Tn = DB::Tannen::Tannen<Kern::NonEmptyF, Kern::Pair2F, int, int>;
  // Each held pair is folded whole before the next one starts, which gives 1, 102, 3, 104 and not
  // both first sides followed by both second sides.
  EXPECT_EQ(Kern::bifoldMap1(one, tagged, Tn{Kern::NonEmpty<P2>{P2(1, 2), {P2(3, 4)}}}), (V{1, 102, 3, 104}));
}

TEST(WrapperFoldable1, JokerAndJoinHaveTheStandardSlots) {
  using Jk = DB::Joker::Joker<Kern::NonEmptyF, char, int>;
  // The elements are deliberately not in numeric order: head 3 and last 2 can then only come from
  // position, not from size.
  const Jk jk{NE{3, {1, 2}}};
  EXPECT_EQ(Kern::foldMap1(one, jk), (V{3, 1, 2}));
  EXPECT_EQ(Kern::head1(jk), 3);
  EXPECT_EQ(Kern::last1(jk), 2);
  EXPECT_EQ(Kern::toNonEmpty(jk), (NE{3, {1, 2}}));
  // The right fold starts from the last element: 2, then 1 - 2 = -1, then 3 - (-1) = 4. The left
  // fold on the same values gives 3 - 1 - 2 = 0, so the two directions cannot be confused.
  EXPECT_EQ(Kern::foldrMap1([](int x) { return x; }, [](int x, int acc) { return x - acc; }, jk), 3 - (1 - 2));
  EXPECT_EQ(Kern::foldlMap1([](int x) { return x; }, [](int acc, int y) { return acc - y; }, jk), 3 - 1 - 2);
  using Jn = DB::Join::Join<Kern::Pair2F, int>;
  EXPECT_EQ(Kern::foldMap1(one, Jn{{1, 2}}), (V{1, 2}));
  EXPECT_EQ(Kern::head1(Jn{{1, 2}}), 1);
  EXPECT_EQ(Kern::last1(Jn{{1, 2}}), 2);
  EXPECT_EQ(Kern::fold1(DB::Join::Join<Kern::Pair2F, V>{{V{1}, V{2}}}), (V{1, 2}));
  // maximum keeps the later and minimum the earlier of equal elements.
  using A = Kern::Arg<int, char>;
  // Both keys are 1, so the char is what reveals which of the two was returned.
  const DB::Join::Join<Kern::Pair2F, A> ties{{A{1, 'x'}, A{1, 'y'}}};
  EXPECT_EQ(Kern::maximum1(ties).value, 'y');
  EXPECT_EQ(Kern::minimum1(ties).value, 'x');
}

TEST(WrapperSwap, SwapsInsideEachWrapper) {
  // swap (Pair (1,'a') (Left 2)) = Pair ('a',1) (Right 2)
  const auto pr = DB::Product::Pair(std::pair<int, Kern::Char>(1, U'a'), Kern::Either<int, Kern::Char>::left(2));
  const auto swapped = Kern::swap(pr);
  EXPECT_EQ(*swapped.first, (std::pair<Kern::Char, int>(U'a', 1)));
  EXPECT_EQ(*swapped.second, (Kern::Either<Kern::Char, int>::right(2)));
  EXPECT_EQ(KernTest::shown(swapped), "Pair ('a',1) (Right 2)");
  // Swapping a Product defers each component's swap.
  const auto lazy = DB::Product::Pair(Kern::Lazy<P2>::failing(std::runtime_error("forced")), P2(1, 2));
  // The failing first component does not stop the swap. The second can be read as (2, 1), and the
  // error appears only when the first is dereferenced.
  const auto s2 = Kern::swap(lazy);
  EXPECT_EQ(*s2.second, P2(2, 1));
  EXPECT_THROW((void)*s2.first, std::runtime_error);

  using Fl = DB::Flip::Flip<Kern::Pair2F, int, Kern::Char>;
  // Flip over int and Char stores its pair as (Char, int). The swap exchanges the type arguments
  // and the stored halves together.
  EXPECT_EQ(Kern::swap(Fl{{U'x', 1}}), (DB::Flip::Flip<Kern::Pair2F, Kern::Char, int>{{1, U'x'}}));
  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::VectorF, int, Kern::Char>;
  // Both functors are VectorF here, so the swapped type differs from the original only in its last
  // two arguments.
  EXPECT_EQ(Kern::swap(Bf{{V{1}, {U'a'}}}),
            (DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::VectorF, Kern::Char, int>{{{U'a'}, V{1}}}));
  using Sm = DB::Sum::Sum<Kern::Pair2F, Kern::Either2F, int, int>;
  // A Sum keeps its alternative when swapped: L2 stays L2 and R2 stays R2, and only the value
  // inside is turned round, as left 3 becomes right 3 below.
  EXPECT_EQ(Kern::swap(Sm(DB::Sum::L2<Kern::Either2F>(P2(1, 2)))), Sm(DB::Sum::L2<Kern::Either2F>(P2(2, 1))));
  EXPECT_EQ(Kern::swap(Sm(DB::Sum::R2<Kern::Pair2F>(E::left(3)))), Sm(DB::Sum::R2<Kern::Pair2F>(E::right(3))));
  using Tn = DB::Tannen::Tannen<Kern::VectorF, Kern::Pair2F, int, int>;
  // Each pair is swapped in place, and the order of the vector is untouched.
  EXPECT_EQ(Kern::swap(Tn{{P2(1, 2), P2(3, 4)}}), (Tn{{P2(2, 1), P2(4, 3)}}));
}

// assoc of the Flip holding (z, w), w a Flip holding (y, x), holds (v, x)
// with v a Flip holding (z, y); unassoc turns it back.
TEST(WrapperSwap, FlipReassociatesThroughPsOwnReassociation) {
  using Inner = DB::Flip::Flip<Kern::Pair2F, char, int>;               // holds (y, x): (int, char)
  using Outer = DB::Flip::Flip<Kern::Pair2F, Inner, std::string>;      // holds (z, w)
  // The three values have different types, so each can be followed through the regrouping: "z"
  // stands alone at first, while 7 and 'x' share the inner Flip.
  const Outer o{{std::string("z"), Inner{{7, 'x'}}}};
  const auto a = Kern::assoc(o);
  // Now 'x' stands alone and "z" has moved in beside 7.
  EXPECT_EQ(a.runFlip.second, 'x');
  EXPECT_EQ(a.runFlip.first.runFlip, (std::pair<std::string, int>("z", 7)));
  EXPECT_EQ(Kern::unassoc(a), o);
}

TEST(WrapperAlternative, BiapForwardsTheHeldChoice) {
  using B = DB::Biap::Biap<VecOfSecond, int, int>;
  using F = DB::Biap::BiapF1<VecOfSecond, int>;
  EXPECT_EQ((Kern::Alternative<F>::empty<int>()), B{V{}});
  // The inner parentheses around V{1, 2} are needed because the preprocessor does not treat braces
  // as grouping, and the comma would otherwise split the macro's arguments.
  EXPECT_EQ(Kern::orElse(B{V{1}}, B{V{2}}), B{(V{1, 2})});
  EXPECT_EQ((Kern::mzero<F, int>()), B{V{}});
  EXPECT_EQ(Kern::mplus(B{V{1}}, B{V{3}}), B{(V{1, 3})});
  // The message is dropped, since a vector has no place for it; failing is the same as empty.
  EXPECT_EQ((Kern::fail<F, int>(U"no")), B{V{}});
  // With nothing to repeat, only the choice of zero repetitions is left, so the answer is one
  // empty list and not an empty vector of lists.
  EXPECT_EQ(Kern::many(B{V{}}).getBiap, std::vector<V>{V{}});
  // A non-empty vector can always be repeated once more, so the list of repetitions has no end.
  // The expected outcome is an exception in place of endless work.
  EXPECT_THROW((void)Kern::some(B{V{1}}), Kern::NonTermination);
}

TEST(WrapperArrows, ZeroAndPlusOnEachSide) {
  using L = ListArrow::apply<int, int>;
  using PF = DB::Product::ProductF<ListArrow, ListArrow>;
  const auto z = Kern::ArrowZero<PF>::zeroArrow<int, int>();
  EXPECT_TRUE((*z.first)(1).empty());
  EXPECT_TRUE((*z.second)(1).empty());
  using PA = DB::Product::Product<ListArrow, ListArrow, int, int>;
  // Each lambda is turned into L first, because the component is a Lazy of that exact
  // std::function type.
  const PA u{Kern::Lazy<L>(L([](int b) { return V{b}; })), Kern::Lazy<L>(L([](int b) { return V{-b}; }))};
  const PA v{Kern::Lazy<L>(L([](int b) { return V{b * 10}; })), Kern::Lazy<L>(L([](int b) { return V{b, b}; }))};
  const auto w = Kern::ArrowPlus<PF>::plusArrow(u, v);
  // First is added to first and second to second. At 2 the first sides give {2} then {20}, and the
  // second sides give {-2} then {2, 2}.
  EXPECT_EQ((*w.first)(2), (V{2, 20}));
  EXPECT_EQ((*w.second)(2), (V{-2, 2, 2}));

  using TF = DB::Tannen::TannenF<Kern::MaybeF, ListArrow>;
  using T = DB::Tannen::Tannen<Kern::MaybeF, ListArrow, int, int>;
  // The dereference opens the Maybe, which must hold a value here, and the arrow found inside then
  // returns no results for 3.
  EXPECT_TRUE((*Kern::ArrowZero<TF>::zeroArrow<int, int>().runTannen)(3).empty());
  const T tu{std::optional<L>(L([](int b) { return V{b}; }))}, tv{std::optional<L>(L([](int b) { return V{b + 1}; }))};
  EXPECT_EQ((*Kern::ArrowPlus<TF>::plusArrow(tu, tv).runTannen)(1), (V{1, 2}));
  // Both Maybes must hold an arrow. One empty operand empties the whole result; the plus does not
  // fall back on tu.
  EXPECT_FALSE(Kern::ArrowPlus<TF>::plusArrow(tu, T{std::nullopt}).runTannen);
}

}  // namespace
