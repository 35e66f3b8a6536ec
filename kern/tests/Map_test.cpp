/*
 * Checks the ordered map and set, whose operations return new values and leave their arguments
 * alone, against std::map and std::set as models. The two randomized tests apply one operation to
 * both sides and compare contents, sizes and tree validity. The later tests pin down what a model
 * cannot show: laziness of stored values, which of two equal keys survives, callback order, text
 * forms and hashes. The last ones cover big or lopsided trees, subtrees shared between maps, and a
 * callback that throws halfway through a merge.
 */
#include <Data/Map.hpp>
#include <Data/Set.hpp>
#include <Kern/Lazy.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <map>
#include <random>
#include <ranges>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Data::Map::Map;
using Data::Set::Set;
using M = Map<int, int>;
using Model = std::map<int, int>;

static_assert(std::ranges::forward_range<M>);
static_assert(std::ranges::forward_range<Set<int>>);

// std::map sorts and drops repeated keys by itself, so equal models alone do not prove that m was
// in order; callers check validity and size separately.
Model model(const M& m) { return Model(m.begin(), m.end()); }

// Random inserts and erases on branched versions, every binary operation on
// random pairs of them, each result checked against std::map and for order,
// sizes and balance; older versions must not change.
TEST(Map, RandomOperationsFollowAStdMapModel) {
  // The fixed seed gives the same sequence of operations on every run, so a failing step can be
  // reproduced.
  std::mt19937 rng(11);
  // Starts with one empty pair, so the modulo by versions.size() below is never by zero.
  std::vector<std::pair<M, Model>> versions{{M(), {}}};
  std::size_t largest = 0;
  for (int step = 0; step < 3000; ++step) {
    // These are copies, so the steps below change neither stored side. m2 and x2 are references
    // into the vector and must not be used after the write to versions that ends the step. Both
    // picks may be the same entry.
    auto [m, x] = versions[rng() % versions.size()];
    const auto& [m2, x2] = versions[rng() % versions.size()];
    const int k = static_cast<int>(rng() % 400) - 200, v = static_cast<int>(rng() % 1000);
    switch (rng() % 8) {
      case 0:
      case 1:
        // A few keys at a time, so that the maps grow past intersections.
        for (int i = 0, n = static_cast<int>(rng() % 24); i <= n; ++i) {
          // The first insert uses k itself, so the lookup of k after the switch meets a key just
          // written. The loop makes 1 to 24 inserts.
          const int kk = i == 0 ? k : static_cast<int>(rng() % 400) - 200;
          m = m.insert(kk, v + i), x[kk] = v + i;
        }
        break;
      case 2: {
        const M before = m;
        m = m.erase(k);
        if (!x.erase(k)) {
          // Erasing an absent key must give back the very same root node, not an equal copy;
          // before keeps the old root for the comparison.
          ASSERT_TRUE(Kern::ptrEq(m.rootRef(), before.rootRef()));
        }
        break;
      }
      case 3:
        m = Data::Map::union_(m, m2);
        x.insert(x2.begin(), x2.end());  // keeps x's entries for shared keys
        break;
      case 4: {
        // The function is not symmetric, so swapped arguments show up: 1 and 2 give 33, but 2 and
        // 1 give 63. The remainder keeps magnitudes below 100003, so repeated steps cannot
        // overflow int.
        m = Data::Map::intersectionWith([](int a, int b) { return (a * 31 + b) % 100003; }, m, m2);
        Model y;
        for (auto [key, a] : x)
          if (auto it = x2.find(key); it != x2.end()) y[key] = (a * 31 + it->second) % 100003;
        x = y;
        break;
      }
      case 5:
        if (rng() % 2) {
          // A small side: looked up by splitting rather than merged.
          M tiny;
          Model y;
          // Takes about one entry in twenty from x2. The expected values below come from x, since
          // intersection keeps the first map's.
          for (auto [key, a] : x2)
            if (rng() % 20 == 0) tiny = tiny.insert(key, a);
          m = Data::Map::intersection(m, tiny);
          for (auto [key, a] : x)
            if (tiny.member(key)) y[key] = a;
          x = y;
          break;
        }
        m = Data::Map::difference(m, m2);
        for (const auto& kv : x2) x.erase(kv.first);
        break;
      case 6: {
        // Only shared keys go through the function: 5 and 8 give -3, while a key found just in m2
        // keeps its value without a change of sign.
        m = Data::Map::unionWith([](int a, int b) { return (a - b) % 1000; }, m, m2);
        for (auto [key, b] : x2) {
          auto it = x.find(key);
          if (it == x.end())
            x[key] = b;
          else
            it->second = (it->second - b) % 1000;
        }
        break;
      }
      default: {
        auto [l, mid, r] = Data::Map::splitLookup(k, m);
        ASSERT_TRUE(Data::Map::valid(l) && Data::Map::valid(r));
        auto it = x.find(k);
        ASSERT_EQ(mid, it == x.end() ? std::nullopt : std::optional<int>(it->second));
        // Both bounds leave k out: for keys 1, 2, 3 and k = 2, l holds 1 and r holds 3.
        ASSERT_EQ(model(l), Model(x.begin(), x.lower_bound(k)));
        ASSERT_EQ(model(r), Model(x.upper_bound(k), x.end()));
        // link and merge put the pieces back.
        m = mid ? Data::Map::link(k, *mid, l, r) : Data::Map::merge(l, r);
      }
    }
    // After a split, x is unchanged, so these checks also require the rejoined map to equal the
    // one that was split.
    ASSERT_TRUE(Data::Map::valid(m));
    ASSERT_EQ(m.size(), x.size());
    ASSERT_EQ(model(m), x);
    // The count comes first because x[k] would insert a missing key and spoil the model.
    ASSERT_EQ(m.lookup(k), x.count(k) ? std::optional<int>(x[k]) : std::nullopt);
    largest = std::max(largest, x.size());
    // Grows to 48 versions, then overwrites random ones, so old and new versions keep being
    // combined.
    if (versions.size() < 48)
      versions.emplace_back(m, x);
    else
      versions[rng() % versions.size()] = {m, x};
  }
  // Reads the surviving versions again at the end: an operation that altered a shared node in
  // place would show here.
  for (const auto& [m, x] : versions) EXPECT_EQ(model(m), x);
  // Guards against a run in which the maps stayed too small to exercise much.
  EXPECT_GT(largest, 100u);
}

