// The Traversable1 rows of the transformers, compositions and generic
// pieces, the Bitraversable1 rows of the tuples and libdyadic's Product,
// Biff and Tannen, and the traversals and folds through a generic
// description, with a logging Apply (a pair whose first component is the
// log) and failing cells for what a traversal must not reach.
#include <Data/Semigroup/Bifoldable.hpp>
#include <Data/Semigroup/Foldable.hpp>
#include <Data/Semigroup/Traversable.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "KernTest.hpp"

namespace GR = Kern::GenericRep;

// A head and a non-empty rest, described as M1 (Par1 :*: Rec1 NonEmpty).
template <class A>
struct Chain {
  A head;
  Kern::NonEmpty<A> rest;
  friend bool operator==(const Chain&, const Chain&) = default;
};
struct ChainF {
  template <class A>
  using apply = Chain<A>;
};
struct ChainMeta {
  static constexpr const char* name = "Chain";
};
template <>
struct Kern::Generic1<ChainF> {
  using Rep1 = GR::M1F<GR::ProdF<GR::Par1F, GR::Rec1F<Kern::NonEmptyF>>, ChainMeta>;
  template <class A>
  static auto from1(const Chain<A>& r) {
    return GR::M1of<GR::ProdF<GR::Par1F, GR::Rec1F<Kern::NonEmptyF>>, ChainMeta, A>{{{r.head}, {r.rest}}};
  }
  template <class A>
  static Chain<A> to1(const GR::M1of<GR::ProdF<GR::Par1F, GR::Rec1F<Kern::NonEmptyF>>, ChainMeta, A>& r) {
    return {r.unM1.left.unPar1, r.unM1.right.unRec1};
  }
};

