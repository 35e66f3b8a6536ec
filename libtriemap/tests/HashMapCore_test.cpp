// Behaviour of the map's operations: what they evaluate, compare and call,
// what they share, and what they return unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <Data/HashMap/Lazy.hpp>
#include <Kern/Cpu.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Lazy.hpp>

#include "support/TrieTestSupport.hpp"

using namespace trietest;
using HM::Kind;
using LI = Kern::Lazy<int>;

namespace {

LI boom() { return LI::failing(Kern::ErrorCall("boom")); }

using M = HMap<int>;
using ML = HMap<LI>;

M build(std::initializer_list<std::pair<std::uint64_t, int>> entries) {
  M m;
  for (auto [h, id] : entries) m = HM::insert(key(h, id), id * 10, m);
  return m;
}

// ---------------------------------------------------------------------------
// Nodes and lookup.

TEST(HashMapCore, SingletonAndLookupsNeverForceValues) {
  const ML m = HM::singleton<HKey, LI, HKeyHashing>(key(3, 1), boom());
  EXPECT_EQ(m.kind(), Kind::Leaf);
  EXPECT_EQ(HM::size(m), 1);
  EXPECT_TRUE(HM::member(key(3, 1), m));
  ASSERT_TRUE(HM::lookup(key(3, 1), m).has_value());
  const auto r = HM::lookupRecordCollision(3, key(3, 1), m);
  ASSERT_TRUE(r.isPresent());
  EXPECT_EQ(r.index, -1);
  EXPECT_THROW(HM::lookupResToMaybe(r)->force(), Kern::ErrorCall);
  // findWithDefault touches only the chosen value.
  EXPECT_THROW(HM::findWithDefault(LI(7), key(3, 1), m).force(), Kern::ErrorCall);
  EXPECT_EQ(HM::findWithDefault(LI(7), key(4, 2), m).force(), 7);
  EXPECT_THROW(HM::lookupDefault(boom(), key(3, 1), m).force(), Kern::ErrorCall);
}

TEST(HashMapCore, LookupComparesOnlyEqualHashWords) {
  struct Case {
    const char* what;
    M map;
    HKey k;
    bool found;
    int hashes, eqs;
  };
  M bucket;
  for (int id : {1, 2, 3}) bucket = HM::insert(key(8, id), id, bucket);
  const Case cases[] = {
      {"empty map", M(), key(1, 1), false, 1, 0},
      {"other hash at the leaf", build({{1, 1}}), key(0x21, 1), false, 1, 0},
      {"same hash, other key", build({{1, 1}}), key(1, 2), false, 1, 1},
      {"present in a leaf", build({{1, 1}, {2, 2}}), key(2, 2), true, 1, 1},
      {"bucket, last key", bucket, key(8, 3), true, 1, 3},
      {"bucket, absent key", bucket, key(8, 4), false, 1, 3},
  };
  for (const auto& c : cases) {
    Calls::reset();
    EXPECT_EQ(HM::member(c.k, c.map), c.found) << c.what;
    EXPECT_EQ(Calls::hash, c.hashes) << c.what;
    EXPECT_EQ(Calls::eq, c.eqs) << c.what;
  }
  EXPECT_EQ(HM::lookupRecordCollisionRaw(8, key(8, 3), bucket).index, 2);
  EXPECT_EQ(HM::lookupMaybe(bucket, key(8, 2)), HM::lookup(key(8, 2), bucket));
  EXPECT_EQ(HM::lookupPrime(8, key(8, 2), bucket), std::optional<int>(2));
}

// The descent exists twice, plain and built for the population-count
// instruction; lookups take the second where the processor has it. Both
// must find the same records in every kind of position: records held in
// branches, Leaf nodes left as children by in-place building, buckets, deep
// one-child chains, bitmaps of one child and of 32.
TEST(HashMapCore, BothDescentsFindTheSameRecords) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  EXPECT_EQ(Kern::Cpu::hasPopcnt, static_cast<bool>(__builtin_cpu_supports("popcnt")));
#endif
  std::vector<HKey> keys;
  for (int id = 0; id < 3000; ++id) {
    // Spread words, buckets of three, and words that differ only in the top
    // subkey (chains down to the last level).
    const std::uint64_t h = id % 3 == 0   ? static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ULL
                            : id % 3 == 1 ? static_cast<std::uint64_t>(id / 9) * 0xD1B54A32D192ED03ULL
                                          : (static_cast<std::uint64_t>(id % 7) << 60) | 0x5;
    keys.push_back(key(h, id));
  }
  M built, inPlace;
  for (const auto& k : keys) {
    built = HM::insert(k, k.id, built);
    inPlace = HM::unsafeInsert(k, k.id, std::move(inPlace));
  }
  const M one = build({{7, 1}});
  for (const M* m : std::initializer_list<const M*>{&built, &inPlace, &one}) {
    ASSERT_TRUE(HM::Debug::isValid(*m));
    for (int id = 0; id < 3200; ++id) {
      const HKey k = id < 3000 ? keys[static_cast<std::size_t>(id)] : key(static_cast<std::uint64_t>(id) << 7, id);
      const auto plain = HM::detail::descend(k.hash, k, m->node());
      const auto clone = HM::detail::descendPopcnt(k.hash, k, m->node());
      EXPECT_EQ(plain.leaf, clone.leaf) << id;
      EXPECT_EQ(plain.index, clone.index) << id;
      EXPECT_EQ(m->find(k), plain.leaf ? &plain.leaf->value : nullptr) << id;
      if (m != &one) {
        EXPECT_EQ(plain.leaf != nullptr, id < 3000) << id;
      }
    }
  }
}

TEST(HashMapCore, BangReportsTheMissingKeyWithItsCallSite) {
  const M m = build({{1, 1}});
  EXPECT_EQ(HM::at(m, key(1, 1)), 10);
  const Kern::CallStack callers{Kern::CallSite{"f", Kern::SrcLoc{"app", "Main", "Main.hs", 3, 1, 3, 9}}};
  try {
    (void)HM::at(m, key(2, 2), callers);
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "Data.HashMap.Internal.(!): key not found");
    ASSERT_TRUE(e.callStack());
    ASSERT_EQ(e.callStack()->size(), 2u);
    const auto& top = e.callStack()->front();
    EXPECT_EQ(top.function, "error");
    EXPECT_EQ(top.loc.module, "Data.HashMap.Internal");
    EXPECT_EQ(top.loc.file, "./Data/HashMap/Internal");
    EXPECT_EQ((std::vector<int>{top.loc.startLine, top.loc.startCol, top.loc.endCol}), (std::vector<int>{774, 16, 21}));
    EXPECT_EQ(e.callStack()->back(), callers.front());
  }
  try {
    (void)HM::at(m, key(2, 2), callers, /*frozen*/ true);
    FAIL();
  } catch (const Kern::ErrorCall& e) {
    EXPECT_EQ(*e.callStack(), callers);
  }
}