TEST(Map, SetOperationsFollowAStdSetModel) {
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    std::set<int> a, b;
    for (int i = 0; i < 40; ++i) a.insert(static_cast<int>(rng() % 60)), b.insert(static_cast<int>(rng() % 60));
    const Set<int> sa = Data::Set::fromList(std::vector<int>(a.begin(), a.end()));
    // b goes in descending and a ascending, so fromList meets both orders.
    const Set<int> sb = Data::Set::fromList(std::vector<int>(b.rbegin(), b.rend()));
    // A failed ASSERT returns from this lambda only; the round carries on with its other checks.
    auto check = [](const Set<int>& s, const std::set<int>& x) {
      ASSERT_TRUE(Data::Set::valid(s));
      ASSERT_EQ(Data::Set::toList(s), std::vector<int>(x.begin(), x.end()));
    };
    std::set<int> u = a, i, d;
    u.insert(b.begin(), b.end());
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(i, i.end()));
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(d, d.end()));
    check(Data::Set::union_(sa, sb), u);
    check(Data::Set::intersection(sa, sb), i);
    check(Data::Set::difference(sa, sb), d);
    const int k = static_cast<int>(rng() % 60);
    auto [l, found, r] = Data::Set::splitMember(k, sa);
    EXPECT_EQ(found, a.count(k) == 1);
    check(l, std::set<int>(a.begin(), a.lower_bound(k)));
    check(r, std::set<int>(a.upper_bound(k), a.end()));
    EXPECT_EQ(Data::Set::isSubsetOf(Data::Set::intersection(sa, sb), sa), true);
  }
}

TEST(Map, EntriesAreStoredAsGivenAndCombinedFirstMapFirst) {
  // Values stay unforced through every operation that does not combine them.
  int forced = 0;
  // The comma expression counts each forcing before it yields v.
  auto lazy = [&forced](int v) { return Kern::Lazy<int>::defer([&forced, v] { return ++forced, v; }); };
  Map<int, Kern::Lazy<int>> a{{1, lazy(10)}, {2, lazy(20)}}, b{{2, lazy(200)}, {3, lazy(300)}};
  auto u = Data::Map::union_(a, b);
  auto i = Data::Map::intersection(a, b);
  auto s = Data::Map::intersectionWith([](const auto& x, const auto& y) { return std::pair(x, y); }, a, b);
  // Must stand before the reads below, which force values.
  EXPECT_EQ(forced, 0);
  EXPECT_EQ(u.find(2)->value(), 20);
  EXPECT_EQ(i.size(), 1u);
  EXPECT_EQ(*s.find(2)->first, 20);
  EXPECT_EQ(*s.find(2)->second, 200);

  // Equal but distinguishable keys: the first map's key is the one kept.
  struct ByFirst {
    // Compares the number alone, so {1, 'l'} and {1, 'r'} count as the same key yet can be told
    // apart.
    bool operator()(const std::pair<int, char>& x, const std::pair<int, char>& y) const { return x.first < y.first; }
  };
  Map<std::pair<int, char>, int, ByFirst> l, r;
  l = l.insert({1, 'l'}, 1);
  r = r.insert({1, 'r'}, 2);
  EXPECT_EQ(Data::Map::union_(l, r).begin()->first.second, 'l');
  EXPECT_EQ(Data::Map::intersectionWith([](int x, int y) { return x + y; }, l, r).begin()->first.second, 'l');
  EXPECT_EQ(Data::Map::intersectionWith([](int x, int y) { return x + y; }, r, l).begin()->first.second, 'r');
}

