/*
 * Exercises a wrapper that keeps a two-sided value inside an outer functor, mostly as a vector of
 * pairs or an optional pair. Maps, folds and traversals go through the outer layer first and then
 * the inner one. Later tests treat the wrapper as a functor, monad and comonad whose elements are
 * whole inner values, so there the functions receive a pair and not its sides. Small fixed inputs
 * pin the exact results, and one test repeats the mapping laws over random values.
 */
#include <Data/Bifunctor/Tannen.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace TN = Data::Bifunctor::Tannen;
namespace B = Data::Biapplicative;
namespace F = Data::Bifunctor::Functor;
using V = std::vector<int>;
using P2 = std::pair<int, int>;
// A vector of pairs.
template <class A, class Bv>
using VP = TN::Tannen<Kern::VectorF, Kern::Pair2F, A, Bv>;
using MP = TN::Tannen<Kern::MaybeF, Kern::Pair2F, int, int>;

// inc and twice do not commute, so applying them in the wrong order or to the wrong side changes
// the result.
const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };

TEST(Tannen, MapsEveryInnerValue) {
  const VP<int, int> w{{P2(1, 2), P2(3, 4)}};
  EXPECT_EQ(Kern::bimap(inc, twice, w), (VP<int, int>{{P2(2, 4), P2(4, 8)}}));
  EXPECT_EQ(Kern::first(inc, w), (VP<int, int>{{P2(2, 2), P2(4, 4)}}));
  EXPECT_EQ(Kern::second(twice, w), (VP<int, int>{{P2(1, 4), P2(3, 8)}}));
  // The one-sided operations, fmap and mapConst, act on the second component and leave the first
  // as it is.
  EXPECT_EQ(Kern::fmap(twice, w), (VP<int, int>{{P2(1, 4), P2(3, 8)}}));
  EXPECT_EQ(Kern::mapConst(0, w), (VP<int, int>{{P2(1, 0), P2(3, 0)}}));
}

TEST(Tannen, FoldsInTheOuterOrderThenTheInner) {
  const VP<int, int> w{{P2(1, 2), P2(3, 4)}};
  const auto text = [](int v) { return std::to_string(v); };
  EXPECT_EQ(Kern::bifoldMap(text, text, w), "1234");
  // Puts the value in front of what was already folded, so a right fold rebuilds the visiting
  // order 1, 2, 3, 4.
  const auto cons = [](int v, V acc) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  EXPECT_EQ(Kern::bifoldr(cons, cons, V{}, w), (V{1, 2, 3, 4}));
  // The one-sided folds see second components alone, so two pairs give two elements and not four.
  EXPECT_EQ(Kern::toList(w), (V{2, 4}));
  EXPECT_EQ(Kern::length(w), 2u);
  // With the outer optional empty there is no pair at all, so folds that need a first element
  // raise an error.
  const MP nothing{std::nullopt};
  EXPECT_TRUE(Kern::null(nothing));
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldl1(std::plus<>{}, nothing); }), "foldl1: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::maximum(nothing); }), "maximum: empty structure");
}

TEST(Tannen, TraversesOuterThenInner) {
  const VP<int, int> w{{P2(1, 2), P2(3, 4)}};
  V log;
  // Captures log by reference and records each visit, which makes the order of effects visible
  // beside the result.
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(-v);
  };
  EXPECT_EQ(Kern::bitraverse(logged, logged, w), std::optional(VP<int, int>{{P2(-1, -2), P2(-3, -4)}}));
  EXPECT_EQ(log, (V{1, 2, 3, 4}));
  // The log must be emptied here, or the one-sided traversal would be compared with the earlier
  // visits too.
  log.clear();
  EXPECT_EQ(Kern::traverse(logged, w), std::optional(VP<int, int>{{P2(1, -2), P2(3, -4)}}));
  EXPECT_EQ(log, (V{2, 4}));
}

TEST(Tannen, BiapplicativeThroughTheOuterApplicative) {
  EXPECT_EQ((B::bipure<TN::TannenF<Kern::VectorF, Kern::Pair2F>>(1, 2)), (VP<int, int>{{P2(1, 2)}}));
  using IntFn = std::function<int(int)>;
  const VP<IntFn, IntFn> fs{{{inc, twice}, {twice, inc}}};
  // Vectors combine each function pair with each value pair, the function pairs varying slowest.
  // The first gives (10 + 1, 20 * 2) = (11, 40) and (31, 80); the second gives (20, 21) and (60,
  // 41).
  EXPECT_EQ(B::biap(fs, VP<int, int>{{P2(10, 20), P2(30, 40)}}),
            (VP<int, int>{{P2(11, 40), P2(31, 80), P2(20, 21), P2(60, 41)}}));
  // Each side has its own operator: 1 + 10 is 11 and 2 - 20 is -18.
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::minus<>{}, MP{P2(1, 2)}, MP{P2(10, 20)}), (MP{P2(11, -18)}));
  // An absent operand makes the whole result absent, even though biapRight keeps the other
  // operand's values.
  EXPECT_EQ(B::biapRight(MP{std::nullopt}, MP{P2(1, 2)}), (MP{std::nullopt}));
}

