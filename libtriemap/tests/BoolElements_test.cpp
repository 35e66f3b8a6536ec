// The maps over bool values and the sets of bools, through their public
// templates: built from and listed into std::vector<bool>-backed forms,
// looked up, updated, folded, mapped, traversed and shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Show.hpp>

#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Read.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Read.hpp>

namespace {

using Bools = std::vector<bool>;
using Entries = std::vector<std::pair<long, bool>>;
// Two trues and one false, so a change at key 2 or a count of either value shows in the results.
const Entries entries{{1, true}, {2, false}, {3, true}};

// Reads by key rather than by iterating, so the expectations don't depend on the trie's order. The
// map must hold keys 1, 2 and 3; others would go unnoticed.
template <class M>
Bools valuesInKeyOrder(const M& m) {
  Bools out;
  for (long k = 1; k <= 3; ++k) out.push_back(Data::HashMap::Strict::at(m, k));
  return out;
}

TEST(BoolElements, StrictAndLazyMaps) {
  namespace S = Data::HashMap::Strict;
  namespace L = Data::HashMap::Lazy;
  const auto m = S::fromList<long, bool>(entries);
  EXPECT_EQ(valuesInKeyOrder(m), (Bools{true, false, true}));
  EXPECT_EQ(S::lookup(2, m), std::optional<bool>(false));
  EXPECT_EQ(S::findWithDefault(true, 9, m), true);
  EXPECT_EQ(valuesInKeyOrder(S::adjust([](bool x) { return !x; }, 2, m)), (Bools{true, true, true}));
  // Key 3 already holds true, so true != true stores false; the function is symmetric, so argument
  // order isn't tested.
  EXPECT_EQ(valuesInKeyOrder(S::insertWith([](bool a, bool b) { return a != b; }, 3, true, m)), (Bools{true, false, false}));
  EXPECT_EQ(valuesInKeyOrder(S::map([](bool x) { return !x; }, m)), (Bools{false, true, false}));
  EXPECT_EQ(S::size(S::filter([](bool x) { return x; }, m)), 2);
  // Counts the trues (keys 1 and 3); the foldl below counts the falses (key 2).
  EXPECT_EQ(S::foldr([](bool x, int n) { return n + x; }, 0, m), 2);
  EXPECT_EQ(S::foldl([](int n, bool x) { return n + !x; }, 0, m), 1);
  Bools vs = S::elems(m);
  // Sorted because elems follows the trie's order; false sorts before true.
  std::sort(vs.begin(), vs.end());
  EXPECT_EQ(vs, (Bools{false, true, true}));
  const auto t = S::traverseWithKey([](long, bool x) { return std::optional<bool>(!x); }, m);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(valuesInKeyOrder(*t), (Bools{false, true, false}));
  const auto first = S::fromList<long, bool>(Entries{{1, false}});
  // Only key 1 is in both maps, giving true && false = false; keys 2 and 3 keep m's values.
  EXPECT_EQ(valuesInKeyOrder(S::unionWith([](bool a, bool b) { return a && b; }, m, first)), (Bools{false, false, true}));
  const auto lazy = L::fromList<long, bool>(entries);
  EXPECT_EQ(valuesInKeyOrder(lazy), (Bools{true, false, true}));
  EXPECT_EQ(valuesInKeyOrder(L::map([](bool x) { return !x; }, lazy)), (Bools{false, true, false}));
  EXPECT_TRUE(m == lazy);
  // Round trip: the shown text must read back as an equal map.
  EXPECT_EQ((Kern::read<S::HashMap<long, bool>>(Kern::show(m))), m);
}

TEST(BoolElements, SetsOfBools) {
  namespace HS = Data::HashSet;
  const auto s = HS::fromList<bool>(Bools{true, false, true});
  // The repeated true collapses into one element.
  EXPECT_EQ(HS::size(s), 2);
  EXPECT_TRUE(HS::member(false, s));
  Bools xs = HS::toList(s);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (Bools{false, true}));
  // Both elements map to true, so the result must shrink to one.
  EXPECT_EQ(HS::size(HS::map([](bool) { return true; }, s)), 1);
  // One element gives 0 * 2 + 1 = 1.
  EXPECT_EQ(HS::foldr([](bool x, int n) { return n * 2 + x; }, 0, HS::fromList<bool>(Bools{true})), 1);
  EXPECT_EQ(Kern::read<HS::HashSet<bool>>(Kern::show(s)), s);
}

}  // namespace
