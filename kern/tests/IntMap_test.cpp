/*
 * Tests a persistent map from 64-bit integer keys to values, held as a binary tree that branches
 * on single key bits. A Bin has a prefix and a one-bit mask; keys with that bit clear go left, the
 * others right, and a Tip holds one key. The shape follows from the key set alone, so many tests
 * compare the text from shape() with that of a map built by plain insertion. Operations return new
 * maps and leave their operands usable, which the random test relies on when it branches from
 * older versions. The last tests build large, deep and shared trees and let them be freed.
 */
#include <Data/IntMap.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <climits>
#include <map>
#include <random>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Data::IntMap::IntMap;
using Data::IntMap::Key;
using M = IntMap<int>;
using Model = std::map<Key, int>;

static_assert(std::ranges::forward_range<M>);

// std::map sorts what it is given, so equal models show that keys and values agree, not that the
// walk was in order; keys() and the million-key walk check the order.
Model model(const M& m) { return Model(m.begin(), m.end()); }

// The shape as text: Tip k, Bin(prefix,mask,l,r).
std::string shape(const M& m) {
  // Values are left out, so maps with equal keys give equal text. In a valid tree each mask is a
  // lower bit than the one above it, which limits the recursion to 64 Bins.
  if (m.isNil()) return "Nil";
  if (m.isTip()) return std::to_string(m.key());
  return "Bin(" + std::to_string(m.prefix()) + "," + std::to_string(m.mask()) + "," + shape(m.left()) + "," +
         shape(m.right()) + ")";
}

// insert returns a new map, hence the assignment in the loop. The values are just the keys cut to
// int, as the shape does not depend on them.
M ofKeys(std::vector<Key> ks) {
  M m;
  for (Key k : ks) m = m.insert(k, static_cast<int>(k));
  return m;
}

TEST(IntMap, ShapesFollowTheKeySetAlone) {
  // 4 is 100 and 6 is 110 in binary. They first differ at bit 2, which becomes the mask; the bits
  // above it, shared by both, give the prefix 4; and 4, with that bit clear, goes left.
  EXPECT_EQ(shape(ofKeys({4, 6})), "Bin(4,2,4,6)");
  const M signs = ofKeys({1, -1});
  // 1 and -1 already differ in the sign bit, so the mask is that bit alone, which is LLONG_MIN as
  // a signed number. The non-negative key has it clear and goes left.
  EXPECT_EQ(signs.mask(), LLONG_MIN);
  EXPECT_EQ(signs.prefix(), 0);
  EXPECT_EQ(signs.left().key(), 1);
  EXPECT_EQ(signs.right().key(), -1);
  // The negative half comes first in key order under a sign-bit root.
  EXPECT_EQ(Data::IntMap::keys(signs), (std::vector<Key>{-1, 1}));
  // At the root, bit 2 parts 1 from 2 and 3; below it bit 1 parts 2 from 3 under the prefix 2. The
  // union therefore has to put 2 inside the other map's tree, not beside it.
  EXPECT_EQ(shape(Data::IntMap::union_(ofKeys({1, 3}), ofKeys({2}))), "Bin(0,2,1,Bin(2,1,2,3))");
  // Any order of insertion, any split between two unions, the same shape.
  std::mt19937 rng(3);
  std::vector<Key> ks{0, 1, 2, 3, 7, 8, 100, -5, -6, LLONG_MIN, LLONG_MAX, 1LL << 40, -(1LL << 40)};
  const std::string want = shape(ofKeys(ks));
  for (int round = 0; round < 50; ++round) {
    std::shuffle(ks.begin(), ks.end(), rng);
    // The cut can be 0, so one side of the union is sometimes the empty map.
    const auto cut = rng() % ks.size();
    const M a = ofKeys(std::vector<Key>(ks.begin(), ks.begin() + static_cast<std::ptrdiff_t>(cut)));
    const M b = ofKeys(std::vector<Key>(ks.begin() + static_cast<std::ptrdiff_t>(cut), ks.end()));
    ASSERT_EQ(shape(ofKeys(ks)), want);
    ASSERT_EQ(shape(Data::IntMap::union_(a, b)), want);
    ASSERT_EQ(shape(Data::IntMap::union_(b, a)), want);
  }
}

TEST(IntMap, ValidRejectsBrokenShapes) {
  const M t4 = M::tip(4, 0), t6 = M::tip(6, 0);
  // M::bin puts together whatever it is given, which makes broken trees possible here. This is the
  // well-formed one; most cases below change one part of it.
  EXPECT_TRUE(Data::IntMap::valid(M::bin(4, 2, t4, t6)));
  EXPECT_FALSE(Data::IntMap::valid(M::bin(4, 2, t6, t4)));        // sides swapped
  EXPECT_FALSE(Data::IntMap::valid(M::bin(4, 3, t4, t6)));        // not one bit
  EXPECT_FALSE(Data::IntMap::valid(M::bin(6, 2, t4, t6)));        // prefix bit set at the mask
  EXPECT_FALSE(Data::IntMap::valid(M::bin(0, 8, t4, t6)));        // 6 has bit 8 clear
  EXPECT_FALSE(Data::IntMap::valid(M::bin(4, 2, t4, M())));       // Nil below a Bin
  const M inner = M::bin(4, 2, t4, t6);
  // The lower Bin has mask 2 under a root with mask 1; masks have to fall on the way down.
  EXPECT_FALSE(Data::IntMap::valid(M::bin(0, 1, M::tip(0, 0), inner)));  // mask not decreasing
  EXPECT_TRUE(Data::IntMap::valid(M()));
}

