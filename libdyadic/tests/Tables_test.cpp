// The wrappers' interfaces as tables, slot by slot.
#include <Data/Bifunctor/Tables.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KernTest.hpp"

namespace {

namespace DB = Data::Bifunctor;
namespace T = Data::Bifunctor::Tables;
using V = std::vector<int>;
using P2 = std::pair<int, int>;

// The mapping checks give inc to one side and neg to the other, so a table that swapped its sides
// would give visibly different numbers.
const auto inc = [](int x) { return x + 1; };
const auto neg = [](int x) { return -x; };
// Returns a filled optional for any input, so the traversals below succeed and the factor of ten
// shows which values were visited.
const auto some = [](int x) { return std::optional<int>(x * 10); };
const auto shown = [](int x) { return std::to_string(x); };

// Builds each table from the wrapper's type arguments and calls its slots directly. Slots of a
// nested table, such as bifunctor inside a bitraversable one, are reached through the outer table.
TEST(WrapperTables, EachSlotIsTheWrappersOwn) {
  using Bf = DB::Biff::Biff<Kern::Pair2F, Kern::VectorF, Kern::MaybeF, int, int>;
  // The pair's first side is a vector and its second an optional, so a function for one side must
  // pass through that side's own container.
  const Bf bf{{V{1, 2}, 3}};
  // Being constexpr, this also requires that the table can be built at compile time.
  constexpr auto biff = T::biffBitraversable<Kern::Pair2F, Kern::VectorF, Kern::MaybeF>();
  constexpr auto biffMap = T::biffBifunctor<Kern::Pair2F, Kern::VectorF, Kern::MaybeF>();
  EXPECT_EQ(biffMap.bimap(inc, neg, bf), (Bf{{V{2, 3}, -3}}));
  EXPECT_EQ(biff.bifunctor.first(inc, bf), (Bf{{V{2, 3}, 3}}));
  // functor<int>() fixes the first type argument, and fmap then changes just the second side: 3
  // becomes -3 and the vector stays.
  EXPECT_EQ(biff.bifunctor.functor<int>().fmap(neg, bf), (Bf{{V{1, 2}, -3}}));
  EXPECT_EQ(biff.bifoldable.bifoldMap(shown, shown, bf), "123");
  // Subtraction exposes the grouping: 3 - 0 is 3, 2 - 3 is -1, and 1 - (-1) is 2. A left fold
  // would give another number.
  EXPECT_EQ(biff.bifoldable.bifoldr([](int x, int acc) { return x - acc; }, [](int x, int acc) { return x - acc; }, 0, bf),
            1 - (2 - 3));
  EXPECT_EQ(biff.bitraverse<Kern::MaybeF>(some, some, bf), std::optional(Bf{{V{10, 20}, 30}}));
  using Bf1 = DB::Biff::Biff<Kern::Pair2F, Kern::NonEmptyF, Kern::IdentityF, int, int>;
  // NonEmpty and Identity both hold at least one value, so bifoldMap1 can join results without
  // needing an empty one to start from.
  constexpr auto biff1 = T::biffBifoldable1<Kern::Pair2F, Kern::NonEmptyF, Kern::IdentityF>();
  const auto single = [](int x) { return V{x}; };
  EXPECT_EQ(biff1.bifoldMap1(single, single, Bf1{{Kern::NonEmpty<int>{1, {2}}, Kern::Identity<int>{3}}}), (V{1, 2, 3}));
  EXPECT_EQ(biff1.bifoldable.bifoldMap(shown, shown, Bf1{{Kern::NonEmpty<int>{1, {}}, Kern::Identity<int>{3}}}), "13");

  using Fl = DB::Flip::Flip<Kern::Pair2F, int, int>;
  // Flip's first side is P's second.
  EXPECT_EQ(T::flipBifoldable1<Kern::Pair2F>().bifoldMap1([](int x) { return V{x}; }, [](int x) { return V{-x}; },
                                                           Fl{{1, 2}}),
            (V{-1, 2}));
  // inc goes to the wrapped pair's second component, 2 to 3, and neg to its first, 1 to -1.
  EXPECT_EQ(T::flipBifunctor<Kern::Pair2F>().bimap(inc, neg, Fl{{1, 2}}), (Fl{{-1, 3}}));
  // The fold follows the wrapped pair's storage order, so V{1} comes first although it is Flip's
  // second side.
  EXPECT_EQ(T::flipBitraversable<Kern::Pair2F>().bifoldable.bifold(DB::Flip::Flip<Kern::Pair2F, V, V>{{V{1}, V{2}}}),
            (V{1, 2}));
  using Pr = DB::Product::Product<Kern::Pair2F, Kern::Pair2F, int, int>;
  const Pr pr = DB::Product::Pair(P2(1, 2), P2(3, 4));
  constexpr auto product = T::productBitraversable<Kern::Pair2F, Kern::Pair2F>();
  // Both sides of the left pair come before those of the right one.
  EXPECT_EQ(product.bifoldable.bifoldMap(shown, shown, pr), "1234");
  using Tn = DB::Tannen::Tannen<Kern::VectorF, Kern::Pair2F, int, int>;
  constexpr auto tannen = T::tannenBifunctor<Kern::VectorF, Kern::Pair2F>();
  // second passes through the outer vector and then changes the pair's second component alone.
  EXPECT_EQ(tannen.second(inc, Tn{{P2(1, 2)}}), (Tn{{P2(1, 3)}}));
  using Cl = DB::Clown::Clown<Kern::VectorF, int, int>;
  // Clown stores values of its first type argument, so the second function has nothing to visit.
  EXPECT_EQ(T::clownBitraversable<Kern::VectorF>().bitraverse<Kern::MaybeF>(some, some, Cl{V{1}}),
            std::optional(Cl{V{10}}));
  using Wr = DB::Wrapped::WrappedBifunctor<Kern::Pair2F, int, int>;
  EXPECT_EQ(T::wrappedBifunctor<Kern::Pair2F>().bimap(inc, neg, Wr{{1, 2}}), (Wr{{2, -2}}));
  EXPECT_EQ(T::wrappedBitraversable<Kern::Pair2F>().bitraverse<Kern::MaybeF>(some, some, Wr{{1, 2}}),
            std::optional(Wr{{10, 20}}));
}

// Joker's values belong to its second type argument, so its functor tables need the first one
// named, here int. Join takes a single type for both sides of the pair.
TEST(WrapperTables, JokerAndJoinAsFunctors) {
  using Jk = DB::Joker::Joker<Kern::VectorF, int, int>;
  constexpr auto joker = T::jokerTraversable<Kern::VectorF, int>();
  EXPECT_EQ(joker.functor.fmap(inc, Jk{V{1, 2}}), (Jk{V{2, 3}}));
  EXPECT_EQ(joker.foldable.length(Jk{V{1, 2}}), 2u);
  EXPECT_EQ(joker.traverse<Kern::MaybeF>(some, Jk{V{1}}), std::optional(Jk{V{10}}));
  // The vector may be empty, and maximum then raises an error naming the operation.
  EXPECT_EQ(KernTest::errorText([&] { (void)joker.foldable.maximum(Jk{V{}}); }), "maximum: empty structure");
  EXPECT_EQ(T::jokerBifunctor<Kern::VectorF>().second(inc, Jk{V{1}}), (Jk{V{2}}));
  using JkN = DB::Joker::Joker<Kern::NonEmptyF, int, int>;
  // With NonEmpty inside there is a first element, so this table can offer head without an empty
  // case.
  constexpr auto joker1 = T::jokerFoldable1<Kern::NonEmptyF, int>();
  EXPECT_EQ(joker1.head(JkN{Kern::NonEmpty<int>{4, {5}}}), 4);
  EXPECT_EQ(joker1.foldable.length(JkN{Kern::NonEmpty<int>{4, {5}}}), 2u);
  using Jn = DB::Join::Join<Kern::Pair2F, int>;
  // The pair is folded from left to right, so last is its second component.
  EXPECT_EQ(T::joinFoldable1<Kern::Pair2F>().last(Jn{{1, 2}}), 2);
  EXPECT_EQ(T::joinFunctor<Kern::Pair2F>().fmap(inc, Jn{{1, 2}}), (Jn{{2, 3}}));
  constexpr auto join = T::joinTraversable<Kern::Pair2F>();
  EXPECT_EQ(join.foldable.toList(Jn{{1, 2}}), (V{1, 2}));
  // Turns a pair of optionals inside out: with 1 and 2 both present, the result is one optional
  // holding the whole Join.
  EXPECT_EQ(join.sequenceA<Kern::MaybeF>(DB::Join::Join<Kern::Pair2F, std::optional<int>>{{1, 2}}),
            std::optional(Jn{{1, 2}}));
  EXPECT_EQ(join.mapM<Kern::MaybeF>(some, Jn{{1, 2}}), std::optional(Jn{{10, 20}}));
}

}  // namespace