TEST(HashMapCore, BucketHelpers) {
  using L = HM::Leaf<HKey, int>;
  const std::vector<L> ls{{key(1, 1), 1}, {key(1, 2), 2}};
  EXPECT_EQ(HM::indexOf<HKeyHashing>(key(1, 2), std::span<const L>(ls)), std::optional<std::int64_t>(1));
  EXPECT_EQ(HM::indexOf<HKeyHashing>(key(1, 3), std::span<const L>(ls)), std::nullopt);
  // The first leaf with an equal key decides, even if a later one would pass.
  const std::vector<L> l1{{key(1, 1), 5}};
  const std::vector<L> l2{{key(1, 1), 0}, {key(1, 1), 9}};
  auto le = [](int a, int b) { return a <= b; };
  EXPECT_FALSE(HM::subsetArray<HKeyHashing>(le, std::span<const L>(l1), std::span<const L>(l2)));
  EXPECT_FALSE(HM::subsetArray<HKeyHashing>(le, std::span<const L>(l2), std::span<const L>(l1)));  // longer
  const M a = build({{1, 1}}), b = build({{1, 1}});
  EXPECT_TRUE(HM::ptrEq(a, a));
  EXPECT_FALSE(HM::ptrEq(a, b));
  EXPECT_TRUE(HM::null(M()));
  EXPECT_FALSE(HM::null(a));
  EXPECT_EQ(HM::size(M()), 0);
}

// ---------------------------------------------------------------------------
// Insertion and deletion.

TEST(HashMapCore, InsertReturnsTheInputWhenTheValueIsTheSameObject) {
  const LI v(5);
  ML m;
  m = HM::insert(key(1, 1), v, m);
  m = HM::insert(key(2, 2), LI(6), m);
  EXPECT_EQ(HM::insert(key(1, 1, 9), v, m).node(), m.node());  // same reference
  const ML m2 = HM::insert(key(1, 1, 9), LI(5), m);            // equal, not the same
  EXPECT_NE(m2.node(), m.node());
  const auto l = HM::toList(m2);
  EXPECT_EQ(l[0].first.tag, 9);  // the new key object replaced the old
  // Deleting an absent key is the identity as well.
  EXPECT_EQ(HM::delete_(key(3, 3), m).node(), m.node());
  EXPECT_EQ(HM::delete_(key(1, 2), m).node(), m.node());  // same hash, other key
  EXPECT_TRUE(HM::null(HM::delete_(key(1, 1), HM::delete_(key(2, 2), m))));
}

TEST(HashMapCore, PersistentUpdatesShareUntouchedNodes) {
  M m;
  for (int i = 0; i < 1000; ++i) m = HM::insert(key(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL, i), i, m);
  const M before = m;
  const M after = HM::insert(key(77 * 0x9E3779B97F4A7C15ULL, 77), -1, m);
  EXPECT_EQ(*HM::lookup(key(77 * 0x9E3779B97F4A7C15ULL, 77), before), 77);
  EXPECT_EQ(*HM::lookup(key(77 * 0x9E3779B97F4A7C15ULL, 77), after), -1);
  std::size_t shared = 0;
  for (std::size_t i = 0; i < before.children().size(); ++i)
    shared += before.children()[i].node() == after.children()[i].node();
  EXPECT_EQ(shared + 1, before.children().size());  // only one root child copied
}

// Hash word of a key at subkey `at` of the root, `below` one level down.
std::uint64_t placed(std::uint64_t at, std::uint64_t below = 0) { return at | (below << 5); }

// The entries of a map by key id, and its root's children as (kind, node).
template <class Map>
std::map<int, typename Map::mapped_type> entriesOf(const Map& m) {
  std::map<int, typename Map::mapped_type> r;
  for (const auto& [k, v] : HM::toList(m)) r.emplace(k.id, v);
  return r;
}