// Random operations on branched versions against std::map, every result
// checked for the invariants and for the shape of a fresh map of its keys.
TEST(IntMap, RandomOperationsFollowAStdMapModel) {
  std::mt19937_64 rng(17);
  // Mixes three ranges: -32 to 31 for frequent repeats and both signs, any 64-bit value for high
  // masks, and 0 to 4095 for dense subtrees.
  auto key = [&rng]() -> Key {
    switch (rng() % 3) {
      case 0:
        return static_cast<Key>(rng() % 64) - 32;
      case 1:
        return static_cast<Key>(rng());
      default:
        return static_cast<Key>(rng() % 4096);
    }
  };
  std::vector<std::pair<M, Model>> versions{{M(), {}}};
  std::size_t largest = 0;
  for (int step = 0; step < 3000; ++step) {
    // Copies, so that the operation below changes neither the stored map nor its model. The second
    // operand is taken by reference, and may be the same version; it is not used after the list of
    // versions is changed at the end of the step.
    auto [m, x] = versions[rng() % versions.size()];
    const auto& [m2, x2] = versions[rng() % versions.size()];
    const Key k = key();
    const int v = static_cast<int>(rng() % 1000);
    switch (rng() % 7) {
      case 0:
      case 1:
        // A few keys at a time, so that the maps grow past intersections.
        for (int i = 0, n = static_cast<int>(rng() % 24); i <= n; ++i) {
          const Key kk = i == 0 ? k : key();
          m = m.insert(kk, v + i), x[kk] = v + i;
        }
        break;
      case 2: {
        // About half the time an existing key is chosen, since a random 64-bit key would seldom be
        // in the map.
        const Key gone = x.empty() || rng() % 2 ? k : std::next(x.begin(), static_cast<long>(rng() % x.size()))->first;
        const M before = m;
        m = m.erase(gone);
        if (!x.erase(gone)) {
          // Erasing an absent key has to give back the very same root, not an equal copy of it.
          ASSERT_TRUE(Kern::ptrEq(m.rootRef(), before.rootRef()));
        }
        break;
      }
      case 3:
        m = Data::IntMap::union_(m, m2);
        // std::map::insert keeps an entry that is already there, which matches the union's
        // preference for the left map's value.
        x.insert(x2.begin(), x2.end());
        break;
      case 4: {
        // The function is not symmetric, so swapped arguments would show. The remainder keeps
        // values below 100003, and a * 31 + b then stays near 3.2 million at most, well within
        // int.
        m = Data::IntMap::intersectionWithKey([](Key, int a, int b) { return (a * 31 + b) % 100003; }, m, m2);
        Model y;
        for (auto [kk, a] : x)
          if (auto it = x2.find(kk); it != x2.end()) y[kk] = (a * 31 + it->second) % 100003;
        x = y;
        break;
      }
      case 5:
        m = Data::IntMap::difference(m, m2);
        for (const auto& kv : x2) x.erase(kv.first);
        break;
      default:
        m = Data::IntMap::filter([](int a) { return a % 3 != 0; }, m);
        std::erase_if(x, [](const auto& kv) { return kv.second % 3 == 0; });
    }
    ASSERT_TRUE(Data::IntMap::valid(m));
    ASSERT_EQ(model(m), x);
    // The count is tested first because x[k] would add a missing key to the model.
    ASSERT_EQ(m.lookup(k), x.count(k) ? std::optional<int>(x[k]) : std::nullopt);
    M fresh;
    for (auto [kk, vv] : x) fresh = fresh.insert(kk, vv);
    ASSERT_EQ(shape(m), shape(fresh));
    largest = std::max(largest, x.size());
    if (versions.size() < 48)
      versions.emplace_back(m, x);
    else
      versions[rng() % versions.size()] = {m, x};
  }
  // Makes sure the run did reach large maps; intersections, differences and filters keep shrinking
  // them.
  EXPECT_GT(largest, 100u);
}

