/*
 * Checks the Biff wrapper, which holds a two-argument structure whose sides each sit inside a
 * functor of their own. Small literal values, mostly a vector paired with an optional, go through
 * mapping, folding, traversal, applicative, show and comparison calls, and each result is compared
 * with a hand-written one. One-argument operations work on the second side and leave the first as
 * it was; the two-argument ones reach both, first side first. The last test repeats the mapping
 * laws over generated values.
 */
#include <Data/Bifunctor/Biff.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace BF = Data::Bifunctor::Biff;
namespace B = Data::Biapplicative;
using V = std::vector<int>;
using O = std::optional<int>;
// A pair of a vector and an optional value.
template <class A, class Bv>
using VM = BF::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, A, Bv>;
// With vectors on both sides, each side can carry several choices, which the traversal and
// applicative tests need.
template <class A, class Bv>
using VV = BF::Biff<Kern::Pair2F, Kern::VectorF, Kern::VectorF, A, Bv>;

const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };

TEST(Biff, MapsEachSideThroughItsFunctor) {
  const VM<int, int> w{{V{1, 2}, O(3)}};
  // inc runs over the vector (1, 2 to 2, 3) and twice inside the optional (3 to 6).
  EXPECT_EQ(Kern::bimap(inc, twice, w), (VM<int, int>{{V{2, 3}, O(6)}}));
  EXPECT_EQ(Kern::first(inc, w), (VM<int, int>{{V{2, 3}, O(3)}}));
  EXPECT_EQ(Kern::second(twice, w), (VM<int, int>{{V{1, 2}, O(6)}}));
  EXPECT_EQ(Kern::fmap(twice, w), (VM<int, int>{{V{1, 2}, O(6)}}));
  EXPECT_EQ(Kern::mapConst('c', w), (VM<int, char>{{V{1, 2}, std::optional('c')}}));
  EXPECT_EQ(Kern::second([](int v) { return std::to_string(v); }, w), (VM<int, std::string>{{V{1, 2}, "3"}}));
}

TEST(Biff, FoldsSeeTheSecondComponentOnly) {
  const VM<int, int> w{{V{1, 2}, O(3)}};
  EXPECT_EQ(Kern::toList(w), V{3});
  EXPECT_EQ(Kern::length(w), 1u);
  EXPECT_EQ(Kern::sum(w), 3);
  const auto text = [](int v) { return std::to_string(v); };
  EXPECT_EQ(Kern::bifoldMap(text, text, w), "123");
  const auto cons = [](int v, V acc) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  // A right fold meets 3 first and prepends each element: {3}, {2, 3}, {1, 2, 3}.
  EXPECT_EQ(Kern::bifoldr(cons, cons, V{}, w), (V{1, 2, 3}));
  const auto snoc = [](V acc, int v) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  // The step also prepends, but a left fold starts at 1: {1}, {2, 1}, {3, 2, 1}.
  EXPECT_EQ(Kern::bifoldl(snoc, snoc, V{}, w), (V{3, 2, 1}));

  const VM<int, int> empty{{V{1, 2}, std::nullopt}};
  // Emptiness depends on the optional alone; the two vector elements do not count.
  EXPECT_TRUE(Kern::null(empty));
  EXPECT_EQ(Kern::length(empty), 0u);
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldr1(std::plus<>{}, empty); }), "foldr1: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldl1(std::plus<>{}, empty); }), "foldl1: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::maximum(empty); }), "maximum: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::minimum(empty); }), "minimum: empty structure");
}

TEST(Biff, TraverseRunsTheSecondSidesActionsOnly) {
  const VM<int, int> w{{V{1, 2}, O(3)}};
  const auto failsOn = [](int bad) { return [bad](int v) { return v == bad ? O() : O(v * 10); }; };
  EXPECT_EQ(Kern::traverse(failsOn(3), w), std::nullopt);
  // An action failing on 1 does no harm, since the first side's 1 is never handed to it; 3 becomes
  // 30.
  EXPECT_EQ(Kern::traverse(failsOn(1), w), std::optional(VM<int, int>{{V{1, 2}, O(30)}}));
  // Every combination, the first component's choices varying slowest.
  const VV<int, int> lists{{V{1}, V{2}}};
  const auto choices = [](int v) { return V{v, -v}; };
  using R = std::vector<VV<int, int>>;
  EXPECT_EQ(Kern::bitraverse(choices, choices, lists),
            (R{{{V{1}, V{2}}}, {{V{1}, V{-2}}}, {{V{-1}, V{2}}}, {{V{-1}, V{-2}}}}));
}

TEST(Biff, BiapplicativeThroughTheFunctorsApplicatives) {
  using L = Kern::VectorF;
  EXPECT_EQ((B::bipure<BF::BiffF<Kern::Pair2F, L, L>>(1, 2)), (VV<int, int>{{V{1}, V{2}}}));
  using IntFn = std::function<int(int)>;
  const VV<IntFn, IntFn> fs{{{inc, [](int v) { return v + 2; }}, {twice}}};
  // Not (+1),(+2) over 10,20 each: <*> takes each function over all values.
  EXPECT_EQ(B::biap(fs, VV<int, int>{{V{10, 20}, V{3}}}), (VV<int, int>{{V{11, 21, 12, 22}, V{6}}}));
  // Sums on the first side are 1+10 and 2+10, products on the second 3*4 and 3*5.
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::multiplies<>{}, VV<int, int>{{V{1, 2}, V{3}}},
                        VV<int, int>{{V{10}, V{4, 5}}}),
            (VV<int, int>{{V{11, 12}, V{12, 15}}}));
  // The left operand's values are dropped but its length still counts: two elements there give 7
  // twice.
  EXPECT_EQ(B::biapRight(VV<int, int>{{V{1, 2}, V{3}}}, VV<int, int>{{V{7}, V{8}}}), (VV<int, int>{{V{7, 7}, V{8}}}));
}

TEST(Biff, ShowsAndComparesTheHeldValue) {
  const VM<int, int> w{{V{1, 2}, O(3)}};
  EXPECT_EQ(KernTest::showAt(0, w), "Biff {runBiff = ([1,2],Just 3)}");
  EXPECT_EQ(KernTest::showAt(11, w), "(Biff {runBiff = ([1,2],Just 3)})");
  EXPECT_EQ(w, (VM<int, int>{{V{1, 2}, O(3)}}));
  EXPECT_NE(w, (VM<int, int>{{V{1}, O(3)}}));
  // {1} is a proper prefix of {1, 2}, so the first side already decides the order.
  EXPECT_LT((VM<int, int>{{V{1}, O(3)}}), w);
}

TEST(Biff, BifunctorLawsOverRandomValues) {
  std::mt19937 gen(106);
  std::uniform_int_distribution<int> val(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    // When i is a multiple of 3 the optional is empty, so the laws are also tried with no second
    // value.
    const VM<int, int> w{{V{val(gen), val(gen)}, i % 3 ? O(val(gen)) : O()}};
    EXPECT_EQ(Kern::bimap(std::identity{}, std::identity{}, w), w);
    // The inner bimap's functions run first: 5 on the first side gives 10, then 11.
    EXPECT_EQ(Kern::bimap([&](int v) { return inc(twice(v)); }, [&](int v) { return twice(inc(v)); }, w),
              Kern::bimap(inc, twice, Kern::bimap(twice, inc, w)));
  }
}

}  // namespace