// Every path edit of a branch whose children mix records and nodes, at
// the front, the middle and the end: the result holds what the edit says,
// the source is unchanged, and the untouched child nodes are shared. With
// int values the records are copied as bytes, with strings one by one.
template <class V>
void editsOfAMixedBranch(V (*val)(int)) {
  using Map = HMap<V>;
  Map m;
  // Subkeys 1, 5, 9: records; 3 and 7: nodes of two records each.
  for (auto [h, id] : std::initializer_list<std::pair<std::uint64_t, int>>{
           {placed(1), 1}, {placed(3, 1), 31}, {placed(3, 2), 32}, {placed(5), 5}, {placed(7, 1), 71}, {placed(7, 2), 72}, {placed(9), 9}})
    m = HM::insert(key(h, id), val(id), m);
  ASSERT_EQ(m.kind(), Kind::BitmapIndexed);
  const auto base = entriesOf(m);
  struct Case {
    const char* what;
    std::function<Map(const Map&)> edit;
    std::function<void(std::map<int, V>&)> expect;
  };
  const Case cases[] = {
      {"record -> record", [&](const Map& t) { return HM::insert(key(placed(1), 1), val(100), t); },
       [&](auto& e) { e[1] = val(100); }},
      {"record -> node", [&](const Map& t) { return HM::insert(key(placed(5, 3), 53), val(53), t); },
       [&](auto& e) { e[53] = val(53); }},
      {"node -> node", [&](const Map& t) { return HM::insert(key(placed(7, 3), 73), val(73), t); },
       [&](auto& e) { e[73] = val(73); }},
      {"node -> record", [&](const Map& t) { return HM::delete_(key(placed(3, 1), 31), t); },
       [&](auto& e) { e.erase(31); }},
      {"record inserted first", [&](const Map& t) { return HM::insert(key(placed(0), 0), val(0), t); },
       [&](auto& e) { e[0] = val(0); }},
      {"record inserted between nodes", [&](const Map& t) { return HM::insert(key(placed(4), 4), val(4), t); },
       [&](auto& e) { e[4] = val(4); }},
      {"record inserted last", [&](const Map& t) { return HM::insert(key(placed(31), 131), val(131), t); },
       [&](auto& e) { e[131] = val(131); }},
      {"record removed", [&](const Map& t) { return HM::delete_(key(placed(5), 5), t); },
       [&](auto& e) { e.erase(5); }},
      {"node removed",
       [&](const Map& t) { return HM::detail::removeChild<Map>(t.bitmap() & ~HM::Bitmap{1 << 7}, t.children(), 3); },
       [&](auto& e) { e.erase(71), e.erase(72); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Map r = c.edit(m);
    auto want = base;
    c.expect(want);
    EXPECT_EQ(entriesOf(r), want);
    EXPECT_TRUE(structurallyValid(r));
    EXPECT_EQ(entriesOf(m), base);
    std::size_t shared = 0;
    for (const auto& a : m.children())
      for (const auto& b : r.children()) shared += a.kind() != Kind::Leaf && a.node() == b.node();
    EXPECT_GE(shared, 1u);
  }
}

TEST(HashMapCore, PathEditsOfAMixedBranch) {
  editsOfAMixedBranch<int>([](int i) { return i; });
  editsOfAMixedBranch<std::string>([](int i) { return "value " + std::to_string(i) + " beyond the short buffer"; });
  editsOfAMixedBranch<bool>([](int i) { return i % 2 == 0; });
}

// The 70 Leaf children of a hand-built branch under a bitmap of all 64
// bits (child i: hash word, id and value i), and the values of a branch's
// Leaf children in order.
std::vector<M> pastSixtyFourChildren() {
  std::vector<M> cs;
  for (int i = 0; i < 70; ++i) cs.push_back(M::Leaf(static_cast<std::uint64_t>(i), {key(static_cast<std::uint64_t>(i), i), i}));
  return cs;
}
std::vector<int> childValues(const M& b) {
  std::vector<int> r;
  for (const auto& c : b.children()) r.push_back(c.leaf().value);
  return r;
}

// A hand-built branch of more than 64 children, edited below and above the
// 64th: those past it stay nodes of their own, and every child comes over.
TEST(HashMapCore, PathEditsOfABranchPastSixtyFourChildren) {
  const std::vector<M> cs = pastSixtyFourChildren();
  const M t = M::BitmapIndexed(~HM::Bitmap{0}, cs);
  const auto ids = childValues;
  std::vector<int> want;
  for (int i = 0; i < 70; ++i) want.push_back(i);
  // A record held inside a branch, as the new child.
  const M holder = build({{1, 50}, {2, 500}});
  ASSERT_TRUE(holder.children()[1].record());
  for (std::size_t at : {std::size_t{3}, std::size_t{66}}) {
    SCOPED_TRACE(at);
    const M leaf = holder.children()[1];
    auto w = want;
    w[at] = 5000;
    EXPECT_EQ(ids(HM::detail::withChild(t, at, leaf)), w);
    w = want;
    w.insert(w.begin() + static_cast<std::ptrdiff_t>(at), 5000);
    EXPECT_EQ(ids(HM::detail::insertChild(~HM::Bitmap{0}, t.children(), at, leaf)), w);
    w = want;
    w.erase(w.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(ids(HM::detail::removeChild(~HM::Bitmap{0}, t.children(), at)), w);
    EXPECT_EQ(ids(t), want);
    // Built from handles, a record past the 64th child is a node of its own.
    auto built = cs;
    built[at] = leaf;
    w = want;
    w[at] = 5000;
    EXPECT_EQ(ids(M::BitmapIndexed(~HM::Bitmap{0}, built)), w);
  }
}

// The same branch rebuilt by the filters and compose: each kept child comes
// over, none is read from past the buffer of a trie's 32.
TEST(HashMapCore, FiltersOfABranchPastSixtyFourChildren) {
  const M t = M::BitmapIndexed(~HM::Bitmap{0}, pastSixtyFourChildren());
  const auto ids = childValues;
  for (int drop : {-1, 3, 40, 66}) {
    SCOPED_TRACE(drop);
    std::vector<int> want;
    for (int i = 0; i < 70; ++i)
      if (i != drop) want.push_back(i);
    EXPECT_EQ(ids(HM::filter([&](int v) { return v != drop; }, t)), want);
    EXPECT_EQ(ids(HM::mapMaybe([&](int v) { return v != drop ? std::optional<int>(v) : std::nullopt; }, t)), want);
    std::vector<std::pair<int, int>> kept;
    for (int i : want) kept.emplace_back(i, i);
    EXPECT_EQ(ids(HM::compose(HM::fromList<int, int>(kept), t)), want);
  }
  EXPECT_EQ(ids(t).size(), 70u);  // the source as it was
}

// A path copy takes one reference on each sibling node and the copy's
// release gives it back: with plain counts while the process has one
// thread, with atomic ones after it has started another.
TEST(HashMapCore, PathCopiesCountSiblingNodesOnOneThreadAndMany) {
  M m;
  for (int i = 0; i < 3000; ++i) m = HM::insert(key(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL, i), i, m);
  ASSERT_EQ(m.kind(), Kind::Full);
  auto counts = [&] {
    std::vector<std::size_t> r;
    const HM::detail::Borrowed<M> root(m);
    for (std::size_t i = 0; i < root.count(); ++i) r.push_back(root.childAt(i).node()->refCount());
    return r;
  };
  auto check = [&] {
    const auto before = counts();
    const HKey k = key(0x1234567ULL << 20 | 7, -1);
    {
      const M r = HM::insert(k, -1, m);
      const auto during = counts();
      std::size_t raised = 0;
      for (std::size_t i = 0; i < before.size(); ++i) raised += during[i] == before[i] + 1;
      EXPECT_EQ(raised + 1, before.size());  // all but the copied child
      EXPECT_EQ(*HM::lookup(k, r), -1);
    }
    EXPECT_EQ(counts(), before);
    EXPECT_FALSE(HM::member(k, m));
  };
  check();
  std::thread([&] { check(); }).join();
  EXPECT_FALSE(Kern::soleThread());
  check();
}

TEST(HashMapCore, WorkersWithKnownPresence) {
  M m;
  for (int id : {1, 2, 3}) m = HM::insert(key(6, id), id, m);
  m = HM::insert(key(7, 4), 4, m);
  auto r = HM::lookupRecordCollisionRaw(6, key(6, 2), m);
  ASSERT_TRUE(r.present());
  const M replaced = HM::insertKeyExists(r.index, 6, key(6, 2, 5), 20, m);
  EXPECT_EQ(*HM::lookup(key(6, 2), replaced), 20);
  EXPECT_EQ(HM::size(replaced), 4);
  const M removed = HM::deleteKeyExists(r.index, 6, key(6, 2), m);
  EXPECT_FALSE(HM::member(key(6, 2), removed));
  EXPECT_EQ(HM::size(removed), 3);
  EXPECT_TRUE(structurallyValid(removed));
  const M added = HM::insertNewKey(6, key(6, 9), 9, m);
  EXPECT_EQ(HM::keys(added)[3].id, 9);  // appended to the bucket
}

// A negative collision position on a bucket used to drop the whole bucket
// and leave an inner Empty; it is now refused and the map stays intact.
TEST(HashMapCore, InsertKeyExistsRefusesAPositionThatDoesNotFit) {
  M m;
  for (int id : {1, 2}) m = HM::insert(key(6, id), id, m);
  m = HM::insert(key(7, 3), 3, m);
  EXPECT_THROW((void)HM::insertKeyExists(-1, 6, key(6, 1), 0, m), Kern::ErrorCall);
  EXPECT_THROW((void)HM::insertKeyExists(2, 6, key(6, 1), 0, m), Kern::ErrorCall);
  EXPECT_THROW((void)HM::insertKeyExists(-1, 8, key(8, 1), 0, m), Kern::ErrorCall);  // no such path
  EXPECT_THROW((void)HM::deleteKeyExists(-1, 6, key(6, 1), m), Kern::ErrorCall);
  EXPECT_THROW((void)HM::deleteKeyExists(5, 6, key(6, 1), m), Kern::ErrorCall);
  EXPECT_EQ(HM::size(m), 3);
  EXPECT_TRUE(structurallyValid(m));
}

// Nodes built outside the library go through builders that test the
// node's own invariants, so a bad node is refused where it is made.
TEST(HashMapCore, CheckedNodeBuildersRefuseBrokenNodes) {
  using L = HM::Leaf<HKey, int>;
  namespace C = HM::checked;
  const M l1 = C::Leaf<M>(L{key(1, 1), 1});
  const M l2 = C::Leaf<M>(L{key(2, 2), 2});
  const M b = C::BitmapIndexed<M>(0x6, std::vector<M>{l1, l2});
  EXPECT_TRUE(structurallyValid(b));
  const M inner =
      C::BitmapIndexed<M>(0x3, std::vector<M>{C::Leaf<M>(L{key(0x20, 3), 3}), C::Leaf<M>(L{key(0x40, 4), 4})});
  EXPECT_EQ(C::BitmapIndexed<M>(0x1, std::vector<M>{inner}).kind(), Kind::BitmapIndexed);
  const std::vector<L> bucket{{key(5, 1), 1}, {key(5, 2), 2}};
  EXPECT_EQ(HM::size(C::Collision<M>(5, std::span<const L>(bucket))), 2);
  std::vector<M> thirtyTwo;
  for (int i = 0; i < 32; ++i) thirtyTwo.push_back(C::Leaf<M>(L{key(static_cast<std::uint64_t>(i), i), i}));
  EXPECT_EQ(C::Full<M>(std::span<const M>(thirtyTwo)).kind(), Kind::Full);
  struct Case {
    const char* what;
    std::function<void()> build;
  };
  const std::vector<L> dup{{key(5, 1), 1}, {key(5, 1), 2}};
  const std::vector<L> wrongHash{{key(5, 1), 1}, {key(6, 2), 2}};
  const std::vector<L> single{{key(5, 1), 1}};
  const Case cases[] = {
      {"bitmap/count mismatch",
       [&] {
         C::BitmapIndexed<M>(0x7, std::vector<M>{l1, l2});
       }},
      {"bits above 31",
       [&] {
         C::BitmapIndexed<M>(0x100000002ULL, std::vector<M>{l1, l2});
       }},
      {"lone leaf child", [&] { C::BitmapIndexed<M>(0x2, std::vector<M>{l1}); }},
      {"empty child",
       [&] {
         C::BitmapIndexed<M>(0x6, std::vector<M>{l1, M()});
       }},
      {"full bitmap in BitmapIndexed", [&] { C::BitmapIndexed<M>(0xFFFFFFFF, thirtyTwo); }},
      {"Full of 31", [&] { C::Full<M>(std::span<const M>(thirtyTwo).first(31)); }},
      {"leaf hash not the key's",
       [&] {
         C::Leaf<M>(9, L{key(1, 1), 1});
       }},
      {"bucket of one", [&] { C::Collision<M>(5, std::span<const L>(single)); }},
      {"bucket duplicate", [&] { C::Collision<M>(5, std::span<const L>(dup)); }},
      {"bucket hash mismatch", [&] { C::Collision<M>(5, std::span<const L>(wrongHash)); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.build(), Kern::ErrorCall) << c.what;
}

TEST(HashMapCore, BucketMergeAndUpdate) {
  using L = HM::Leaf<HKey, int>;
  const std::vector<L> a1{{key(1, 1), 1}, {key(1, 2), 2}};
  const std::vector<L> a2{{key(1, 2, 7), 20}, {key(1, 3), 3}};
  const auto r = HM::updateOrConcatWithKey<HKeyHashing>([](const HKey& k, int x, int y) { return k.id * 100 + x + y; },
                                                        std::span<const L>(a1), std::span<const L>(a2));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ((std::vector<int>{r[0].value, r[1].value, r[2].value}), (std::vector<int>{1, 222, 3}));
  EXPECT_EQ(r[1].key.tag, 0);  // the key of a1
  const std::vector<HM::Leaf<HKey, LI>> ls{{key(1, 1), LI(1)}};
  EXPECT_FALSE(HM::updateWithRaw<HKeyHashing>([](const LI& v) { return v; }, key(1, 1),
                                              std::span<const HM::Leaf<HKey, LI>>(ls)));
  EXPECT_TRUE(HM::updateWithRaw<HKeyHashing>([](const LI&) { return LI(2); }, key(1, 1),
                                             std::span<const HM::Leaf<HKey, LI>>(ls)));
}

// ---------------------------------------------------------------------------
// Alteration and function-driven updates.

TEST(HashMapCore, AlterAndUpdateReturnTheInputWhenNothingChanges) {
  ML m;
  m = HM::insert(key(1, 1), LI(1), m);
  m = HM::insert(key(2, 2), LI(2), m);
  EXPECT_EQ(HM::alter([](std::optional<LI> v) { return v; }, key(1, 1), m).node(), m.node());
  EXPECT_EQ(HM::alter([](std::optional<LI>) { return std::optional<LI>(); }, key(5, 5), m).node(), m.node());
  const ML gone = HM::alter([](std::optional<LI>) { return std::optional<LI>(); }, key(2, 2), m);
  EXPECT_EQ(gone.kind(), Kind::Leaf);
  const ML added = HM::alter([](std::optional<LI> v) { return v ? v : std::optional<LI>(LI(9)); }, key(3, 3), m);
  EXPECT_EQ(HM::size(added), 3);
  int calls = 0;
  EXPECT_EQ(HM::update(
                [&](const LI& v) {
                  ++calls;
                  return std::optional<LI>(v);
                },
                key(4, 4), m)
                .node(),
            m.node());
  EXPECT_EQ(calls, 0);
}

TEST(HashMapCore, AlterFInAFunctor) {
  const M m = build({{1, 1}, {2, 2}});
  // Maybe: absent result gives no map; f sees the stored value.
  auto r =
      HM::alterF([](std::optional<int> v) { return std::optional<std::optional<int>>(v ? *v + 1 : 0); }, key(1, 1), m);
  ASSERT_TRUE(r);
  EXPECT_EQ(*HM::lookup(key(1, 1), *r), 11);
  auto none = HM::alterF([](std::optional<int>) { return std::optional<std::optional<int>>(); }, key(1, 1), m);
  EXPECT_FALSE(none);
  // Identity: nothing for an absent key is the map itself; for a present one a deletion.
  auto same = HM::alterF([](std::optional<int>) { return Kern::Identity<std::optional<int>>{}; }, key(9, 9), m);
  EXPECT_EQ(same.value.node(), m.node());
  auto del = HM::alterFEager([](std::optional<int>) { return Kern::Identity<std::optional<int>>{}; }, key(2, 2), m);
  EXPECT_EQ(del.value.kind(), Kind::Leaf);
  // The eager form looks the key up even when f ignores it.
  Calls::reset();
  (void)HM::alterFEager([](std::optional<int>) { return Kern::Identity<std::optional<int>>{std::optional<int>(3)}; },
                        key(1, 1), m);
  EXPECT_GE(Calls::eq, 1);
  auto weird = HM::alterFWeird(
      Kern::Identity<std::optional<int>>{}, Kern::Identity<std::optional<int>>{},
      [](std::optional<int> v) { return Kern::Identity<std::optional<int>>{v}; }, key(1, 1), m);
  EXPECT_EQ(HM::toList(weird.value).size(), 2u);
  // With deferred values the stored object itself comes back: no change.
  const ML lm = HM::insert(key(1, 1), LI(1), ML());
  auto keep = HM::alterFEager([](std::optional<LI> v) { return Kern::Identity<std::optional<LI>>{v}; }, key(1, 1), lm);
  EXPECT_EQ(keep.value.node(), lm.node());
}

TEST(HashMapCore, GuardValuesRaiseTheirTexts) {
  struct Case {
    std::function<void()> run;
    const char* text;
    int line, c1, c2;
  };
  const Case cases[] = {
      {[] { HM::test_bottom<int>(); }, "Data.HashMap.alterF internal error: hit test_bottom", 1349, 15, 20},
      {[] { HM::bogusRaw(); }, "Data.HashMap.alterF internal error: hit bogus#", 1354, 12, 17},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.text;
    } catch (const Kern::ErrorCall& e) {
      EXPECT_STREQ(e.what(), c.text);
      ASSERT_TRUE(e.callStack());
      const auto& loc = e.callStack()->front().loc;
      EXPECT_EQ((std::vector<int>{loc.startLine, loc.startCol, loc.endCol}), (std::vector<int>{c.line, c.c1, c.c2}));
    }
  }
}

TEST(HashMapCore, InsertWithAndAdjustDeferTheirFunctions) {
  ML m = HM::insert(key(1, 1), LI(2), ML());
  int calls = 0;
  auto f = [&calls](const LI& a, const LI& b) {
    ++calls;
    return *a * 10 + *b;
  };
  m = HM::insertWith(f, key(1, 1, 4), LI(3), m);
  m = HM::insertWith(f, key(2, 2), LI(7), m);  // absent: stored as given
  EXPECT_EQ(calls, 0);
  const auto l = HM::toList(m);
  EXPECT_EQ(l[0].first.tag, 4);
  EXPECT_EQ(l[0].second.force(), 32);  // f(new, stored)
  EXPECT_EQ(l[1].second.force(), 7);
  EXPECT_EQ(calls, 1);
  // adjust: absent key -> the same map; a failing function fails only on use.
  EXPECT_EQ(HM::adjust([](const LI&) -> int { throw Kern::ErrorCall("f"); }, key(3, 3), m).node(), m.node());
  const ML adj = HM::adjust([](const LI&) -> int { throw Kern::ErrorCall("f"); }, key(2, 2), m);
  EXPECT_THROW(HM::lookup(key(2, 2), adj)->force(), Kern::ErrorCall);
  EXPECT_EQ(HM::adjustRaw([](const LI& v) { return v; }, key(2, 2), m).node(), m.node());
  EXPECT_EQ(HM::insertModifying(
                LI(0), [](const LI& v) { return v; }, key(1, 1), m)
                .node(),
            m.node());
  // adjust# inside a bucket keeps the position and takes the given key.
  ML b;
  for (int id : {1, 2, 3}) b = HM::insert(key(5, id), LI(id), b);
  const ML b2 = HM::adjustRaw([](const LI& v) { return LI(*v + 100); }, key(5, 2, 8), b);
  EXPECT_EQ(b2.leaves()[1].value.force(), 102);
  EXPECT_EQ(b2.leaves()[1].key.tag, 8);
}

// ---------------------------------------------------------------------------
// Bulk construction.

TEST(HashMapCore, FromListLaterPairsWin) {
  using P = std::pair<HKey, LI>;
  const LI a(1), b(2);
  const auto m1 = HM::fromList<HKey, LI, HKeyHashing>(std::vector<P>{{key(1, 1, 1), a}, {key(1, 1, 2), b}});
  EXPECT_EQ(HM::size(m1), 1);
  EXPECT_EQ(m1.leaf().key.tag, 2);
  EXPECT_TRUE(HM::ptrEq(m1.leaf().value, b));
  const auto m2 = HM::fromList<HKey, LI, HKeyHashing>(std::vector<P>{{key(1, 1, 1), a}, {key(1, 1, 2), a}});
  EXPECT_EQ(m2.leaf().key.tag, 1);  // same value object: the first key stays
  // Values are never forced; buckets list keys in first-insertion order.
  const auto m3 = HM::fromList<HKey, LI, HKeyHashing>(
      std::vector<P>{{key(4, 1), boom()}, {key(4, 2), a}, {key(4, 3), b}, {key(4, 1, 5), a}});
  ASSERT_EQ(m3.kind(), Kind::Collision);
  EXPECT_EQ((std::vector<int>{m3.leaves()[0].key.id, m3.leaves()[1].key.id, m3.leaves()[2].key.id}),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m3.leaves()[0].key.tag, 5);
  EXPECT_TRUE(HM::null(HM::fromList<HKey, LI, HKeyHashing>(std::vector<P>{})));
}

// The list builders make the whole trie at once from the records in trie
// order: the same map, node for node, bucket order and surviving key
// objects included, as inserting the pairs one by one.
TEST(HashMapCore, FromListBuildsWhatInsertsBuild) {
  std::vector<std::pair<HKey, int>> ps;
  for (int i = 0; i < 5000; ++i) {
    const int id = i % 3100;  // the later ones repeat keys
    const std::uint64_t u = static_cast<std::uint64_t>(id);
    const std::uint64_t h = id % 4 == 0   ? u * 0x9E3779B97F4A7C15ULL
                            : id % 4 == 1 ? (u / 6) * 0xD1B54A32D192ED03ULL  // buckets
                            : id % 4 == 2 ? ((u % 9) << 59) | 3              // long one-child chains
                                          : u;                               // small words
    ps.emplace_back(key(h, id, i), i);
  }
  auto combine = [](int later, int earlier) { return later * 3 - earlier; };
  M inserted, combined;
  for (const auto& [k, v] : ps) {
    inserted = HM::insert(k, v, inserted);
    combined = HM::insertWith(combine, k, v, combined);
  }
  const M built = HM::fromList<HKey, int, HKeyHashing>(ps);
  const M builtWith = HM::fromListWith<HKey, int, HKeyHashing>(combine, ps);
  for (const auto& [got, want] : {std::pair<const M&, const M&>{built, inserted}, {builtWith, combined}}) {
    EXPECT_TRUE(HM::Debug::isValid(got));
    const auto a = HM::toList(got), b = HM::toList(want);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].first.id, b[i].first.id) << i;
      EXPECT_EQ(a[i].first.tag, b[i].first.tag) << i;
      EXPECT_EQ(a[i].second, b[i].second) << i;
    }
    // Node for node: the same kinds and bitmaps all the way down.
    std::function<void(const M&, const M&)> same = [&](const M& x, const M& y) {
      ASSERT_EQ(x.kind(), y.kind());
      if (x.kind() != Kind::BitmapIndexed && x.kind() != Kind::Full) return;
      ASSERT_EQ(x.bitmap(), y.bitmap());
      for (std::size_t i = 0; i < x.children().size(); ++i) same(x.children()[i], y.children()[i]);
    };
    same(got, want);
  }
}

TEST(HashMapCore, FromListWithCombinesLaterFirstAndDefers) {
  using P = std::pair<HKey, LI>;
  int calls = 0;
  auto f = [&calls](const LI& x, const LI& y) {
    ++calls;
    return *x - *y;
  };
  const auto m = HM::fromListWith<HKey, LI, HKeyHashing>(
      f, std::vector<P>{{key(1, 1), LI(1)}, {key(1, 1), LI(10)}, {key(1, 1, 3), LI(100)}});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m.leaf().value.force(), 100 - (10 - 1));
  EXPECT_EQ(m.leaf().key.tag, 3);
  const auto g = HM::fromListWithKey<HKey, LI, HKeyHashing>(
      [](const HKey& k, const LI& x, const LI& y) { return k.tag * 1000 + *x * 10 + *y; },
      std::vector<P>{{key(1, 1, 1), LI(1)}, {key(1, 1, 2), LI(2)}});
  EXPECT_EQ(g.leaf().value.force(), 2021);  // g(k2, b, a)
}

