/*
 * Checks a sum of two bifunctors over int, with a pair on the L2 side and an Either on the R2
 * side. The tests share l2, holding (1,2), and r2, holding Left 3, and compare results with values
 * built through the same constructors. Components sit in lazy handles, so one that throws when
 * forced serves as a probe: an operation that completes on it has not forced it. The last test
 * treats the sum as a functor and monad in its R2 side, where an L2 passes through untouched.
 */
#include <Data/Bifunctor/Sum.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace SM = Data::Bifunctor::Sum;
namespace F = Data::Bifunctor::Functor;
using V = std::vector<int>;
using P2 = std::pair<int, int>;
using E = Kern::Either<int, int>;
using S = SM::Sum<Kern::Pair2F, Kern::Either2F, int, int>;
using LP = Kern::Lazy<P2>;
using LE = Kern::Lazy<E>;

const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };
// Building a failing handle must not throw. This runs during static initialization, where an
// escaping exception would end the program before any test starts.
const LP badPair = LP::failing(std::runtime_error("pair forced"));
const LE badEither = LE::failing(std::runtime_error("either forced"));
const S l2 = SM::L2<Kern::Either2F>(P2(1, 2));
const S r2 = SM::R2<Kern::Pair2F>(E::left(3));

TEST(Sum, MapsInsideTheConstructor) {
  EXPECT_EQ(Kern::bimap(inc, twice, l2), SM::L2<Kern::Either2F>(P2(2, 4)));
  EXPECT_EQ(Kern::bimap(inc, twice, r2), SM::R2<Kern::Pair2F>(E::left(4)));
  EXPECT_EQ(Kern::first(inc, r2), SM::R2<Kern::Pair2F>(E::left(4)));
  EXPECT_EQ(Kern::second(twice, l2), SM::L2<Kern::Either2F>(P2(1, 4)));
  // fmap maps the last argument, and Left 3 holds a value of the first, so nothing is doubled.
  EXPECT_EQ(Kern::fmap(twice, r2), r2);
  EXPECT_EQ(Kern::mapConst(9, l2), SM::L2<Kern::Either2F>(P2(1, 9)));
  // Mapping defers the component's work.
  const S bad = SM::L2<Kern::Either2F>(badPair);
  const auto mapped = Kern::bimap(inc, twice, bad);
  EXPECT_TRUE(mapped.isL2());
  EXPECT_EQ(KernTest::errorText([&] { (void)*mapped.l2(); }), "pair forced");
}

TEST(Sum, ConstructorsDecideWithoutForcingAField) {
  const S l = SM::L2<Kern::Either2F>(badPair);
  const S r = SM::R2<Kern::Pair2F>(badEither);
  EXPECT_LT(l, r);
  EXPECT_GT(r, l);
  EXPECT_NE(l, r);
  EXPECT_LT(SM::L2<Kern::Either2F>(P2(1, 9)), SM::L2<Kern::Either2F>(P2(2, 0)));
  EXPECT_LT(SM::R2<Kern::Pair2F>(E::left(5)), SM::R2<Kern::Pair2F>(E::right(0)));
  // Both sides have the same constructor, so the answer now depends on the component and forces
  // it.
  EXPECT_EQ(KernTest::errorText([&] { (void)(l == l); }), "pair forced");
}

TEST(Sum, FoldsAndTraversesTheHeldComponent) {
  const auto cons = [](int v, V acc) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  EXPECT_EQ(Kern::bifoldr(cons, cons, V{}, l2), (V{1, 2}));
  // Single-argument folds see the second argument alone: 2 from (1,2), and nothing from Left 3.
  EXPECT_EQ(Kern::toList(l2), V{2});
  EXPECT_EQ(Kern::length(r2), 0u);
  EXPECT_TRUE(Kern::null(r2));
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::foldr1(std::plus<>{}, r2); }), "foldr1: empty structure");
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::minimum(r2); }), "minimum: empty structure");
  V log;
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(-v);
  };
  EXPECT_EQ(Kern::bitraverse(logged, logged, l2), std::optional(SM::L2<Kern::Either2F>(P2(-1, -2))));
  EXPECT_EQ(log, (V{1, 2}));
  EXPECT_EQ(Kern::traverse(logged, r2), std::optional(r2));
  EXPECT_EQ(Kern::traverse(logged, l2), std::optional(SM::L2<Kern::Either2F>(P2(1, -2))));
}

TEST(Sum, ShowsInPrefixForm) {
  EXPECT_EQ(KernTest::showAt(0, l2), "L2 (1,2)");
  EXPECT_EQ(KernTest::showAt(10, l2), "L2 (1,2)");
  // Precedence 11 is that of a function argument, so the prefix form gains parentheses there but
  // not at 10.
  EXPECT_EQ(KernTest::showAt(11, l2), "(L2 (1,2))");
  EXPECT_EQ(KernTest::shown(r2), "R2 (Left 3)");
}

TEST(Sum, AFunctorAndMonadOverBifunctors) {
  using T = SM::SumT<Kern::Pair2F>;
  const auto never = [](const E&) -> E { throw std::logic_error("called"); };
  const S l = SM::L2<Kern::Either2F>(badPair);
  // An L2 comes back as the same handle, the transformation never called.
  EXPECT_TRUE(Kern::ptrEq(F::bifmap<T>(never)(l).l2(), l.l2()));
  const auto toRight = [](const E& e) { return E::right(e.isLeft() ? e.fromLeft() : e.fromRight()); };
  EXPECT_EQ(F::bifmap<T>(toRight)(r2), SM::R2<Kern::Pair2F>(E::right(3)));
  EXPECT_EQ(F::bireturn<T>(E::left(3)), r2);
  const auto bound = [](const E& e) { return SM::L2<Kern::Either2F>(P2(e.fromLeft(), 0)); };
  EXPECT_TRUE(Kern::ptrEq(F::bibind<T>(bound)(l).l2(), l.l2()));
  EXPECT_EQ(F::bibind<T>(bound)(r2), SM::L2<Kern::Either2F>(P2(3, 0)));
  using SS = SM::Sum<Kern::Pair2F, SM::SumF<Kern::Pair2F, Kern::Either2F>, int, int>;
  // The outer R2 holds a whole sum, and joining removes that one layer.
  const SS nested = SM::R2<Kern::Pair2F>(l2);
  EXPECT_EQ(F::bijoin<T>(nested), l2);
}

}  // namespace