TEST(Tannen, AFunctorAndMonadOverBifunctors) {
  using T = TN::TannenT<Kern::VectorF>;
  const VP<int, int> w{{P2(1, 2), P2(3, 4)}};
  // Takes the whole pair and returns another two-sided type, so bifmap replaces the inner
  // bifunctor itself: (1, 2) becomes left 3.
  const auto toEither = [](const P2& p) { return Kern::Either<int, int>::left(p.first + p.second); };
  using EV = TN::Tannen<Kern::VectorF, Kern::Either2F, int, int>;
  EXPECT_EQ(F::bifmap<T>(toEither)(w), (EV{{Kern::Either<int, int>::left(3), Kern::Either<int, int>::left(7)}}));
  EXPECT_EQ(F::bireturn<T>(P2(1, 2)), (VP<int, int>{{P2(1, 2)}}));
  const auto both = [](const P2& p) { return VP<int, int>{{p, P2(p.second, p.first)}}; };
  // Each pair yields two, itself and its swap, and the resulting vectors are concatenated in
  // order.
  EXPECT_EQ(F::bibind<T>(both)(w), (VP<int, int>{{P2(1, 2), P2(2, 1), P2(3, 4), P2(4, 3)}}));
  using VV = TN::Tannen<Kern::VectorF, TN::TannenF<Kern::VectorF, Kern::Pair2F>, int, int>;
  // The inner vectors have different lengths, one and two, and bijoin flattens them into three
  // pairs.
  const VV nested{{VP<int, int>{{P2(1, 2)}}, VP<int, int>{{P2(3, 4), P2(5, 6)}}}};
  EXPECT_EQ(F::bijoin<T>(nested), (VP<int, int>{{P2(1, 2), P2(3, 4), P2(5, 6)}}));
}

TEST(Tannen, ShowsInRecordForm) {
  EXPECT_EQ(KernTest::showAt(0, MP{P2(1, 2)}), "Tannen {runTannen = Just (1,2)}");
  // At precedence 11, that of a function argument, the record form gains parentheses; at 0 it has
  // none.
  EXPECT_EQ(KernTest::showAt(11, MP{P2(1, 2)}), "(Tannen {runTannen = Just (1,2)})");
  // An empty optional orders before a filled one, and the wrapper keeps that order.
  EXPECT_LT((MP{std::nullopt}), (MP{P2(1, 2)}));
}

TEST(Tannen, BifunctorLawsOverRandomValues) {
  // The fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937 gen(115);
  // The range keeps the arithmetic far from overflow: the largest result is (1000 + 1) * 2 = 2002.
  std::uniform_int_distribution<int> val(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    const VP<int, int> w{{P2(val(gen), val(gen)), P2(val(gen), val(gen))}};
    EXPECT_EQ(Kern::bimap(std::identity{}, std::identity{}, w), w);
    // Mapping with composed functions must equal two maps in a row. The inner bimap runs first, so
    // it takes twice and inc, the functions applied first on each side.
    EXPECT_EQ(Kern::bimap([&](int v) { return inc(twice(v)); }, [&](int v) { return twice(inc(v)); }, w),
              Kern::bimap(inc, twice, Kern::bimap(twice, inc, w)));
  }
}

// Over the environment comonad (a pair with the second component in focus).
TEST(Tannen, IsAComonadOverBifunctorsWhenItsFunctorIsOne) {
  using ET = TN::Tannen<Kern::PairF<std::string>, Kern::Pair2F, int, int>;
  const ET w{{"env", P2(1, 2)}};
  using C = F::BifunctorComonad<TN::TannenT<Kern::PairF<std::string>>>;
  EXPECT_EQ(C::biextract(w), P2(1, 2));
  // Duplicating keeps the outer string and puts the entire wrapper where the pair was.
  const auto dup = C::biduplicate(w);
  EXPECT_EQ(dup.runTannen.first, "env");
  EXPECT_EQ(dup.runTannen.second, w);
  // The function sees the whole wrapper, so it can read the string as well as the pair. It returns
  // (2, "env"), which is stored under the unchanged outer string.
  const auto swapped = C::biextend([](const ET& v) { return std::pair(v.runTannen.second.second, v.runTannen.first); })(w);
  EXPECT_EQ(swapped.runTannen, (std::pair<std::string, std::pair<int, std::string>>("env", {2, "env"})));
}

}  // namespace