TEST(HashMapCore, InPlaceInsertionNeverChangesASharedMap) {
  M m;
  for (int i = 0; i < 200; ++i) m = HM::insert(key(static_cast<std::uint64_t>(i) * 37, i), i, m);
  const M shared = m;  // a second holder
  M grown = HM::unsafeInsert(key(5 * 37, 5), -5, m);
  grown = HM::unsafeInsert(key(9999, 9999), 1, std::move(grown));
  EXPECT_EQ(*HM::lookup(key(5 * 37, 5), shared), 5);
  EXPECT_FALSE(HM::member(key(9999, 9999), shared));
  EXPECT_EQ(*HM::lookup(key(5 * 37, 5), grown), -5);
  EXPECT_EQ(HM::size(shared), 200);
  EXPECT_TRUE(structurallyValid(grown));
}

// Releasing a map frees its nodes without recursing along its depth, even
// for hand-built shapes far deeper than a trie can grow; shared subtrees
// survive the release of one holder.
TEST(HashMapCore, ReleasingDeepShapesDoesNotRecurse) {
  M chain = HM::singleton<HKey, int, HKeyHashing>(key(1, 1), 1);
  const M bottom = chain;
  for (int i = 0; i < 200000; ++i) {
    const M one[] = {chain};
    chain = M::BitmapIndexed(2, one);
  }
  chain = M();
  EXPECT_EQ(bottom.leaf().value, 1);
  M m;
  for (int i = 0; i < 3000; ++i) m = HM::insert(key(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL, i), i, m);
  const M kept = m.children()[3];
  std::vector<int> before;
  for (const auto& [k, v] : HM::toList(kept)) before.push_back(v);
  m = M();
  std::vector<int> after;
  for (const auto& [k, v] : HM::toList(kept)) after.push_back(v);
  EXPECT_EQ(after, before);
  EXPECT_GT(after.size(), 10u);
}