TEST(Map, MappingFilteringAndFoldsGoInKeyOrder) {
  const M m{{3, 30}, {1, 10}, {2, 20}};
  std::vector<int> seen;
  auto doubled = Data::Map::mapWithKey([&](int k, int v) { return seen.push_back(k), v * 2; }, m);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Data::Map::elems(doubled), (std::vector<int>{20, 40, 60}));
  EXPECT_EQ(Data::Map::keys(Data::Map::mapMaybeWithKey(
                [](int k, int v) { return k == 2 ? std::nullopt : std::optional<int>(v); }, m)),
            (std::vector<int>{1, 3}));
  // The right fold gets the text of the later keys as acc: "3", then "23", then "123". The left
  // fold below grows "1", "12", "123".
  EXPECT_EQ(Data::Map::foldrWithKey([](int k, int, std::string acc) { return std::to_string(k) + acc; },
                                    std::string(), m),
            "123");
  EXPECT_EQ(Data::Map::foldlWithKey([](std::string acc, int k, int) { return acc + std::to_string(k); },
                                    std::string(), m),
            "123");
  // Subtraction exposes the grouping: 10 - (20 - (30 - 0)) is 20.
  EXPECT_EQ(Kern::foldr([](int v, int acc) { return v - acc; }, 0, m), 10 - (20 - 30));
  EXPECT_EQ(Kern::fmap([](int v) { return v + 1; }, m), (M{{1, 11}, {2, 21}, {3, 31}}));
  EXPECT_EQ(Kern::length(m), 3u);
  // Key 1 is in both maps and keeps 10, the first map's value.
  EXPECT_EQ(Kern::Monoid<M>::mappend(m, M{{1, 0}, {9, 9}}), (M{{1, 10}, {2, 20}, {3, 30}, {9, 9}}));
  EXPECT_EQ(Kern::fold(std::vector<Set<int>>{{1}, {3}, {1, 2}}), (Set<int>{1, 2, 3}));
  // Traversal in key order; a Nothing stops it.
  auto t = Kern::traverse([](int v) { return std::optional<int>(v / 10); }, m);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (M{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_TRUE(Data::Map::valid(*t));
  EXPECT_FALSE(Kern::traverse([](int v) { return v == 20 ? std::nullopt : std::optional<int>(v); }, m));
  EXPECT_EQ(m.at(2), 20);
  EXPECT_EQ(KernTest::errorText([&] { (void)m.at(4); }), "Map.!: given key is not an element in the map");
  EXPECT_EQ(Data::Map::lookupMin(m), (std::pair<int, int>{1, 10}));
  // Covers the empty list, tiny sizes, 7 (which fills three levels exactly) and 100 (which fills
  // no level count exactly). The keys 0, 2, 4 and so on are ascending and distinct, as the
  // function's name demands.
  for (int n : {0, 1, 2, 7, 100}) {
    std::vector<std::pair<int, int>> asc;
    for (int i = 0; i < n; ++i) asc.emplace_back(i * 2, i);
    const auto built = Data::Map::fromDistinctAscList(asc);
    EXPECT_TRUE(Data::Map::valid(built));
    EXPECT_EQ(Data::Map::toList(built), asc);
  }
  EXPECT_EQ(Data::Map::lookupMax(m), (std::pair<int, int>{3, 30}));
  EXPECT_EQ(Kern::FunctorWithIndex<Data::Map::MapF<int>>::imap([](int k, int v) { return k + v; }, m),
            (M{{1, 11}, {2, 22}, {3, 33}}));
}

TEST(Map, TextFormsComparisonAndHashing) {
  const M m{{2, -1}, {1, 5}};
  EXPECT_EQ(KernTest::showAt(0, m), "fromList [(1,5),(2,-1)]");
  // Precedence 11 is that of a function's argument, where the text needs parentheses.
  EXPECT_EQ(KernTest::showAt(11, m), "(fromList [(1,5),(2,-1)])");
  EXPECT_EQ(KernTest::showAt(0, M()), "fromList []");
  EXPECT_EQ(KernTest::showAt(0, Set<int>{3, 1, 2}), "fromList [1,2,3]");
  std::ostringstream os;
  os << m << ' ' << Set<int>{4};
  EXPECT_EQ(os.str(), "fromList [(1,5),(2,-1)] fromList [4]");
  // Same entries whatever the insertion order: equal, same hash.
  const M n{{1, 5}, {2, -1}};
  EXPECT_EQ(m, n);
  EXPECT_EQ(Kern::hash(m), Kern::hash(n));
  EXPECT_EQ(std::hash<M>{}(m), std::hash<M>{}(n));
  EXPECT_NE(Kern::hash(m), Kern::hash(M{{1, 5}}));
  // Comparison runs entry by entry in key order: a proper prefix is smaller, and in the next line
  // (1,5) against (1,6) decides although m is longer.
  EXPECT_LT((M{{1, 5}}), m);
  EXPECT_LT(m, (M{{1, 6}}));
  EXPECT_LT((Set<int>{1, 2}), (Set<int>{1, 3}));
  EXPECT_EQ(Kern::hash(Set<int>{1, 2}), Kern::hash(std::vector<int>{1, 2}));
  std::unordered_set<Set<int>, std::hash<Set<int>>> sets{Set<int>{1}, Set<int>{1}};
  EXPECT_EQ(sets.size(), 1u);
}

TEST(Map, AMillionEntriesBuildWalkAndFreeInBoundedStack) {
  const int n = static_cast<int>(KernTest::stackDepth(1000000, 200000));
  M m;
  for (int i = 0; i < n; ++i) m = m.insert(i, i);  // ascending inserts: the rotation path
  ASSERT_TRUE(Data::Map::valid(m));
  long long sum = 0;
  for (const auto& kv : m) sum += kv.second;
  // The sum of 0 to n - 1 needs long long: for a million entries it is 499999500000.
  EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2);
  auto halves = Data::Map::split(n / 2, m);
  // split drops the key n / 2 itself, hence n - 1 entries. The upper half is passed first, so the
  // union cannot count on its arguments being in key order.
  EXPECT_EQ(Data::Map::union_(halves.second, halves.first).size(), static_cast<std::size_t>(n - 1));
}

