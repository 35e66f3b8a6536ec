// Exact trie shapes: where nodes split, collapse, turn Full, and in which
// order buckets and folds list their entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TrieTestSupport.hpp"

using namespace trietest;
using HM::Kind;

namespace {

using M = HMap<int>;

M build(std::initializer_list<std::pair<std::uint64_t, int>> entries) {
  M m;
  for (auto [h, id] : entries) m = HM::insert(key(h, id), id * 10, m);
  return m;
}

std::vector<int> ids(const M& m) {
  std::vector<int> out;
  for (const auto& k : HM::keys(m)) out.push_back(k.id);
  return out;
}

std::vector<int> bucketIds(const M& t) {
  std::vector<int> out;
  for (const auto& l : t.leaves()) out.push_back(l.key.id);
  return out;
}

TEST(HashMapShapes, TwoSplitsWhereSubkeysFirstDiffer) {
  const M t2 = M::Leaf(0x01, HM::Leaf<HKey, int>{key(0x01, 2), 20});
  const M r = HM::two<HKey, int, HKeyHashing>(0, 0x21, key(0x21, 1), 10, 0x01, t2);
  ASSERT_EQ(r.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(r.bitmap(), 0x2u);
  ASSERT_EQ(r.children().size(), 1u);
  const M& c = r.children()[0];
  ASSERT_EQ(c.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(c.bitmap(), 0x3u);
  EXPECT_EQ(c.children()[0].leaf().key.id, 2);  // [t2's leaf, new leaf]
  EXPECT_EQ(c.children()[1].leaf().key.id, 1);

  const M deep = HM::two<HKey, int, HKeyHashing>(0, 0x8000000000000000ULL, key(0x8000000000000000ULL, 1), 10, 0, t2);
  M t = deep;
  for (int level = 0; level < 12; ++level) {
    ASSERT_EQ(t.kind(), Kind::BitmapIndexed) << level;
    ASSERT_EQ(t.bitmap(), 0x1u) << level;
    ASSERT_EQ(t.children().size(), 1u);
    t = t.children()[0];
  }
  EXPECT_EQ(t.bitmap(), 0x101u);
  EXPECT_EQ(t.children()[0].leaf().key.id, 2);
  EXPECT_EQ(t.children()[1].leaf().key.id, 1);
}

TEST(HashMapShapes, SubkeyArithmetic) {
  EXPECT_EQ(HM::index(0xF000000000000000ULL, 60), 15);
  EXPECT_EQ(HM::mask(0xF000000000000000ULL, 60), std::uint64_t{1} << 15);
  EXPECT_EQ(HM::sparseIndex(0b10110, 0b10000), 2);
  EXPECT_EQ(HM::bitsPerSubkey, 5);
  EXPECT_EQ(HM::maxChildren, 32);
  EXPECT_EQ(HM::subkeyMask, 0x1fu);
  EXPECT_EQ(HM::fullBitmap, 0xFFFFFFFFu);
  std::vector<M> kids(32, M::Leaf(1, HM::Leaf<HKey, int>{key(1, 1), 1}));
  const M full = HM::bitmapIndexedOrFull<HKey, int, HKeyHashing>(0xFFFFFFFF, std::span<const M>(kids));
  const M part = HM::bitmapIndexedOrFull<HKey, int, HKeyHashing>(0x7FFFFFFF, std::span<const M>(kids).first(31));
  EXPECT_EQ(full.kind(), Kind::Full);
  EXPECT_EQ(part.kind(), Kind::BitmapIndexed);
}

TEST(HashMapShapes, CollisionBucketsKeepInsertionOrder) {
  M m = build({{7, 1}, {7, 2}});
  ASSERT_EQ(m.kind(), Kind::Collision);
  EXPECT_EQ(bucketIds(m), (std::vector<int>{1, 2}));  // old entry first
  m = HM::insert(key(7, 3), 30, m);
  EXPECT_EQ(bucketIds(m), (std::vector<int>{1, 2, 3}));  // appended
  m = HM::insert(key(7, 1, /*tag*/ 9), 11, m);
  EXPECT_EQ(bucketIds(m), (std::vector<int>{1, 2, 3}));  // replaced in place
  EXPECT_EQ(m.leaves()[0].key.tag, 9);
  EXPECT_EQ(m.leaves()[0].value, 11);
  EXPECT_EQ(HM::size(m), 3);

  // Deleting from a bucket keeps the others' order; two leaves leave a Leaf.
  M d = HM::delete_(key(7, 2), m);
  EXPECT_EQ(bucketIds(d), (std::vector<int>{1, 3}));
  M d2 = HM::delete_(key(7, 1), d);
  ASSERT_EQ(d2.kind(), Kind::Leaf);
  EXPECT_EQ(d2.hash(), 7u);
  EXPECT_EQ(d2.leaf().key.id, 3);
}

TEST(HashMapShapes, RootTurnsFullAtTheThirtySecondSubkeyAndBack) {
  M m;
  for (int i = 0; i < 31; ++i) m = HM::insert(key(static_cast<std::uint64_t>(i), i), i, m);
  EXPECT_EQ(m.kind(), Kind::BitmapIndexed);
  m = HM::insert(key(31, 31), 31, m);
  ASSERT_EQ(m.kind(), Kind::Full);
  const M less = HM::delete_(key(4, 4), m);
  ASSERT_EQ(less.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(less.bitmap(), 0xFFFFFFFFu & ~(1u << 4));
  EXPECT_EQ(less.children().size(), 31u);
  EXPECT_TRUE(structurallyValid(less));
}

TEST(HashMapShapes, DeletionCollapsesChains) {
  // 0x21 and 0x01 share subkey 1 at shift 0: a one-child chain over a pair.
  M m = build({{0x01, 1}, {0x21, 2}});
  ASSERT_EQ(m.kind(), Kind::BitmapIndexed);
  ASSERT_EQ(m.children().size(), 1u);
  M d = HM::delete_(key(0x21, 2), m);
  ASSERT_EQ(d.kind(), Kind::Leaf);  // the survivor is the root
  EXPECT_EQ(d.leaf().key.id, 1);
  EXPECT_TRUE(HM::null(HM::delete_(key(0x01, 1), d)));

  // A key sharing a bucket's subkeys for two levels pushes the bucket down.
  M c = build({{0x401, 1}, {0x401, 2}});
  M c2 = HM::insert(key(0x801, 3), 30, c);
  ASSERT_EQ(c2.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(c2.bitmap(), 0x2u);
  const M& lvl1 = c2.children()[0];
  ASSERT_EQ(lvl1.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(lvl1.bitmap(), 1u);
  const M& lvl2 = lvl1.children()[0];
  ASSERT_EQ(lvl2.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(lvl2.bitmap(), 0x6u);
  EXPECT_EQ(lvl2.children()[0].node(), c.node());  // the bucket, unchanged
  EXPECT_EQ(lvl2.children()[1].leaf().key.id, 3);
  // Removing the newcomer brings the bucket back to the root.
  M back = HM::delete_(key(0x801, 3), c2);
  EXPECT_EQ(back.node(), c.node());
}

TEST(HashMapShapes, TrieOrderIsLowBitsFirst) {
  const M m = build({{2, 2}, {33, 33}, {1, 1}});
  EXPECT_EQ(ids(m), (std::vector<int>{1, 33, 2}));
  std::vector<int> fromFoldr = HM::foldr(
      [](int v, std::vector<int> acc) {
        acc.insert(acc.begin(), v / 10);
        return acc;
      },
      std::vector<int>{}, m);
  EXPECT_EQ(fromFoldr, (std::vector<int>{1, 33, 2}));
  std::vector<int> fromFoldl = HM::foldlWithKey(
      [](std::vector<int> acc, const HKey& k, int) {
        acc.insert(acc.begin(), k.id);
        return acc;
      },
      std::vector<int>{}, m);
  EXPECT_EQ(fromFoldl, (std::vector<int>{2, 33, 1}));
  std::vector<int> order;
  HM::foldrWithKeyPrime(
      [&](const HKey& k, int, int acc) {
        order.push_back(k.id);
        return acc;
      },
      0, m);
  EXPECT_EQ(order, (std::vector<int>{2, 33, 1}));  // the strict right fold starts at the end
  EXPECT_EQ(HM::elems(m), (std::vector<int>{10, 330, 20}));
}

TEST(HashMapShapes, FoldsWithoutStartingValue) {
  const M m = build({{1, 1}, {2, 2}, {3, 3}});
  // values 10, 20, 30 in trie order
  EXPECT_EQ(Kern::Foldable<Kern::TyConOf<M>>::foldr1([](int a, int b) { return a - b; }, m), 20);
  EXPECT_EQ(Kern::Foldable<Kern::TyConOf<M>>::foldl1([](int a, int b) { return a - b; }, m), -40);
  const M e;
  struct Case {
    const char* text;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"foldr1: empty structure", [&] { Kern::Foldable<Kern::TyConOf<M>>::foldr1(std::minus<int>(), e); }},
      {"foldl1: empty structure", [&] { Kern::Foldable<Kern::TyConOf<M>>::foldl1(std::minus<int>(), e); }},
      {"minimum: empty structure", [&] { Kern::Foldable<Kern::TyConOf<M>>::minimum(e); }},
      {"maximum: empty structure", [&] { Kern::Foldable<Kern::TyConOf<M>>::maximum(e); }},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.text;
    } catch (const Kern::ErrorCall& err) {
      EXPECT_STREQ(err.what(), c.text);
    }
  }
}

TEST(HashMapShapes, UnionJoinsDistinctHashesLikeTwo) {
  const M a = build({{0x21, 1}});
  const M b = build({{0x01, 2}});
  const M u = HM::union_(a, b);
  ASSERT_EQ(u.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(u.bitmap(), 0x2u);
  const M& c = u.children()[0];
  EXPECT_EQ(c.bitmap(), 0x3u);
  EXPECT_EQ(c.children()[0].leaf().key.id, 2);
  EXPECT_EQ(c.children()[1].leaf().key.id, 1);
  // Equal hashes, different keys: one bucket, first map's leaf first.
  const M cu = HM::union_(build({{5, 1}}), build({{5, 2}}));
  ASSERT_EQ(cu.kind(), Kind::Collision);
  EXPECT_EQ(bucketIds(cu), (std::vector<int>{1, 2}));
}

TEST(HashMapShapes, UnionOfBucketsAndLeaves) {
  auto bucket = [](std::initializer_list<std::pair<int, int>> kvs, int tag = 0) {
    M m;
    for (auto [id, v] : kvs) m = HM::insert(key(9, id, tag), v, m);
    return m;
  };
  auto entries = [](const M& m) {
    std::vector<std::pair<int, int>> out;
    for (const auto& [k, v] : HM::toList(m)) out.emplace_back(k.id, v);
    return out;
  };
  using E = std::vector<std::pair<int, int>>;
  // bucket [(a,1),(b,2)] against leaf (b,3): first map's values, key b from the second
  const M u1 = HM::union_(bucket({{1, 1}, {2, 2}}), bucket({{2, 3}}, /*tag*/ 7));
  EXPECT_EQ(entries(u1), (E{{1, 1}, {2, 2}}));
  EXPECT_EQ(u1.leaves()[1].key.tag, 7);
  EXPECT_EQ(entries(HM::union_(bucket({{1, 1}, {2, 2}}), bucket({{3, 3}}))), (E{{1, 1}, {2, 2}, {3, 3}}));
  // leaf (c,3) against buckets
  EXPECT_EQ(entries(HM::union_(bucket({{3, 3}}), bucket({{1, 1}, {2, 2}}))), (E{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(entries(HM::union_(bucket({{3, 3}}), bucket({{1, 1}, {3, 9}}))), (E{{1, 1}, {3, 3}}));
  // bucket against bucket: first map's order, then the second's new keys
  EXPECT_EQ(entries(HM::union_(bucket({{2, 2}, {1, 1}}), bucket({{3, 30}, {1, 10}, {4, 40}}))),
            (E{{2, 2}, {1, 1}, {3, 30}, {4, 40}}));
  // unionWith: f(first, second) in every rule
  auto minus = [](int a, int b) { return a - b; };
  EXPECT_EQ(entries(HM::unionWith(minus, bucket({{3, 3}}), bucket({{1, 1}, {3, 9}}))), (E{{1, 1}, {3, -6}}));
  EXPECT_EQ(entries(HM::unionWith(minus, bucket({{1, 1}, {3, 9}}), bucket({{3, 3}}))), (E{{1, 1}, {3, 6}}));
  EXPECT_EQ(entries(HM::unionWith(minus, bucket({{3, 9}, {1, 1}}), bucket({{1, 5}, {3, 3}}))), (E{{3, 6}, {1, -4}}));
}

TEST(HashMapShapes, UnionArrayByMergesByBit) {
  namespace A = Data::HashMap::Internal::Array;
  const A::Array<std::string> a1{"x", "y"}, a2{"p", "q"};
  const auto r =
      HM::unionArrayBy([](const std::string& a, const std::string& b) { return "c" + a + b; }, 0b101, 0b110, a1, a2);
  EXPECT_EQ(A::toList(r), (std::vector<std::string>{"x", "p", "cyq"}));
}

TEST(HashMapShapes, IntersectionOfBucketsKeepsFirstMapOrder) {
  M first, second;
  for (int id : {1, 2, 3}) first = HM::insert(key(4, id), id, first);
  for (int id : {3, 1}) second = HM::insert(key(4, id, 5), id * 100, second);
  std::vector<int> calls;
  const auto r = HM::intersectionWithKeyRaw(
      [&](const HKey& k, int x, int y) {
        calls.push_back(k.id);
        return x + y;
      },
      first, second);
  ASSERT_EQ(r.kind(), Kind::Collision);
  std::vector<std::pair<int, int>> got;
  for (const auto& l : r.leaves()) {
    got.emplace_back(l.key.id, l.value);
    EXPECT_EQ(l.key.tag, 0);  // the first map's keys
  }
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 101}, {3, 303}}));
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  // One common key gives a Leaf; another hash gives nothing.
  M one;
  one = HM::insert(key(4, 2), 0, one);
  one = HM::insert(key(4, 9), 0, one);
  EXPECT_EQ(HM::intersection(first, one).kind(), Kind::Leaf);
  EXPECT_TRUE(HM::null(HM::intersection(first, build({{5, 1}, {5, 2}}))));
}

// A Leaf met against a bucket, at the root or below a branch, in either
// order: the combining function sees the first map's value first.
TEST(HashMapShapes, IntersectionOfALeafAndABucketInEitherOrder) {
  const M bucket = build({{4, 1}, {4, 2}, {4, 3}});  // values 10, 20, 30
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint64_t, int>> other;  // hash, id
    std::vector<std::pair<int, int>> bucketFirst, otherFirst;
  };
  const Case cases[] = {
      {"common key", {{4, 2}}, {{2, 20007}}, {{2, 7020}}},
      {"common key below a branch", {{4, 2}, {1, 5}}, {{2, 20007}}, {{2, 7020}}},
      {"same hash, other key", {{4, 9}}, {}, {}},
      {"other hash", {{5, 2}}, {}, {}},
      {"other hash below a branch", {{5, 2}, {1, 5}}, {}, {}},
  };
  const auto both = [](const M& a, const M& b) {
    const M r = HM::intersectionWithKeyRaw([](const HKey&, int x, int y) { return x * 1000 + y; }, a, b);
    std::vector<std::pair<int, int>> got;
    for (const auto& [k, v] : HM::toList(r)) got.emplace_back(k.id, v);
    return got;
  };
  for (const Case& c : cases) {
    // Every value of the other map is 7, so the order shows.
    M other;
    for (auto [h, id] : c.other) other = HM::insert(key(h, id), 7, other);
    EXPECT_EQ(both(bucket, other), c.bucketFirst) << c.name;
    EXPECT_EQ(both(other, bucket), c.otherFirst) << c.name;
  }
}

TEST(HashMapShapes, IntersectionOfBranchesNormalises) {
  // Bitmaps 0x6 and 0x3 share subkey 1 only.
  const M a = build({{1, 1}, {2, 2}});
  const M b = build({{0, 0}, {1, 1}});
  const M r = HM::intersection(a, b);
  ASSERT_EQ(r.kind(), Kind::Leaf);
  EXPECT_EQ(r.node(), a.children()[0].node());  // the first map's Leaf itself
  // Full against Full: all pairs survive -> Full; one pair lost -> 31 bits.
  M f1, f2;
  for (int i = 0; i < 32; ++i) {
    f1 = HM::insert(key(static_cast<std::uint64_t>(i), i), i, f1);
    if (i != 6) f2 = HM::insert(key(static_cast<std::uint64_t>(i), i), i, f2);
  }
  f2 = HM::insert(key(6 + 32, 99), 0, f2);  // subkey 6 present, key different
  ASSERT_EQ(f1.kind(), Kind::Full);
  ASSERT_EQ(f2.kind(), Kind::Full);
  EXPECT_EQ(HM::intersection(f1, f1).kind(), Kind::Full);
  const M r2 = HM::intersection(f1, f2);
  ASSERT_EQ(r2.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(r2.bitmap(), 0xFFFFFFFFu & ~(1u << 6));
  EXPECT_TRUE(structurallyValid(r2));
}

TEST(HashMapShapes, FilteringRebuildsAndCollapses) {
  M f;
  for (int i = 0; i < 32; ++i) f = HM::insert(key(static_cast<std::uint64_t>(i), i), i, f);
  const M all = HM::filter([](int) { return true; }, f);
  ASSERT_EQ(all.kind(), Kind::Full);
  EXPECT_NE(all.node(), f.node());                              // a new Full node
  EXPECT_EQ(all.children()[3].leaf().key.id, 3);                // the records, copied over
  const M less = HM::filter([](int v) { return v != 9; }, f);
  EXPECT_EQ(less.bitmap(), 0xFFFFFFFFu & ~(1u << 9));
  // A bucket left with one leaf becomes a Leaf with the bucket's hash.
  M c;
  for (int id : {1, 2, 3}) c = HM::insert(key(12, id), id, c);
  const M one = HM::filter([](int v) { return v == 2; }, c);
  ASSERT_EQ(one.kind(), Kind::Leaf);
  EXPECT_EQ(one.hash(), 12u);
  // A branch left with one inner child stays a one-child node over it.
  const M deep = build({{0x01, 1}, {0x21, 2}, {0x02, 3}});
  const M kept = HM::filter([](int v) { return v != 30; }, deep);
  ASSERT_EQ(kept.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(kept.bitmap(), 0x2u);
  EXPECT_EQ(kept.children()[0].kind(), Kind::BitmapIndexed);
  EXPECT_TRUE(HM::null(HM::filter([](int) { return false; }, deep)));
}

TEST(HashMapShapes, ComposeKeepsTheShapeOfTheInnerMap) {
  HM::HashMap<int, int> bc;
  for (int i = 0; i < 40; ++i) bc = HM::insert(i, i * 7, bc);
  M ab;
  for (int i = 0; i < 32; ++i) ab = HM::insert(key(static_cast<std::uint64_t>(i), i), i == 5 ? 1000 : i, ab);
  ASSERT_EQ(ab.kind(), Kind::Full);
  const auto ac = HM::compose(bc, ab);
  ASSERT_EQ(ac.kind(), Kind::BitmapIndexed);
  EXPECT_EQ(ac.bitmap(), 0xFFFFFFFFu & ~(1u << 5));
  EXPECT_EQ(*HM::lookup(key(7, 7), ac), 49);
  M bucket;
  for (int id : {1, 2, 3}) bucket = HM::insert(key(3, id), id, bucket);
  const auto cb = HM::compose(bc, bucket);
  ASSERT_EQ(cb.kind(), Kind::Collision);
  EXPECT_EQ(cb.leaves()[2].value, 21);
  HM::HashMap<int, int> only2 = HM::singleton<int, int>(2, 5);
  EXPECT_EQ(HM::compose(only2, bucket).kind(), Kind::Leaf);
  EXPECT_TRUE(HM::null(HM::compose(HM::HashMap<int, int>(), bucket)));
}

TEST(HashMapShapes, MapsAndTraversalsKeepTheShape) {
  M m;
  for (int id : {1, 2, 3}) m = HM::insert(key(12, id), id, m);
  m = HM::insert(key(0x2c, 4), 4, m);
  m = HM::insert(key(1, 5), 5, m);
  const auto mapped = HM::mapWithKey([](const HKey& k, int v) { return k.id * 1000 + v; }, m);
  const auto traversed = HM::traverseWithKey<Kern::IdentityF>(
      [](const HKey& k, int v) { return Kern::Identity<int>{k.id * 1000 + v}; }, m);
  for (const auto* r : {&mapped, &traversed.value}) {
    std::vector<int> got;
    for (const auto& [k, v] : HM::toList(*r)) got.push_back(v);
    EXPECT_EQ(got, (std::vector<int>{5005, 1001, 2002, 3003, 4004}));
    ASSERT_EQ(r->kind(), m.kind());
    EXPECT_EQ(r->bitmap(), m.bitmap());
    EXPECT_TRUE(structurallyValid(*r));
  }
}

}  // namespace

namespace {

// The header's counts have bounds: a reference count near 2^31 pins the
// node (it outlives its handles rather than being freed under one), a
// bucket's size is not bounded by the header's 16 bits, and a hand-built
// branch past them is refused instead of being miscounted.
TEST(HashMapShapes, HeaderCountsKeepTheirBounds) {
  const M leaf = M::Leaf(0x01, HM::Leaf<HKey, int>{key(0x01, 1), 10});
  auto* n = const_cast<M::NodeT*>(leaf.node());
  n->refs = 0x7FFFFFFFu;
  {
    const M a = leaf, b = leaf;
    EXPECT_EQ(n->refs, M::NodeT::pinnedRefs);
  }
  EXPECT_EQ(n->refs, M::NodeT::pinnedRefs);
  EXPECT_EQ(leaf.leaf().value, 10);
  n->refs = 1;  // as it was, so the node is freed with the handle

  std::vector<HM::Leaf<HKey, int>> ls;
  for (int i = 0; i < 70000; ++i) ls.push_back({key(0x05, i), i});
  const M bucket = M::Collision(0x05, std::span<const HM::Leaf<HKey, int>>(ls));
  EXPECT_EQ(bucket.arity(), 70000u);
  EXPECT_EQ(bucket.leaves()[69999].value, 69999);

  const std::vector<M> many(65536, leaf);
  EXPECT_THROW((void)M::BitmapIndexed(0x3, std::span<const M>(many)), std::length_error);
  EXPECT_EQ(leaf.node()->refCount(), many.size() + 1);  // nothing kept of the refused node
}

}  // namespace

namespace {

// Leaf children live inside their branch, whichever way the branch was made
// (persistent inserts, bulk construction, a hand-built branch), and read as
// Leaf positions; a lone entry stays a Leaf node of its own.
TEST(HashMapShapes, LeafChildrenAreRecordsInsideTheirBranch) {
  auto allRecords = [](const M& t) {
    for (const auto& c : t.children())
      if (c.kind() == Kind::Leaf && !c.record()) return false;
    return true;
  };
  const M one = build({{0x01, 1}});
  EXPECT_EQ(one.kind(), Kind::Leaf);
  EXPECT_EQ(one.record(), nullptr);

  const M persistent = build({{0x01, 1}, {0x02, 2}, {0x03, 3}});
  ASSERT_EQ(persistent.kind(), Kind::BitmapIndexed);
  EXPECT_TRUE(allRecords(persistent));

  std::vector<std::pair<HKey, int>> ps;
  for (int i = 0; i < 40; ++i) ps.emplace_back(key(static_cast<std::uint64_t>(i), i), i);
  const M bulk = HM::fromList<HKey, int, HKeyHashing>(ps);
  ASSERT_EQ(bulk.kind(), Kind::Full);
  EXPECT_TRUE(allRecords(bulk));
  for (const auto& c : bulk.children()) {
    if (c.kind() == Kind::BitmapIndexed) {
      EXPECT_TRUE(allRecords(c));
    }
  }

  const M leaf = M::Leaf(0x04, HM::Leaf<HKey, int>{key(0x04, 4), 40});
  const M hand = HM::checked::BitmapIndexed<M>(0x11, std::vector<M>{M::Leaf(0x00, {key(0x00, 5), 50}), leaf});
  EXPECT_TRUE(allRecords(hand));
  EXPECT_TRUE(structurallyValid(hand));
  EXPECT_EQ(hand.children()[1].leaf().value, 40);
  EXPECT_TRUE(ptrEq(hand.children()[1], hand.children()[1]));  // the same record
  EXPECT_FALSE(ptrEq(hand.children()[0], hand.children()[1]));
}

}  // namespace