// ---------------------------------------------------------------------------
// Union, intersection, difference.

TEST(HashMapCore, UnionBiasAndDeferral) {
  const ML a = HM::insert(key(1, 1), LI(1), ML());
  const ML b = HM::insert(key(1, 1, 2), LI(2), ML());
  EXPECT_EQ(HM::union_(a, ML()).node(), a.node());
  EXPECT_EQ(HM::union_(ML(), a).node(), a.node());
  EXPECT_TRUE(HM::null(HM::union_(ML(), ML())));
  EXPECT_EQ(HM::union_(a, b).leaf().value.force(), 1);
  const ML w = HM::unionWith([](const LI&, const LI&) -> int { throw Kern::ErrorCall("f"); }, a, b);
  EXPECT_EQ(HM::size(w), 1);
  EXPECT_THROW(w.leaf().value.force(), Kern::ErrorCall);
  std::vector<int> args;
  const ML k = HM::unionWithKey(
      [&](const HKey& key, const LI& x, const LI& y) {
        args = {key.tag, *x, *y};
        return 0;
      },
      a, b);
  k.leaf().value.force();
  EXPECT_EQ(args, (std::vector<int>{0, 1, 2}));
}

TEST(HashMapCore, UnionsAndTheMonoid) {
  const M m1 = build({{1, 1}}), m2 = build({{2, 2}}), m3 = build({{1, 1}, {3, 3}});
  const M u = HM::unions(std::vector<M>{m1, m2, m3});
  EXPECT_EQ(HM::size(u), 3);
  EXPECT_EQ(HM::unions(std::vector<M>{m1}).node(), m1.node());
  EXPECT_EQ(HM::mconcat(std::vector<M>{m1}).node(), m1.node());
  EXPECT_TRUE(HM::null(HM::unions(std::vector<M>{})));
  EXPECT_TRUE(HM::null(HM::mconcat(std::vector<M>{})));
  EXPECT_EQ(HM::stimes(5, m3).node(), m3.node());
  EXPECT_TRUE(HM::null(HM::stimes(0, m3)));
  EXPECT_THROW((void)HM::stimes(-1, m3), Kern::ErrorCall);
  EXPECT_EQ(HM::sconcat(Kern::NonEmpty<M>{m1, {}}).node(), m1.node());
  EXPECT_EQ(HM::size(HM::sconcat(Kern::NonEmpty<M>{m1, {m2, m3}})), 3);
  EXPECT_EQ(HM::size(Kern::Monoid<M>::mappend(m1, m2)), 2);
  EXPECT_TRUE(HM::null(Kern::Monoid<M>::mempty()));
}