// Freeing frees the subtrees a node alone holds at once: a hand-built spine
// far deeper than any balanced tree must still be freed in bounded stack,
// and a subtree another map shares must survive its first owner.
TEST(Map, DeepSpinesAndSharedSubtreesAreFreedSafely) {
  const int n = static_cast<int>(KernTest::stackDepth(200000, 50000));
  {
    M spine;
    // Keys run from n down to 1, so the spine is in order but as deep as it is long. That is why
    // only its size is checked, not its validity.
    for (int i = n; i > 0; --i) spine = M::bin(i, i, M(), spine);  // each node the right child of the next
    EXPECT_EQ(spine.size(), static_cast<std::size_t>(n));
  }
  M shared;
  for (int i = 0; i < 1000; ++i) shared = shared.insert(i, i);
  {
    // Both maps hang the same tree under a new root, at keys -1 and 5000 outside its range 0 to
    // 999 so that order holds. Each has 1001 entries, and both are gone before shared is read
    // again.
    const M a = M::bin(-1, -1, M(), shared);
    const M b = M::bin(5000, 5000, shared, M());
    EXPECT_EQ(a.size() + b.size(), 2002u);
  }
  EXPECT_TRUE(Data::Map::valid(shared));
  EXPECT_EQ(model(shared).size(), 1000u);
}

// The merge builds its result's nodes before it links them: a function that
// fails part of the way gives the failure and leaves both maps as they were
// (the sanitizer build sees any node left behind).
TEST(Map, AFailingFunctionMidMergeLeavesBothMapsAsTheyWere) {
  M a, b;
  // a has keys 0 to 299 and b the even keys 0 to 598, so 150 keys are shared and the throw at call
  // 50 falls in the middle of the merge.
  for (int i = 0; i < 300; ++i) a = a.insert(i, i), b = b.insert(2 * i, -i);
  int calls = 0;
  auto f = [&calls](int x, int y) {
    if (++calls == 50) throw std::runtime_error("stop");
    return x + y;
  };
  EXPECT_THROW((void)Data::Map::intersectionWith(f, a, b), std::runtime_error);
  // Exactly 50 calls: the function is not called again after it throws.
  EXPECT_EQ(calls, 50);
  EXPECT_TRUE(Data::Map::valid(a) && Data::Map::valid(b));
  EXPECT_EQ(a.size(), 300u);
  const auto z = Data::Map::intersectionWith([](int x, int y) { return x + y; }, a, b);
  ASSERT_TRUE(Data::Map::valid(z));
  EXPECT_EQ(z.size(), 150u);
  // Key 298 holds 298 in a and, from i = 149, -149 in b.
  EXPECT_EQ(*z.find(298), 298 - 149);
}

}  // namespace
