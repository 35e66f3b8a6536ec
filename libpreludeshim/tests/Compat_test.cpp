/*
 * Checks the list, non-empty list, functor and type representation modules against small inputs
 * with known answers. Laziness is tested with two helpers: undefinedList raises when looked at,
 * and from never ends, so code that reads too far throws or fails to return. Where a function has
 * both a lazy and a vector form, the tests run the two on like inputs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <Data/Functor/Compat.hpp>
#include <Data/List/Compat.hpp>
#include <Data/List/NonEmpty/Compat.hpp>
#include <Data/Typeable/Compat.hpp>
#include <Kern/Show.hpp>
#include <Type/Reflection/Compat.hpp>

#include "KernTest.hpp"

namespace {

using Kern::LazyList;
using L = LazyList<int>;
namespace LC = Data::List::Compat;
namespace NC = Data::List::NonEmpty::Compat;

// Conses from the back, so {1, 2, 3} adds 3, then 2, then 1. The test in the loop comes before the
// decrement, so an empty vector gives nil and the unsigned index never wraps inside the body.
L list(std::vector<int> xs) {
  L out = L::nil();
  for (std::size_t i = xs.size(); i-- > 0;) out = L::cons(xs[i], out);
  return out;
}
// A list that raises wherever it is looked at.
L undefinedList() {
  return L::defer([]() -> L { throw std::runtime_error("looked at"); });
}
L from(int n) {
  // The recursive call sits inside the deferred function; made eagerly, it would never stop.
  return L::defer([n] { return L::cons(n, from(n + 1)); });
}

TEST(ListCompat, IndexMaybe) {
  const L xs = list({10, 20, 30});
  // Both ends of the list, one past the end, and a negative index.
  const std::vector<std::pair<std::int64_t, std::optional<int>>> cases{
      {0, 10}, {2, 30}, {3, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [i, want] : cases) {
    const auto got = LC::indexMaybe(xs, i);
    // The lazy form gives a cell that must be forced before it is compared; the vector form below
    // gives the plain element.
    EXPECT_EQ(got ? std::optional<int>(got->value()) : std::nullopt, want) << i;
    EXPECT_EQ(LC::indexMaybe(std::vector<int>{10, 20, 30}, i), want) << i;
  }
  // A negative index never looks at the list; index 0 looks at the first cell only.
  EXPECT_EQ(LC::indexMaybe(undefinedList(), -1), std::nullopt);
  EXPECT_EQ(LC::indexMaybe(L::cons(7, undefinedList()), 0)->value(), 7);
  // The element is handed back unevaluated.
  const auto bad = L::cons(Kern::Lazy<int>::defer([]() -> int { throw std::runtime_error("element"); }), L::nil());
  const auto cell = LC::indexMaybe(bad, 0);
  ASSERT_TRUE(cell.has_value());
  // The throw belongs here, when the cell is forced, and not to the lookup above.
  EXPECT_THROW((void)cell->value(), std::runtime_error);
}

TEST(ListCompat, Unsnoc) {
  EXPECT_EQ(LC::unsnoc(L::nil()), std::nullopt);
  const auto one = LC::unsnoc(list({1}));
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->first.null());
  EXPECT_EQ(one->second.value(), 1);
  const auto three = LC::unsnoc(list({1, 2, 3}));
  EXPECT_EQ(Kern::toVector(three->first), (std::vector<int>{1, 2}));
  EXPECT_EQ(three->second.value(), 3);
  EXPECT_EQ(LC::unsnoc(std::vector<int>{1, 2, 3}), (std::pair<std::vector<int>, int>({1, 2}, 3)));
  EXPECT_EQ(LC::unsnoc(std::vector<int>{}), std::nullopt);
  // An endless list: the answer is there at once and its front streams.
  const auto endless = LC::unsnoc(from(1));
  // Only the front is read below. Forcing the second part would search for a last element that
  // does not exist.
  ASSERT_TRUE(endless);
  EXPECT_EQ(Kern::take(5, endless->first), (std::vector<int>{1, 2, 3, 4, 5}));
  // A long list's last element is found in a loop.
  const int n = static_cast<int>(KernTest::stackDepth(1000000, 200000));
  // The list counts from 1 to n, so its last element equals its length.
  EXPECT_EQ(LC::unsnoc(Kern::take(static_cast<std::size_t>(n), from(1)))->second, n);
}

TEST(NonEmptyCompat, PermutationsInTheirOrder) {
  // The order is part of the contract and is not lexicographic: {2, 1, 3} comes second and {1, 3,
  // 2} last.
  const std::vector<std::vector<int>> want{{1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {2, 3, 1}, {3, 1, 2}, {1, 3, 2}};
  const auto lazy = NC::permutations(list({1, 2, 3}));
  // The result keeps its first permutation apart from the rest, so the head is stored before the
  // loop adds the tail.
  std::vector<std::vector<int>> got{Kern::toVector(lazy.head.value())};
  for (const L& p : lazy.tail) got.push_back(Kern::toVector(p));
  EXPECT_EQ(got, want);
  const auto strict = NC::permutations(std::vector<int>{1, 2, 3});
  EXPECT_EQ(strict.toList(), want);
  EXPECT_EQ(NC::permutations(std::vector<int>{1, 2}).toList(), (std::vector<std::vector<int>>{{1, 2}, {2, 1}}));
  // An empty input has exactly one permutation, the empty one, so the result is still non-empty.
  EXPECT_EQ(NC::permutations(std::vector<int>{}).toList(), std::vector<std::vector<int>>{{}});

  // 24 of four elements, all different, the input first.
  const auto four = NC::permutations(std::vector<int>{1, 2, 3, 4}).toList();
  EXPECT_EQ(four.size(), 24u);
  // A set drops duplicates, so a size of 24 (4 * 3 * 2 * 1) shows that no permutation repeats.
  EXPECT_EQ(std::set<std::vector<int>>(four.begin(), four.end()).size(), 24u);
  EXPECT_EQ(four.front(), (std::vector<int>{1, 2, 3, 4}));

  // Made on demand: the permutations of an endless list begin at once.
  const auto endless = NC::permutations(from(1));
  EXPECT_EQ(Kern::take(4, endless.head.value()), (std::vector<int>{1, 2, 3, 4}));
  // The second permutation swaps just the first two elements, so it too can start without an end
  // to the list.
  EXPECT_EQ(Kern::take(4, endless.tail.head()), (std::vector<int>{2, 1, 3, 4}));
}

TEST(NonEmptyCompat, Permutations1AndSortOn) {
  using NE = Kern::NonEmpty<int>;
  EXPECT_EQ(NC::permutations1(NE{5, {}}).toList(), (std::vector<NE>{NE{5, {}}}));
  const auto all = NC::permutations1(NE{1, {2, 3}}).toList();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], (NE{1, {2, 3}}));
  // Positions 0, 2 and 5 follow the same order as the plain permutations of {1, 2, 3} in the test
  // above.
  EXPECT_EQ(all[2], (NE{3, {2, 1}}));
  EXPECT_EQ(all[5], (NE{1, {3, 2}}));
  const auto lazy = NC::permutations1(Kern::LazyNonEmpty<int>::fromVector({1, 2, 3}));
  EXPECT_EQ(lazy.head.value().take(3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lazy.tail.head().take(3), (std::vector<int>{2, 1, 3}));

  // The keys are -3, -1 and -2, so ascending keys give descending elements.
  EXPECT_EQ(NC::sortOn([](int x) { return -x; }, NE{3, {1, 2}}), (NE{3, {2, 1}}));
  // Stable, and the key is computed once per element.
  int calls = 0;
  const auto byTens = NC::sortOn(
      [&calls](int x) {
        ++calls;
        return x / 10;
      },
      NE{21, {12, 25, 10, 3}});
  // The keys are 2, 1, 2, 1 and 0. 3 goes first, then 12 before 10 and 21 before 25, as they stood
  // in the input.
  EXPECT_EQ(byTens, (NE{3, {12, 10, 21, 25}}));
  // Five elements, five calls: computing keys inside the comparisons would raise the count.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(NC::sortOn([](int x) { return -x; }, Kern::LazyNonEmpty<int>::fromVector({3, 1, 2})).take(3),
            (std::vector<int>{3, 2, 1}));
}

TEST(FunctorCompat, Unzip) {
  const auto [a, b] = Data::Functor::Compat::unzip(std::optional<std::pair<int, char>>({1, 'a'}));
  EXPECT_EQ(a, std::optional<int>(1));
  EXPECT_EQ(b, std::optional<char>('a'));
  const auto [xs, ys] = Data::Functor::Compat::unzip(std::vector<std::pair<int, char>>{{1, 'a'}, {2, 'b'}});
  EXPECT_EQ(xs, (std::vector<int>{1, 2}));
  EXPECT_EQ(ys, (std::vector<char>{'a', 'b'}));
  // Over an endless list each side streams.
  const auto pairs = Kern::mapList([](int n) { return std::pair<int, int>(n, -n); }, from(1));
  const auto [ls, rs] = Data::Functor::Compat::unzip(pairs);
  // Reads the second side alone, and only three elements of it.
  EXPECT_EQ(Kern::take(3, rs), (std::vector<int>{-1, -2, -3}));
}

TEST(TypeCompat, SameTypeRepAndDecisions) {
  namespace TR = Type::Reflection::Compat;
  namespace KT = Kern::Type;
  const auto intRep = KT::TypeRepOf<std::int64_t>::get();
  const auto boolRep = KT::TypeRepOf<bool>::get();
  EXPECT_TRUE(TR::sameTypeRep(intRep, KT::TypeRepOf<std::int64_t>::get()));
  EXPECT_FALSE(TR::sameTypeRep(intRep, boolRep));
  EXPECT_TRUE(TR::sameTypeRep(KT::TypeRepOf<std::vector<std::optional<bool>>>::get(),
                              KT::TypeRepOf<std::vector<std::optional<bool>>>::get()));
  // The argument is bool on both sides; only the applied constructor differs.
  EXPECT_FALSE(TR::sameTypeRep(KT::TypeRepOf<std::vector<bool>>::get(), KT::TypeRepOf<std::optional<bool>>::get()));

  // Two constructors whose fingerprints collide are still told apart.
  KT::TyCon forged = intRep.tyCon();
  // Changes the name and nothing else, so the copied constructor keeps its fingerprint.
  forged.name = Kern::String("NotInt");
  const KT::TypeRep collided = KT::mkTrCon(forged, {});
  // An assertion that stops the test: with unequal fingerprints the next checks would pass without
  // reaching the comparison of names.
  ASSERT_EQ(collided.fingerprint(), intRep.fingerprint());
  EXPECT_FALSE(TR::sameTypeRep(intRep, collided));
  EXPECT_TRUE(TR::decTypeRep(intRep, collided).isLeft());

  EXPECT_TRUE(TR::decTypeRep(intRep, intRep).isRight());
  const auto no = TR::decTypeRep(intRep, boolRep);
  ASSERT_TRUE(no.isLeft());
  const std::string want = "decTypeRep: Impossible equality proof " + Kern::toUtf8(KT::showTypeable(intRep)) +
                           " :~: " + Kern::toUtf8(KT::showTypeable(boolRep));
  // RepEquality is a plain aggregate, so a false proof can be written by hand. The refutation
  // ignores its contents and reports the two representations it was made with.
  EXPECT_EQ(KernTest::errorText([&] { (void)no.fromLeft()(TR::RepEquality{intRep, boolRep}); }), want);

  namespace TC = Data::Typeable::Compat;
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_TRUE((TC::decT<std::int64_t, std::int64_t>().isRight()));
  EXPECT_TRUE((TC::hdecT<bool, bool>().isRight()));
  EXPECT_TRUE((TC::decT<std::int64_t, bool>().isLeft()));
  EXPECT_TRUE((TC::hdecT<std::int64_t, bool>().isLeft()));
  EXPECT_EQ(Kern::showUtf8(TC::decT<bool, bool>().fromRight()), "Refl");
  EXPECT_EQ(Kern::showUtf8(TC::hdecT<bool, bool>().fromRight()), "HRefl");
}

}  // namespace