TEST(HashMapCore, IntersectionKeysAndDeferral) {
  const ML first = HM::insert(key(3, 1, 1), LI(1), ML());
  ML second = HM::insert(key(3, 1, 2), LI(2), ML());
  second = HM::insert(key(4, 2), LI(0), second);
  int calls = 0;
  auto g = [&calls](const HKey& k, const LI& x, const LI& y) {
    ++calls;
    return k.tag * 100 + *x * 10 + *y;
  };
  const auto r1 = HM::intersectionWithKey(g, first, second);
  ASSERT_EQ(r1.kind(), Kind::Leaf);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r1.leaf().value.force(), 112);  // first map's key (its leaf was looked up)
  // The second map's leaf looked up in a branch of the first: its key.
  ML firstB = HM::insert(key(3, 1, 1), LI(1), ML());
  firstB = HM::insert(key(4, 2), LI(5), firstB);
  const auto r2 = HM::intersectionWithKey(g, firstB, HM::insert(key(3, 1, 2), LI(2), ML()));
  EXPECT_EQ(r2.leaf().value.force(), 212);
  EXPECT_EQ(HM::intersection(first, second).node(), first.node());
  EXPECT_TRUE(HM::null(HM::intersectionWith([](const LI& a, const LI&) { return *a; }, first, ML())));
  const auto plain = HM::intersectionWith([](int a, int b) { return a * b; }, build({{1, 1}, {2, 2}}), build({{2, 2}}));
  EXPECT_EQ(plain.leaf().value, 400);
}

