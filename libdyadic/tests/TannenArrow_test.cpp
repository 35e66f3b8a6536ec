// Tannen of an applicative and an arrow, over optional values and plain
// functions, and over a logging pair to show the order of effects.
#include <Data/Bifunctor/TannenArrow.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

namespace TN = Data::Bifunctor::Tannen;
using Fn = Kern::FunctionArrow;
using IntFn = std::function<int(int)>;
using MT = TN::TannenF<Kern::MaybeF, Fn>;
// Fixes the optional functor and the plain function arrow, leaving just the input and output types
// to vary.
template <class B, class C>
using MArr = TN::Tannen<Kern::MaybeF, Fn, B, C>;
using E = Kern::Either<int, int>;

// The parameter is an IntFn so that lambdas convert to the one function type the wrapper stores.
MArr<int, int> just(IntFn f) { return {std::optional<IntFn>(std::move(f))}; }
const MArr<int, int> none{std::nullopt};
const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };

TEST(TannenArrow, ComposesInsideTheApplicative) {
  // The right operand runs first: 5 doubles to 10, and inc makes it 11. The other order would give
  // 12.
  const auto r = Kern::Category<MT>::compose<int, int, int>(just(inc), just(twice));
  ASSERT_TRUE(r.runTannen);
  EXPECT_EQ((*r.runTannen)(5), 11);
  // An absent arrow on either side leaves none.
  EXPECT_FALSE((Kern::Category<MT>::compose<int, int, int>(none, just(twice)).runTannen));
  EXPECT_FALSE((Kern::Category<MT>::compose<int, int, int>(just(inc), none).runTannen));
  // id and arr wrap their function in a present optional, so they can be dereferenced without a
  // check.
  EXPECT_EQ((*Kern::Category<MT>::id<int>().runTannen)(7), 7);
  EXPECT_EQ((*Kern::Arrow<MT>::arr<int>(inc).runTannen)(1), 2);
}

// Each combinator lifts the matching one of the inner arrow into the optional, so the results are
// unwrapped and called as plain functions.
TEST(TannenArrow, SplitsChoosesAndLoopsPsArrows) {
  using A = Kern::Arrow<MT>;
  EXPECT_EQ((*A::first<char>(just(inc)).runTannen)(std::pair(1, 'a')), std::pair(2, 'a'));
  EXPECT_EQ((*A::second<char>(just(inc)).runTannen)(std::pair('a', 1)), std::pair('a', 2));
  EXPECT_EQ((*A::split(just(inc), just(twice)).runTannen)(std::pair(1, 5)), std::pair(2, 10));
  EXPECT_EQ((*A::fanout(just(inc), just(twice)).runTannen)(3), std::pair(4, 6));
  using C = Kern::ArrowChoice<MT>;
  EXPECT_EQ((*C::left<int>(just(inc)).runTannen)(E::left(1)), E::left(2));
  // left acts on left values; a right value passes through unchanged.
  EXPECT_EQ((*C::left<int>(just(inc)).runTannen)(E::right(1)), E::right(1));
  EXPECT_EQ((*C::right<int>(just(inc)).runTannen)(E::right(1)), E::right(2));
  // choose sends a right value to its second operand, so 4 is doubled, and the result keeps its
  // side. fanin in the next check merges both sides into a bare int.
  EXPECT_EQ((*C::choose(just(inc), just(twice)).runTannen)(E::right(4)), E::right(8));
  EXPECT_EQ((*C::fanin(just(inc), just(twice)).runTannen)(E::left(4)), 5);
  using L = Kern::Lazy<int>;
  const auto step = TN::Tannen<Kern::MaybeF, Fn, std::pair<int, L>, std::pair<int, L>>{
      std::optional(std::function<std::pair<int, L>(std::pair<int, L>)>([](std::pair<int, L> p) {
        // The second component is fed back as the next input's lazy part. This step never reads
        // the one it receives, so the loop can finish: 4 gives 4 + 1.
        return std::pair<int, L>(p.first + 1, L(p.first * 10));
      }))};
  EXPECT_EQ((*Kern::ArrowLoop<MT>::loop<int, int, L>(step).runTannen)(4), 5);
}

// Over a pair with a log in front: compose's left operand's effect first.
TEST(TannenArrow, TheLeftOperandsEffectsComeFirst) {
  using LT = TN::TannenF<Kern::PairF<std::string>, Fn>;
  using W = TN::Tannen<Kern::PairF<std::string>, Fn, int, int>;
  // The strings act as the effects and are joined by concatenation, so their order can be read
  // from the result.
  const W u{{"u", IntFn(inc)}}, v{{"v", IntFn(twice)}};
  const auto r = Kern::Category<LT>::compose<int, int, int>(u, v);
  EXPECT_EQ(r.runTannen.first, "uv");
  // The logs join left to right, yet the functions still run right to left: 5 becomes 10 and then
  // 11.
  EXPECT_EQ(r.runTannen.second(5), 11);
  EXPECT_EQ((Kern::Arrow<LT>::split(u, v).runTannen.first), "uv");
}

}  // namespace
