/*
 * Checks a Product of two bifunctors, whose components are held lazily and treated as one value.
 * Operations visit the first component before the second and leave a component alone until its
 * result is needed; components that throw when read make this visible. The last test treats the
 * Product as a layer over its second component, with the first carried along.
 */
#include <Data/Bifunctor/Product.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace PR = Data::Bifunctor::Product;
namespace B = Data::Biapplicative;
namespace F = Data::Bifunctor::Functor;
using V = std::vector<int>;
using E = Kern::Either<int, int>;
using PE = PR::Product<Kern::Pair2F, Kern::Either2F, int, int>;
using LP = Kern::Lazy<std::pair<int, int>>;
using LE = Kern::Lazy<E>;

const auto inc = [](int v) { return v + 1; };
const auto twice = [](int v) { return v * 2; };
// These are shared by several tests. Their messages differ, so a caught error tells which
// component was read.
const LP badPair = LP::failing(std::runtime_error("pair forced"));
const LE badEither = LE::failing(std::runtime_error("either forced"));

TEST(Product, MapsEachComponentWhenItIsDemanded) {
  const PE w = PR::Pair(std::pair(1, 2), E::left(3));
  EXPECT_EQ(Kern::bimap(inc, twice, w), PR::Pair(std::pair(2, 4), E::left(4)));
  EXPECT_EQ(Kern::first(inc, w), PR::Pair(std::pair(2, 2), E::left(4)));
  EXPECT_EQ(Kern::second(twice, w), PR::Pair(std::pair(1, 4), E::left(3)));
  EXPECT_EQ(Kern::fmap(twice, w), PR::Pair(std::pair(1, 4), E::left(3)));
  // mapConst replaces only second-side elements. The left 3 is on the first side and stays.
  EXPECT_EQ(Kern::mapConst(9, w), PR::Pair(std::pair(1, 9), E::left(3)));
  // Neither component is forced by mapping; each fails only on its own demand.
  const PE half = PR::Pair(badPair, LE(E::right(5)));
  const auto mapped = Kern::bimap(inc, twice, half);
  EXPECT_EQ(*mapped.second, E::right(10));
  EXPECT_EQ(KernTest::errorText([&] { (void)*mapped.first; }), "pair forced");
}

TEST(Product, FoldsTheFirstComponentFirst) {
  const PE w = PR::Pair(std::pair(1, 2), E::left(3));
  // cons and snoc both insert at the front, so the result depends on the direction of the walk:
  // from the right it rebuilds 1, 2, 3, from the left it comes out reversed.
  const auto cons = [](int v, V acc) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  const auto snoc = [](V acc, int v) {
    acc.insert(acc.begin(), v);
    return acc;
  };
  EXPECT_EQ(Kern::bifoldr(cons, cons, V{}, w), (V{1, 2, 3}));
  EXPECT_EQ(Kern::bifoldl(snoc, snoc, V{}, w), (V{3, 2, 1}));
  const auto text = [](int v) { return std::to_string(v); };
  EXPECT_EQ(Kern::bifoldMap(text, text, w), "123");
  // toList sees only second-side elements, so the pair gives 2 and the left 3 gives nothing. With
  // a right 3 in the next check both components contribute.
  EXPECT_EQ(Kern::toList(w), V{2});
  EXPECT_EQ(Kern::toList(PR::Pair(std::pair(1, 2), E::right(3))), (V{2, 3}));
  // null looks at the second component only when the first is empty.
  EXPECT_FALSE(Kern::null(PR::Pair(LP(std::pair(1, 2)), badEither)));
  using VE = PR::Product<Kern::Either2F, Kern::Either2F, int, int>;
  // It holds 1 and 2, but both on first sides, so for the one-sided folds it is empty and those
  // that need an element throw.
  const VE empty = PR::Pair(E::left(1), E::left(2));
  EXPECT_TRUE(Kern::null(empty));
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::foldr1(std::plus<>{}, empty); }), "foldr1: empty structure");
  EXPECT_EQ(KernTest::errorText([&] { (void)Kern::maximum(empty); }), "maximum: empty structure");
}

TEST(Product, TraversesTheComponentsInOrder) {
  const PE w = PR::Pair(std::pair(1, 2), E::right(3));
  V log;
  const auto logged = [&log](int v) {
    log.push_back(v);
    return std::optional<int>(-v);
  };
  EXPECT_EQ(Kern::bitraverse(logged, logged, w), std::optional(PR::Pair(std::pair(-1, -2), E::right(-3))));
  EXPECT_EQ(log, (V{1, 2, 3}));
  // The log still holds the three calls above and must be emptied before the next traversal is
  // recorded.
  log.clear();
  // traverse leaves the pair's first half alone: 1 is neither negated nor logged.
  EXPECT_EQ(Kern::traverse(logged, w), std::optional(PR::Pair(std::pair(1, -2), E::right(-3))));
  EXPECT_EQ(log, (V{2, 3}));
}