TEST(HashMapCore, DifferenceAndFriends) {
  const M m = build({{1, 1}, {2, 2}, {3, 3}});
  const M d0 = HM::difference(m, M());
  EXPECT_NE(d0.node(), m.node());
  EXPECT_EQ(HM::size(d0), 3);
  EXPECT_TRUE(HM::null(HM::difference(M(), m)));
  const M d = HM::difference(m, build({{2, 2}}));
  EXPECT_EQ(HM::size(d), 2);
  EXPECT_FALSE(HM::member(key(2, 2), d));
  std::vector<int> seen;
  const M dw = HM::differenceWith(
      [&](int x, int y) {
        seen.push_back(x);
        return x == 10 ? std::optional<int>() : std::optional<int>(x + y);
      },
      m, build({{1, 1}, {3, 3}}));
  EXPECT_EQ(seen, (std::vector<int>{10, 30}));
  EXPECT_FALSE(HM::member(key(1, 1), dw));
  EXPECT_EQ(*HM::lookup(key(3, 3), dw), 60);
  EXPECT_EQ(*HM::lookup(key(2, 2), dw), 20);
  // Colliding keys of the first map come out as a bucket in its order.
  M c;
  for (int id : {4, 2, 7}) c = HM::insert(key(6, id), id, c);
  const M dc = HM::difference(c, build({{6, 2}}));
  ASSERT_EQ(dc.kind(), Kind::Collision);
  EXPECT_EQ((std::vector<int>{dc.leaves()[0].key.id, dc.leaves()[1].key.id}), (std::vector<int>{4, 7}));
}

TEST(HashMapCore, MapKeysLaterEntryWins) {
  // Keys under subkeys 3 and 7 mapped to one new key: the subkey-7 entry stays.
  const M m = build({{3, 3}, {7, 7}});
  const auto r = HM::mapKeys<void>([](const HKey&) { return 0L; }, m);
  EXPECT_EQ(HM::size(r), 1);
  EXPECT_EQ(*HM::lookup(0L, r), 70);
  EXPECT_TRUE(HM::null(HM::mapKeys<void>([](const HKey& k) { return long{k.id}; }, M())));
  const auto s = HM::mapKeys<void>([](const HKey& k) { return std::to_string(k.id); }, m);
  EXPECT_EQ(*HM::lookup(std::string("3"), s), 30);
}

// ---------------------------------------------------------------------------
// Filtering, maps, folds, traversals, submaps.

TEST(HashMapCore, FilterAndMapMaybeSeeKeyThenValue) {
  const M m = build({{1, 1}, {2, 2}, {3, 3}});
  std::vector<std::pair<int, int>> seen;
  const M f = HM::filterWithKey(
      [&](const HKey& k, int v) {
        seen.emplace_back(k.id, v);
        return k.id != 2;
      },
      m);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_EQ(HM::size(f), 2);
  const auto mm = HM::mapMaybeWithKey(
      [](const HKey& k, int v) {
        return k.id == 3 ? std::optional<std::string>() : std::optional<std::string>(std::to_string(v));
      },
      m);
  EXPECT_EQ(HM::elems(mm), (std::vector<std::string>{"10", "20"}));
  const auto same = HM::mapMaybe([](int v) { return std::optional<int>(v + 1); }, m);
  EXPECT_EQ(same.bitmap(), m.bitmap());
  EXPECT_EQ(HM::elems(same), (std::vector<int>{11, 21, 31}));
}

