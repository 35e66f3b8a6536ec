/*
 * Checks that a wrapped pair, Either or tuple behaves like the bifunctor inside it, and that as a
 * plain functor it exposes only the last argument. Mapping, folding, traversal, biapplicative
 * combination and display are compared with fixed values, and the bifunctor laws with seeded
 * random pairs.
 */
#include <Data/Bifunctor/Wrapped.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace W = Data::Bifunctor::Wrapped;
namespace B = Data::Biapplicative;
// Values take double braces: the outer pair for the wrapper, the inner one for the wrapped pair.
template <class A, class Bv>
using WP = W::WrappedBifunctor<Kern::Pair2F, A, Bv>;
using V = std::vector<int>;

const auto inc = [](int v) { return v + 1; };
const auto neg = [](int v) { return -v; };

TEST(WrappedBifunctor, IsPsOwnOnBothSidesAndPsSecondAsAFunctor) {
  const WP<int, int> w{{1, 2}};
  // The parentheses around the expected value keep the comma in WP<int, int> from splitting the
  // macro's arguments.
  EXPECT_EQ(Kern::bimap(inc, neg, w), (WP<int, int>{{2, -2}}));
  EXPECT_EQ(Kern::first(inc, w), (WP<int, int>{{2, 2}}));
  EXPECT_EQ(Kern::fmap(neg, w), (WP<int, int>{{1, -2}}));
  EXPECT_EQ(Kern::mapConst('c', w), (WP<int, char>{{1, 'c'}}));
  EXPECT_EQ(Kern::toList(w), V{2});
  EXPECT_EQ(Kern::length(w), 1u);
  V log;
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(v * 10);
  };
  EXPECT_EQ(Kern::bitraverse(logged, logged, w), std::optional(WP<int, int>{{10, 20}}));
  EXPECT_EQ(log, (V{1, 2}));
  // Only the last component is visited, so 1 stays as it is while 2 becomes 20.
  EXPECT_EQ(Kern::traverse(logged, w), std::optional(WP<int, int>{{1, 20}}));
  // The first side gives "1" and the second "-2"; joined in order they read "1-2".
  EXPECT_EQ(Kern::bifoldMap([](int v) { return std::to_string(v); }, [](int v) { return std::to_string(-v); }, w),
            "1-2");
  // A Left holds nothing in the last argument.
  using WE = W::WrappedBifunctor<Kern::Either2F, int, int>;
  EXPECT_TRUE(Kern::null(WE{Kern::Either<int, int>::left(3)}));
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::foldr1(std::plus<>{}, WE{Kern::Either<int, int>::left(3)}); }),
            "foldr1: empty structure");
}

TEST(WrappedBifunctor, BiapplicativeThroughPsPureAndAp) {
  EXPECT_EQ((B::bipure<W::WrappedBifunctorF<Kern::Pair2F>>(1, 'v')), (WP<int, char>{{1, 'v'}}));
  // Each side uses its own function: 1 + 3 = 4 and 2 * 4 = 8.
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::multiplies<>{}, WP<int, int>{{1, 2}}, WP<int, int>{{3, 4}}),
            (WP<int, int>{{4, 8}}));
  using T3 = W::WrappedBifunctor<Kern::TupleF<V>, int, int>;
  // The leading lists of both operands are joined, yet the values 7 and 8 come from the right one
  // alone.
  EXPECT_EQ(B::biapRight(T3{{V{1}, 5, 6}}, T3{{V{2}, 7, 8}}), (T3{{V{1, 2}, 7, 8}}));
}

TEST(WrappedBifunctor, ShowsInRecordForm) {
  EXPECT_EQ(KernTest::showAt(0, WP<int, int>{{1, 2}}), "WrapBifunctor {unwrapBifunctor = (1,2)}");
  // Precedence 11 is that of a constructor argument, hence the parentheses.
  EXPECT_EQ(KernTest::showAt(11, WP<int, int>{{1, 2}}), "(WrapBifunctor {unwrapBifunctor = (1,2)})");
}

TEST(WrappedBifunctor, BifunctorLawsOverRandomValues) {
  std::mt19937 gen(112);
  std::uniform_int_distribution<int> val(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    const WP<int, int> w{{val(gen), val(gen)}};
    EXPECT_EQ(Kern::bimap(std::identity{}, std::identity{}, w), w);
    // inc and neg do not commute, so a wrong composition order would show: (1, 2) maps to (0, -3)
    // on both sides of the law.
    EXPECT_EQ(Kern::bimap([](int v) { return inc(neg(v)); }, [](int v) { return neg(inc(v)); }, w),
              Kern::bimap(inc, neg, Kern::bimap(neg, inc, w)));
  }
}

}  // namespace