namespace {

namespace T = Data::Semigroup::Traversable;
namespace SF = Data::Semigroup::Foldable;
namespace SB = Data::Semigroup::Bifoldable;
using Log = std::vector<int>;
using Logged = std::pair<Log, int>;
using NE = Kern::NonEmpty<int>;

auto logged = [](int x) { return Logged(Log{x}, x * 10); };
auto onRight = [](int x) { return Logged(Log{100 + x}, -x); };
// Absent for negative numbers; a 0 must never be reached.
auto positive = [](int x) {
  if (x == 0) throw Kern::ErrorCall("reached");
  return x > 0 ? std::optional<int>(x) : std::nullopt;
};
template <class X>
Kern::Lazy<X> failing() {
  return Kern::Lazy<X>::failing(Kern::ErrorCall("forced"));
}

TEST(TraversableRows, TransformersAndCompositions) {
  using L = Kern::Lift<Kern::NonEmptyF, int>;
  const auto pure = T::traverse1(logged, L::pure(5));
  EXPECT_EQ(pure.first, Log{5});
  EXPECT_EQ(pure.second, L::pure(50));
  const auto other = T::traverse1(logged, L::other(NE{1, {2}}));
  EXPECT_EQ(other.first, (Log{1, 2}));
  EXPECT_EQ(other.second, L::other(NE{10, {20}}));

  const auto idt = T::traverse1(logged, Kern::IdentityT<Kern::NonEmptyF, int>{NE{1, {2, 3}}});
  EXPECT_EQ(idt.first, (Log{1, 2, 3}));
  EXPECT_EQ(idt.second.runIdentityT, (NE{10, {20, 30}}));
  const auto alt = T::traverse1(logged, Kern::AltMonoid<Kern::NonEmptyF, int>{NE{4, {5}}});
  EXPECT_EQ(alt.first, (Log{4, 5}));
  EXPECT_EQ(alt.second.getAlt, (NE{40, {50}}));

  // Compose: the outer order, each inner structure whole.
  using C = Kern::Compose<Kern::NonEmptyF, Kern::NonEmptyF, int>;
  const auto comp = T::traverse1(logged, C{{NE{1, {2}}, {NE{3, {}}, NE{4, {5}}}}});
  EXPECT_EQ(comp.first, (Log{1, 2, 3, 4, 5}));
  EXPECT_EQ(comp.second.getCompose.tail.back(), (NE{40, {50}}));
  const Kern::Compose<Kern::NonEmptyF, Kern::IdentityF, Logged> effects{{Kern::Identity<Logged>{logged(7)}, {}}};
  EXPECT_EQ(T::sequence1(effects).first, Log{7});

  // The product: first component, then second; the sum: the side it holds.
  using P = Kern::Product<Kern::NonEmptyF, Kern::IdentityF, int>;
  const auto prod = T::traverse1(logged, P{NE{1, {2}}, {3}});
  EXPECT_EQ(prod.first, (Log{1, 2, 3}));
  EXPECT_EQ(prod.second, (P{NE{10, {20}}, {30}}));
  using S = Kern::FunctorSum<Kern::NonEmptyF, Kern::IdentityF, int>;
  EXPECT_EQ(T::traverse1(logged, S::inL(NE{1, {2}})).second, S::inL(NE{10, {20}}));
  EXPECT_EQ(T::traverse1(logged, S::inR({6})).second, S::inR({60}));
}

TEST(TraversableRows, AProductStopsWhereItsApplyStops) {
  // An absent first component: the second component is never walked (its
  // 0 would throw); a present one walks on.
  using P = Kern::Product<Kern::NonEmptyF, Kern::NonEmptyF, int>;
  EXPECT_FALSE(T::traverse1(positive, P{NE{1, {-2}}, NE{0, {}}}).has_value());
  EXPECT_EQ(T::traverse1(positive, P{NE{1, {}}, NE{2, {}}}), (P{NE{1, {}}, NE{2, {}}}));
  EXPECT_EQ(KernTest::errorText([] { (void)T::traverse1(positive, P{NE{1, {}}, NE{0, {}}}); }), "reached");
  using GP = GR::Prod1<GR::Par1F, GR::Par1F, int>;
  EXPECT_FALSE(T::traverse1(positive, GP{{-1}, {0}}).has_value());
  // libdyadic's Product: the second component, a failing cell, is never
  // forced after an absent first one.
  namespace Pr = Data::Bifunctor::Product;
  const auto pair = Pr::Pair(std::pair<int, int>(-1, 2), failing<std::pair<int, int>>());
  EXPECT_FALSE(T::bitraverse1(positive, positive, pair).has_value());
}

TEST(TraversableRows, GenericPieces) {
  const auto par = T::traverse1(logged, GR::Par1<int>{3});
  EXPECT_EQ(par.second.unPar1, 30);
  using Rc = GR::Rec1<Kern::NonEmptyF, int>;
  EXPECT_EQ(T::traverse1(logged, Rc{NE{1, {2}}}).first, (Log{1, 2}));
  using Sm = GR::Sum1<GR::Par1F, GR::Rec1F<Kern::NonEmptyF>, int>;
  EXPECT_EQ(T::traverse1(logged, Sm::L1({4})).second, Sm::L1({40}));
  EXPECT_EQ(T::traverse1(logged, Sm::R1({NE{5, {6}}})).first, (Log{5, 6}));
  using Cp = GR::Comp1<Kern::NonEmptyF, GR::Rec1F<Kern::NonEmptyF>, int>;
  const auto comp = T::traverse1(logged, Cp{{Rc{NE{1, {}}}, {Rc{NE{2, {3}}}}}});
  EXPECT_EQ(comp.first, (Log{1, 2, 3}));
  EXPECT_EQ(comp.second.unComp1.tail[0].unRec1, (NE{20, {30}}));
  EXPECT_EQ(KernTest::errorText([] { (void)T::traverse1<Kern::PairF<Log>>(logged, GR::V1of<int>{}); }),
            "V1: a value of a type without constructors");
  EXPECT_EQ(KernTest::errorText([] { (void)Kern::foldMap1(logged, GR::V1of<int>{}); }),
            "V1: a value of a type without constructors");
}

TEST(TraversableRows, ThroughAGenericDescription) {
  const Chain<int> run{1, NE{2, {3}}};
  const auto r = T::gtraverse1<ChainF>(logged, run);
  EXPECT_EQ(r.first, (Log{1, 2, 3}));
  EXPECT_EQ(r.second, (Chain<int>{10, NE{20, {30}}}));
  EXPECT_EQ(T::gsequence1<ChainF>(Chain<Logged>{logged(4), Kern::NonEmpty<Logged>{logged(5), {}}}).first, (Log{4, 5}));
  EXPECT_FALSE(T::gtraverse1<ChainF>(positive, Chain<int>{1, NE{-2, {}}}).has_value());
  // The folds: the head, then the rest, in order.
  EXPECT_EQ(SF::gfoldMap1<ChainF>([](int x) { return Log{x}; }, run), (Log{1, 2, 3}));
  EXPECT_EQ(SF::gfold1<ChainF>(Chain<std::string>{"a", {"b", {"c"}}}), "abc");
  EXPECT_EQ(SF::gtoNonEmpty<ChainF>(run), (NE{1, {2, 3}}));
}

TEST(BitraversableRows, TuplesAndLibdyadicsWrappers) {
  // Tuples: the last two components traversed, the leading ones kept.
  const auto t3 = T::bitraverse1(logged, onRight, std::tuple<char, int, int>{'k', 1, 2});
  EXPECT_EQ(t3.first, (Log{1, 102}));
  EXPECT_EQ(t3.second, (std::tuple<char, int, int>{'k', 10, -2}));
  const auto t5 = T::bitraverse1(logged, onRight, std::tuple<std::string, char, bool, int, int>{"s", 'c', true, 3, 4});
  EXPECT_EQ(t5.second, (std::tuple<std::string, char, bool, int, int>{"s", 'c', true, 30, -4}));
  EXPECT_EQ(T::bisequence1(std::tuple<int, int, Logged, Logged>{7, 8, logged(1), onRight(2)}).second,
            (std::tuple<int, int, int, int>{7, 8, 10, -2}));

  namespace Pr = Data::Bifunctor::Product;
  const auto prod = T::bitraverse1(logged, onRight, Pr::Pair(std::pair(1, 2), std::pair(3, 4)));
  EXPECT_EQ(prod.first, (Log{1, 102, 3, 104}));
  EXPECT_EQ(*prod.second.second, (std::pair<int, int>{30, -4}));

  // Biff: each side's non-empty lists traversed whole, in the pair's order.
  namespace Bf = Data::Bifunctor::Biff;
  using B = Bf::Biff<Kern::Pair2F, Kern::NonEmptyF, Kern::NonEmptyF, int, int>;
  const auto biff = T::bitraverse1(logged, onRight, B{{NE{1, {2}}, NE{3, {}}}});
  EXPECT_EQ(biff.first, (Log{1, 2, 103}));
  EXPECT_EQ(biff.second.runBiff, (std::pair<NE, NE>{NE{10, {20}}, NE{-3, {}}}));

  // Tannen: the outer list's order, each pair left then right.
  namespace Tn = Data::Bifunctor::Tannen;
  using Tt = Tn::Tannen<Kern::NonEmptyF, Kern::Pair2F, int, int>;
  const auto tan = T::bitraverse1(logged, onRight, Tt{{{1, 2}, {{3, 4}}}});
  EXPECT_EQ(tan.first, (Log{1, 102, 3, 104}));
  EXPECT_EQ(tan.second.runTannen.tail[0], (std::pair<int, int>{30, -4}));
  const Tn::Tannen<Kern::NonEmptyF, Kern::Pair2F, Logged, Logged> effects{{{logged(5), onRight(6)}, {}}};
  EXPECT_EQ(T::bisequence1(effects).first, (Log{5, 106}));
}

TEST(NonEmptyFoldDefaults, ThroughTheFoldableWithTheMonoid) {
  auto single = [](int x) { return Log{x}; };
  EXPECT_EQ(SF::foldMapDefault1(single, NE{1, {2, 3}}), (Log{1, 2, 3}));
  // The monoid's own mappend: AltMonoid keeps the first present value.
  using A = Kern::AltMonoid<Kern::MaybeF, int>;
  const auto firstPresent =
      SF::foldMapDefault1([](int x) { return A{x > 1 ? std::optional<int>(x) : std::nullopt}; }, NE{1, {2, 3}});
  EXPECT_EQ(firstPresent.getAlt, std::optional<int>(2));
  EXPECT_EQ(SB::bifoldMapDefault1(single, [](int x) { return Log{100 + x}; }, std::pair(1, 2)), (Log{1, 102}));
  EXPECT_EQ(SB::bifoldMapDefault1(single, single, Kern::Either<int, int>(Kern::Left(5))), Log{5});
}

}  // namespace