TEST(HashMapCore, ValueMapsDeferEveryApplication) {
  ML m;
  for (int id : {1, 2, 3}) m = HM::insert(key(9, id), LI(id), m);
  m = HM::insert(key(1, 4), LI(4), m);
  int calls = 0;
  const auto r = HM::mapWithKey(
      [&calls](const HKey&, const LI&) -> int {
        ++calls;
        throw Kern::ErrorCall("f");
      },
      m);
  EXPECT_EQ(HM::size(r), 4);
  EXPECT_EQ(HM::keys(r).size(), 4u);
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(HM::lookup(key(9, 2), r)->force(), Kern::ErrorCall);
  const auto c = HM::mapConst(boom(), m);
  EXPECT_EQ(HM::size(c), 4);
  const auto doubled = Kern::fmap([](const LI& v) { return *v * 2; }, m);
  EXPECT_EQ(HM::lookup(key(1, 4), doubled)->force(), 8);
}

TEST(HashMapCore, MapConstStoresTheValueItself) {
  ML m;
  for (int id : {1, 2}) m = HM::insert(key(9, id), boom(), m);
  m = HM::insert(key(1, 3), boom(), m);
  // A plain value over deferred ones: a map of plain values.
  const HMap<int> plain = HM::mapConst(5, m);
  EXPECT_EQ(plain.kind(), m.kind());
  EXPECT_EQ(HM::toList(plain).size(), 3u);
  for (const auto& [k, v] : HM::toList(plain)) EXPECT_EQ(v, 5) << k.id;
  // A deferred value is stored as that very cell, never forced.
  const LI x = boom();
  const ML same = HM::mapConst(x, m);
  for (const auto& [k, v] : HM::toList(same)) EXPECT_TRUE(HM::ptrEq(v, x)) << k.id;
  EXPECT_THROW(HM::lookup(key(9, 2), same)->force(), Kern::ErrorCall);
  // Through the functor table the same.
  using F = Kern::Functor<Kern::TyConOf<ML>>;
  const HMap<int> viaF = F::mapConst(7, m);
  EXPECT_EQ(*HM::lookup(key(1, 3), viaF), 7);
}

TEST(HashMapCore, FoldableQueries) {
  const M m = build({{1, 1}, {2, 2}, {3, 3}});
  using F = Kern::Foldable<Kern::TyConOf<M>>;
  EXPECT_EQ(F::sum(m), 60);
  EXPECT_EQ(F::product(m), 6000);
  EXPECT_EQ(F::length(m), 3u);
  EXPECT_EQ(F::maximum(m), 30);
  EXPECT_EQ(F::minimum(m), 10);
  EXPECT_TRUE(F::null(M()));
  EXPECT_EQ(F::toList(m), (std::vector<int>{10, 20, 30}));
  // elem stops at the first equal value: the failing value after it is never compared.
  ML l;
  l = HM::insert(key(1, 1), LI(1), l);
  l = HM::insert(key(2, 2), boom(), l);
  EXPECT_TRUE(Kern::Foldable<Kern::TyConOf<ML>>::elem(LI(1), l));
  // foldMapWithKey of one entry: no mappend, no mempty.
  const auto one = HM::foldMapWithKey([](const HKey& k, int) { return std::vector<int>{k.id}; }, build({{1, 1}}));
  EXPECT_EQ(one, (std::vector<int>{1}));
  EXPECT_TRUE(HM::foldMapWithKey([](const HKey& k, int) { return std::vector<int>{k.id}; }, M()).empty());
  EXPECT_EQ(Kern::bifoldr([](const HKey& k, std::string acc) { return std::to_string(k.id) + acc; },
                          [](int v, std::string acc) { return "=" + std::to_string(v) + ";" + acc; }, std::string(), m),
            "1=10;2=20;3=30;");
  EXPECT_EQ(Kern::bifoldMap([](const HKey& k) { return std::vector<int>{k.id}; },
                            [](int v) { return std::vector<int>{-v}; }, m),
            (std::vector<int>{1, -10, 2, -20, 3, -30}));
}

TEST(HashMapCore, TraversalsRunEffectsInTrieOrder) {
  const M m = build({{2, 2}, {33, 33}, {1, 1}});
  // The pair applicative records effects in order.
  auto logged = HM::traverseWithKey(
      [](const HKey& k, int v) { return std::pair<std::vector<int>, int>(std::vector<int>{k.id}, v + 1); }, m);
  EXPECT_EQ(logged.first, (std::vector<int>{1, 33, 2}));
  EXPECT_EQ(*HM::lookup(key(33, 33), logged.second), 331);
  // Maybe stops before later values.
  std::vector<int> calls;
  auto stopped = HM::traverse(
      [&](int v) {
        calls.push_back(v);
        return v == 330 ? std::optional<int>() : std::optional<int>(v);
      },
      m);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(calls, (std::vector<int>{10, 330}));
  // The list applicative gives every combination.
  const M two = build({{1, 1}, {2, 2}});
  auto all = HM::traverse([](int v) { return std::vector<int>{v, -v}; }, two);
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(Kern::traverse([](int v) { return std::optional<int>(v); }, M())->kind(), Kind::Empty);
}

TEST(HashMapCore, SubmapTests) {
  const M small = build({{1, 1}, {2, 2}});
  const M big = build({{1, 1}, {2, 2}, {0x21, 3}});
  struct Case {
    const char* what;
    M a, b;
    bool want;
  };
  M full;
  for (int i = 0; i < 32; ++i) full = HM::insert(key(static_cast<std::uint64_t>(i), i), i, full);
  M bucket2, bucket3;
  for (int id : {1, 2}) bucket2 = HM::insert(key(5, id), id, bucket2);
  bucket3 = HM::insert(key(5, 3), 3, bucket2);
  const Case cases[] = {
      {"empty in empty", M(), M(), true},
      {"empty in any", M(), big, true},
      {"non-empty in empty", small, M(), false},
      {"self", big, big, true},
      {"subset", small, big, true},
      {"superset", big, small, false},
      {"missing key", build({{1, 1}, {4, 4}}), big, false},
      {"full in bitmap", full, big, false},
      {"leaf found deep", build({{0x21, 3}}), big, true},
      {"bucket in bigger bucket", bucket2, bucket3, true},
      {"bucket in smaller bucket", bucket3, bucket2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(HM::isSubmapOf(c.a, c.b), c.want) << c.what;
  auto le = [](int a, int b) { return a <= b; };
  const M one = build({{1, 1}});
  const M oneMore = HM::insert(key(1, 1), 11, one);
  EXPECT_TRUE(HM::isSubmapOfBy(le, one, oneMore));
  EXPECT_FALSE(HM::isSubmapOfBy(le, oneMore, one));
}

}  // namespace