TEST(Product, BiapplicativePairsTheComponents) {
  using PP = PR::Product<Kern::Pair2F, Kern::Pair2F, int, int>;
  // bipure forces nothing: its components are computed on demand.
  const PP p = B::bipure<PR::ProductF<Kern::Pair2F, Kern::Pair2F>>(1, 2);
  // This has to come before the comparison below, which forces both components.
  EXPECT_FALSE(p.first.isEvaluated());
  EXPECT_EQ(p, PR::Pair(std::pair(1, 2), std::pair(1, 2)));
  using IntFn = std::function<int(int)>;
  const auto fs = PR::Pair(std::pair<IntFn, IntFn>(inc, twice), std::pair<IntFn, IntFn>(twice, inc));
  // Four independent applications take place, one for each slot: 10 + 1, 20 * 2, 30 * 2 and 40 +
  // 1.
  EXPECT_EQ(B::biap(fs, PR::Pair(std::pair(10, 20), std::pair(30, 40))),
            PR::Pair(std::pair(11, 40), std::pair(60, 41)));
  // The first function serves the first slot of each component and the second function the second:
  // 1 + 10 and 2 - 20, then 3 + 30 and 4 - 40.
  EXPECT_EQ(B::biliftA2(std::plus<>{}, std::minus<>{}, PR::Pair(std::pair(1, 2), std::pair(3, 4)),
                        PR::Pair(std::pair(10, 20), std::pair(30, 40))),
            PR::Pair(std::pair(11, -18), std::pair(33, -36)));
}

TEST(Product, ComparesComponentByComponent) {
  // The second components are not looked at when the first ones differ.
  EXPECT_NE(PR::Pair(LP(std::pair(1, 2)), badEither), PR::Pair(LP(std::pair(1, 3)), badEither));
  // 2 against 3 settles the order already, so badEither is not read.
  EXPECT_LT(PR::Pair(LP(std::pair(1, 2)), badEither), PR::Pair(LP(std::pair(1, 3)), badEither));
  // Equal first components pass the decision on to the second, where a left comes before a right
  // whatever they hold, even 9 against 0.
  EXPECT_LT(PR::Pair(std::pair(1, 2), E::left(9)), PR::Pair(std::pair(1, 2), E::right(0)));
  // With equal first components the second has to be read, and its error comes through the
  // comparison.
  EXPECT_EQ(KernTest::errorText([] { (void)(PR::Pair(LP(std::pair(1, 2)), badEither) == PR::Pair(LP(std::pair(1, 2)), badEither)); }),
            "either forced");
}

TEST(Product, ShowsInPrefixForm) {
  const auto w = PR::Pair(std::pair(1, 2), E::right(-3));
  EXPECT_EQ(KernTest::showAt(0, w), "Pair (1,2) (Right (-3))");
  EXPECT_EQ(KernTest::showAt(10, w), "Pair (1,2) (Right (-3))");
  EXPECT_EQ(KernTest::showAt(11, w), "(Pair (1,2) (Right (-3)))");
  EXPECT_EQ(KernTest::shown(PR::Pair(std::pair(1, U'd'), Kern::Either<int, Kern::Char>::right(U'c'))), "Pair (1,'d') (Right 'c')");
}

TEST(Product, AFunctorAndComonadOverBifunctors) {
  using T = PR::ProductT<Kern::Pair2F>;
  const PE w = PR::Pair(badPair, LE(E::left(3)));
  // This turns the Either into a pair, putting 0 in the half that has no value: left 3 becomes (3,
  // 0).
  const auto toPair = [](const E& e) { return e.isLeft() ? std::pair(e.fromLeft(), 0) : std::pair(0, e.fromRight()); };
  const auto r = F::bifmap<T>(toPair)(w);
  // The same lazy cell is passed on, which can be checked without forcing the failing pair.
  EXPECT_TRUE(Kern::ptrEq(r.first, w.first));
  EXPECT_EQ(*r.second, std::pair(3, 0));
  // Extraction returns the second component and leaves the failing first one unread.
  EXPECT_EQ(F::biextract<T>(w), E::left(3));
  const auto d = F::biduplicate<T>(w);
  EXPECT_TRUE(Kern::ptrEq(d.first, w.first));
  // After duplication the second component is the whole Product again, so the Either lies one
  // level deeper.
  EXPECT_EQ(*d.second->second, E::left(3));
  // The function receives the whole Product but reads only its second component, so 3 becomes 4
  // without touching badPair.
  const auto ext = F::biextend<T>([](const PE& x) { return Kern::bimap(inc, inc, *x.second); })(w);
  EXPECT_EQ(*ext.second, E::left(4));
}

}  // namespace