TEST(IntMap, InterfacesTextFormsAndHashing) {
  const M m{{3, 30}, {-1, 10}, {2, 20}};
  EXPECT_EQ(KernTest::showAt(0, m), "fromList [(-1,10),(2,20),(3,30)]");
  EXPECT_EQ(m.at(-1), 10);
  // On the shared key -1 the left operand's 10 wins over 0.
  EXPECT_EQ(Kern::Monoid<M>::mappend(m, M{{-1, 0}, {9, 9}}), (M{{-1, 10}, {2, 20}, {3, 30}, {9, 9}}));
  EXPECT_EQ(KernTest::errorText([&] { (void)m.at(-7); }), "IntMap.!: key -7 is not an element of the map");
  EXPECT_EQ(KernTest::showAt(11, M()), "(fromList [])");
  std::ostringstream os;
  os << m;
  EXPECT_EQ(os.str(), "fromList [(-1,10),(2,20),(3,30)]");
  EXPECT_EQ(Kern::foldr([](int v, std::string acc) { return std::to_string(v) + ";" + acc; }, std::string(), m),
            "10;20;30;");
  // In key order the steps are 0 * 10 + 0 = 0, then 0 * 10 + 3 = 3, then 3 * 10 + 4 = 34; another
  // order would give another number.
  EXPECT_EQ(Data::IntMap::foldlWithKey([](Key acc, Key k, int) { return acc * 10 + (k + 1); }, Key(0), m), 34);
  std::vector<Key> seen;
  auto mm = Data::IntMap::mapWithKey([&](Key k, int v) { return seen.push_back(k), v + 1; }, m);
  EXPECT_EQ(seen, (std::vector<Key>{-1, 2, 3}));
  EXPECT_EQ(shape(M(mm)), shape(m));
  EXPECT_EQ(Kern::fmap([](int v) { return v / 10; }, m), (M{{-1, 1}, {2, 2}, {3, 3}}));
  auto t = Kern::traverse([](int v) { return std::optional<int>(v + 1); }, m);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (M{{-1, 11}, {2, 21}, {3, 31}}));
  EXPECT_EQ(shape(*t), shape(m));
  EXPECT_EQ(Data::IntMap::mapMaybeWithKey([](Key k, int v) { return k > 0 ? std::optional<int>(v) : std::nullopt; }, m),
            (M{{2, 20}, {3, 30}}));
  EXPECT_EQ(m, (M{{2, 20}, {3, 30}, {-1, 10}}));
  EXPECT_EQ(Kern::hash(m), Kern::hash(M{{2, 20}, {3, 30}, {-1, 10}}));
  EXPECT_NE(Kern::hash(m), Kern::hash(M{{2, 20}}));
  EXPECT_EQ(std::hash<M>{}(m), std::hash<M>{}(M{{2, 20}, {3, 30}, {-1, 10}}));
  EXPECT_LT((M{{-1, 10}}), m);
  EXPECT_LT(m, (M{{-1, 11}}));
  // link of two trees with distinct representatives.
  EXPECT_EQ(shape(Data::IntMap::link(6, M::tip(6, 0), 4, M::tip(4, 0))), "Bin(4,2,4,6)");
}

TEST(IntMap, AMillionKeysBuildWalkAndFreeInBoundedStack) {
  const Key n = KernTest::stackDepth(1000000, 200000);
  M m;
  // The keys are distinct, start at -n and pass zero, so the tree has a sign-bit root as well as
  // many levels below it.
  for (Key i = 0; i < n; ++i) m = m.insert(i * 7919 - n, static_cast<int>(i));
  EXPECT_TRUE(Data::IntMap::valid(m));
  long long count = 0;
  Key last = LLONG_MIN;
  bool ascending = true;
  // The comparison is strict, so a repeated key fails as well as one out of order. Starting from
  // LLONG_MIN is possible because the smallest key is -n.
  for (const auto& kv : m) ascending = ascending && kv.first > last, last = kv.first, ++count;
  EXPECT_TRUE(ascending);
  EXPECT_EQ(count, n);
  EXPECT_EQ(Data::IntMap::difference(m, m).isNil(), true);
}

// A hand-built spine deeper than any valid tree is freed in bounded stack;
// a subtree two maps share survives the first.
TEST(IntMap, DeepSpinesAndSharedSubtreesAreFreedSafely) {
  const Key n = KernTest::stackDepth(200000, 50000);
  {
    M spine = M::tip(0, 0);
    // Each round puts the whole spine so far under a new Bin, so the depth grows by one per key.
    // The tree is freed at the end of the block, where recursion per level would need stack in
    // proportion to n.
    for (Key i = 1; i < n; ++i) spine = M::bin(0, 1, spine, M::tip(i, 0));  // unchecked: only the depth matters
    EXPECT_TRUE(spine.isBin());
  }
  M shared;
  for (Key i = 0; i < 1000; ++i) shared = shared.insert(i, static_cast<int>(i));
  {
    // Both maps hang the same tree below a new root: bit 40 parts the first key from 0 to 999, and
    // the sign bit parts -5. Each has 1001 keys, and both are gone before shared is checked again.
    const M a = Data::IntMap::link(Key{1} << 40, M::tip(Key{1} << 40, 1), 0, shared);
    const M b = Data::IntMap::link(-5, M::tip(-5, 1), 0, shared);
    EXPECT_EQ(a.size() + b.size(), 2002u);
  }
  EXPECT_TRUE(Data::IntMap::valid(shared));
  EXPECT_EQ(shared.size(), 1000u);
}

}  // namespace
