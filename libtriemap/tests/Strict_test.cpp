// The value-strict interface: what it evaluates, when, and what it shares.
// Values are Kern::Lazy so that an evaluation the interface must not make
// shows up as a failure, and one it must make as a success of the count.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <Kern/Identity.hpp>
#include <Kern/Lazy.hpp>

#include <Data/HashMap/Internal/Debug.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Strict.hpp>

#include "KernTest.hpp"

namespace {

namespace HM = Data::HashMap::Internal;
namespace S = Data::HashMap::Strict;
namespace D = Data::HashMap::Internal::Debug;

// A key with a chosen hash word; equal when the ids are, `tag` tells equal
// keys apart as objects.
struct Key {
  std::uint64_t hash;
  int id;
  int tag = 0;
  friend bool operator==(const Key& a, const Key& b) { return a.id == b.id; }
};
struct KeyHashing {
  static inline bool failHash = false;
  static std::uint64_t hash(const Key& k) {
    if (failHash) throw Kern::ErrorCall("hash failed");
    return k.hash;
  }
  static bool equal(const Key& a, const Key& b) { return a.id == b.id; }
};

using LI = Kern::Lazy<int>;
using M = HM::HashMap<Key, LI, KeyHashing>;
using LeafT = HM::Leaf<Key, LI>;

LI boom(const char* what = "value forced") { return LI::failing(Kern::ErrorCall(what)); }
// A deferred value that counts its evaluations.
LI counted(int v, int& n) {
  return LI::defer([v, &n] {
    ++n;
    return v;
  });
}

M build(std::initializer_list<std::pair<Key, LI>> xs) {
  M m;
  for (const auto& [k, v] : xs) m = HM::insert(k, v, m);
  return m;
}

TEST(Strict, SingletonAndInsertEvaluateTheValueFirst) {
  KeyHashing::failHash = true;
  EXPECT_EQ(KernTest::errorText([] { (void)S::singleton<Key, LI, KeyHashing>(Key{1, 1}, boom()); }), "value forced");
  EXPECT_EQ(KernTest::errorText([] { (void)S::insert(Key{1, 1}, boom(), M()); }), "value forced");
  KeyHashing::failHash = false;
  // The lazy insert stores it; the strict one fails at once.
  const M m = build({{Key{1, 1}, LI(1)}, {Key{2, 2}, LI(2)}});
  EXPECT_NO_THROW((void)HM::insert(Key{3, 3}, boom(), m));
  EXPECT_THROW((void)S::insert(Key{3, 3}, boom(), m), Kern::ErrorCall);
  int n = 0;
  const M r = S::insert(Key{3, 3}, counted(30, n), m);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(HM::lookup(Key{3, 3}, r)->value(), 30);
  EXPECT_EQ(n, 1);
}

TEST(Strict, InsertWithEvaluatesTheNewValueOnlyWhereItIsStored) {
  const auto second = [](const LI&, const LI& stored) { return stored; };
  const M present = build({{Key{1, 1}, LI(10)}});
  EXPECT_NO_THROW((void)S::insertWith(second, Key{1, 1}, boom(), present));
  EXPECT_THROW((void)S::insertWith(second, Key{2, 2}, boom(), present), Kern::ErrorCall);
  // In a bucket too: absent keys are appended evaluated.
  const M bucket = build({{Key{5, 1}, LI(10)}, {Key{5, 2}, LI(20)}});
  EXPECT_NO_THROW((void)S::insertWith(second, Key{5, 2}, boom(), bucket));
  EXPECT_THROW((void)S::insertWith(second, Key{5, 3}, boom(), bucket), Kern::ErrorCall);
  // A present key: the given key object replaces the stored one, the
  // combined value f(new, stored) is already evaluated.
  int n = 0;
  const auto plus = [&n](const LI& a, const LI& b) {
    return LI::defer([a, b, &n] {
      ++n;
      return a.value() + b.value();
    });
  };
  for (const M& m : {present, build({{Key{1, 1, 0}, LI(10)}, {Key{1, 9}, LI(0)}})}) {
    n = 0;
    const M r = S::insertWith(plus, Key{1, 1, 7}, LI(5), m);
    EXPECT_EQ(n, 1);
    bool found = false;
    for (const auto& [k, v] : HM::toList(r))
      if (k.id == 1) {
        found = true;
        EXPECT_EQ(k.tag, 7);
        EXPECT_TRUE(v.isEvaluated());
        EXPECT_EQ(v.value(), 15);
      }
    EXPECT_TRUE(found);
    EXPECT_TRUE(D::isValid(r));
  }
}

// Each entry's id, tag and (evaluated) value, in trie order.
std::vector<std::tuple<int, int, int>> entries(const M& m) {
  std::vector<std::tuple<int, int, int>> out;
  for (const auto& [k, v] : HM::toList(m)) out.emplace_back(k.id, k.tag, v.value());
  return out;
}

TEST(Strict, InsertWithOnAMapHandedOverGivesTheSameMapAndLeavesSharedOnesAlone) {
  const auto plus = [](const LI& a, const LI& b) { return LI(a.value() + b.value()); };
  const auto second = [](const LI&, const LI& stored) { return stored; };
  std::vector<std::pair<Key, LI>> many;
  for (int i = 0; i < 100; ++i) many.emplace_back(Key{std::uint64_t(i) * 0x9e3779b97f4a7c15u, i}, LI(i));
  M big;
  for (const auto& [k, v] : many) big = HM::insert(k, v, big);
  const M bases[] = {M(), build({{Key{1, 1}, LI(10)}}), build({{Key{5, 1}, LI(10)}, {Key{5, 2}, LI(20)}}), big};
  const Key keys[] = {Key{1, 1, 7}, Key{5, 2, 7}, Key{5, 3, 7}, many[40].first, Key{12345, 500, 7}};
  for (const M& base : bases) {
    const auto before = entries(base);
    for (const Key& k : keys) {
      const M copied = S::insertWith(plus, k, LI(5), base);
      // A temporary copy shares every node with base: nothing of base may change.
      const M handed = S::insertWith(plus, k, LI(5), M(base));
      EXPECT_EQ(entries(handed), entries(copied)) << k.id;
      EXPECT_TRUE(D::isValid(handed));
      EXPECT_EQ(entries(base), before);
      // The new value is evaluated only where it is stored.
      const bool present = HM::lookup(k, base).has_value();
      EXPECT_EQ(KernTest::errorText([&] { (void)S::insertWith(second, k, boom(), M(base)); }),
                present ? "" : "value forced");
    }
  }
  // A map only the caller holds, updated in place step by step.
  M sole, model;
  for (int round = 0; round < 3; ++round)
    for (const auto& [k, v] : many) {
      sole = S::insertWith(plus, k, v, std::move(sole));
      model = S::insertWith(plus, k, v, model);
    }
  EXPECT_EQ(entries(sole), entries(model));
  EXPECT_TRUE(D::isValid(sole));
}

TEST(Strict, AlterTestsIdentityAfterEvaluation) {
  const M m = build({{Key{1, 1}, LI(10)}, {Key{2, 2}, LI(20)}, {Key{34, 3}, LI(30)}});
  // f returns a deferred value whose result is the very stored object.
  auto same = [](const std::optional<LI>& v) -> std::optional<LI> { return LI::defer([v] { return *v; }); };
  EXPECT_EQ(S::alter(same, Key{34, 3}, m).node(), m.node());
  EXPECT_NE(HM::alter(same, Key{34, 3}, m).node(), m.node());  // the lazy one copies the path
  // Nothing for an absent key: the map itself; update does not call f.
  auto nothing = [](const std::optional<LI>&) -> std::optional<LI> { return std::nullopt; };
  EXPECT_EQ(S::alter(nothing, Key{9, 9}, m).node(), m.node());
  bool called = false;
  EXPECT_EQ(S::update(
                [&](const LI&) -> std::optional<LI> {
                  called = true;
                  return LI(0);
                },
                Key{9, 9}, m)
                .node(),
            m.node());
  EXPECT_FALSE(called);
  // Stored values are evaluated; deletion and insertion work as the lazy ones.
  auto fail = [](const std::optional<LI>&) -> std::optional<LI> { return boom(); };
  EXPECT_THROW((void)S::alter(fail, Key{1, 1}, m), Kern::ErrorCall);
  EXPECT_THROW((void)S::alter(fail, Key{7, 7}, m), Kern::ErrorCall);
  EXPECT_NO_THROW((void)HM::alter(fail, Key{7, 7}, m));
  const M d = S::alter(nothing, Key{2, 2}, m);
  EXPECT_EQ(HM::size(d), 2);
  EXPECT_TRUE(D::isValid(d));
  const M u =
      S::update([](const LI& v) -> std::optional<LI> { return v.map([](int x) { return x + 1; }); }, Key{1, 1}, m);
  EXPECT_TRUE(HM::lookup(Key{1, 1}, u)->isEvaluated());
  EXPECT_EQ(HM::lookup(Key{1, 1}, u)->value(), 11);
}

TEST(Strict, FunctorialAlter) {
  const M m = build({{Key{1, 1}, LI(10)}, {Key{33, 2}, LI(20)}});
  auto viaIdentity = [](int v) {
    return [v](const std::optional<LI>&) { return Kern::Identity<std::optional<LI>>{LI::defer([v] { return v; })}; };
  };
  const M e = S::alterFEager(viaIdentity(5), Key{1, 1}, m).value;
  EXPECT_TRUE(HM::lookup(Key{1, 1}, e)->isEvaluated());
  EXPECT_EQ(HM::lookup(Key{1, 1}, e)->value(), 5);
  const M f = S::alterF(viaIdentity(6), Key{65, 3}, m).value;
  EXPECT_TRUE(HM::lookup(Key{65, 3}, f)->isEvaluated());
  EXPECT_TRUE(D::isValid(f));
  auto failing = [](const std::optional<LI>&) { return Kern::Identity<std::optional<LI>>{boom()}; };
  EXPECT_THROW((void)S::alterFEager(failing, Key{1, 1}, m), Kern::ErrorCall);
  EXPECT_THROW((void)S::alterF(failing, Key{1, 1}, m), Kern::ErrorCall);
  // The weird form drops its two extra values unexamined.
  const auto bad = Kern::Identity<std::optional<LI>>{boom()};
  const M w = S::alterFWeird(bad, bad, viaIdentity(7), Key{33, 2}, m).value;
  EXPECT_EQ(HM::lookup(Key{33, 2}, w)->value(), 7);
  // With the optional functor: f giving nothing leaves the map as it was.
  auto none = [](const std::optional<LI>&) -> std::optional<std::optional<LI>> { return std::nullopt; };
  EXPECT_FALSE(S::alterFEager(none, Key{1, 1}, m).has_value());
}

TEST(Strict, AdjustCopiesThePathItSearched) {
  const M m = build({{Key{1, 1}, LI(10)}, {Key{33, 2}, LI(20)}, {Key{2, 3}, LI(30)}});
  auto inc = [](const LI& v) { return v.map([](int x) { return x + 1; }); };
  // Subkey absent at the root: the map itself.
  EXPECT_EQ(S::adjust(inc, Key{3, 9}, m).node(), m.node());
  // Absent below an existing child: a new, equal map.
  const M absent = S::adjust(inc, Key{65, 9}, m);
  EXPECT_NE(absent.node(), m.node());
  EXPECT_TRUE(HM::equalKeys(absent, m));
  // Present: evaluated, and a failing f fails at once.
  const M r = S::adjust(inc, Key{33, 2}, m);
  EXPECT_TRUE(HM::lookup(Key{33, 2}, r)->isEvaluated());
  EXPECT_EQ(HM::lookup(Key{33, 2}, r)->value(), 21);
  EXPECT_THROW((void)S::adjust([](const LI&) { return boom(); }, Key{1, 1}, m), Kern::ErrorCall);
  // In a bucket: same position, the given key, a new node even for an absent key.
  const M b = build({{Key{5, 1, 0}, LI(1)}, {Key{5, 2, 0}, LI(2)}, {Key{5, 3, 0}, LI(3)}});
  const M rb = S::adjust(inc, Key{5, 2, 9}, b);
  ASSERT_EQ(rb.kind(), HM::Kind::Collision);
  EXPECT_EQ(rb.leaves()[1].key.id, 2);
  EXPECT_EQ(rb.leaves()[1].key.tag, 9);
  EXPECT_TRUE(rb.leaves()[1].value.isEvaluated());
  EXPECT_EQ(rb.leaves()[1].value.value(), 3);
  EXPECT_NE(S::adjust(inc, Key{5, 7}, b).node(), b.node());
}

TEST(Strict, BucketWorkers) {
  const std::vector<LeafT> a{{Key{5, 1}, LI(1)}, {Key{5, 2}, boom("stored")}};
  const HM::Array::Array<LeafT> arr = HM::Array::fromList<LeafT>(2, a);
  auto keep = [](const Key&, const LI&, const LI& stored) { return stored; };
  // Present: the new value only reaches f; the stored one stays deferred.
  const auto r1 = S::updateOrSnocWithKey(keep, Key{5, 1, 4}, boom(), arr);
  ASSERT_EQ(r1.size(), 2u);
  EXPECT_EQ(r1[0].key.tag, 4);
  // Absent: appended, evaluated.
  int n = 0;
  const auto r2 = S::updateOrSnocWithKey(keep, Key{5, 3}, counted(3, n), arr);
  ASSERT_EQ(r2.size(), 3u);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(r2[2].key.id, 3);
  EXPECT_THROW((void)S::updateOrSnocWithKey(keep, Key{5, 3}, boom(), arr), Kern::ErrorCall);
  // updateWith: the given key, evaluated; nothing matched gives the array itself.
  const auto r3 = S::updateWith([](const LI& v) { return v.map([](int x) { return -x; }); }, Key{5, 1, 8}, arr);
  EXPECT_EQ(r3[0].key.tag, 8);
  EXPECT_EQ(r3[0].value.value(), -1);
  EXPECT_TRUE(HM::Array::unsafeSameArray(S::updateWith([](const LI& v) { return v; }, Key{5, 9}, arr), arr));
}

TEST(Strict, ListConstructors) {
  using P = std::pair<Key, LI>;
  const std::vector<P> failing{{Key{1, 1}, LI(1)}, {Key{2, 2}, boom()}};
  EXPECT_THROW((void)(S::fromList<Key, LI, KeyHashing>(failing)), Kern::ErrorCall);
  EXPECT_NO_THROW((void)(HM::fromList<Key, LI, KeyHashing>(failing)));
  // fromListWith f [(k,a),(k,b),(k,c)] stores f(c, f(b, a)), evaluated, with the last key.
  std::vector<std::pair<int, int>> calls;
  auto f = [&](const LI& x, const LI& y) {
    calls.emplace_back(x.value(), y.value());
    return LI::defer([x, y] { return x.value() * 10 + y.value(); });
  };
  const M m = S::fromListWith<Key, LI, KeyHashing>(
      f, std::vector<P>{{Key{1, 1, 1}, LI(1)}, {Key{2, 2}, LI(5)}, {Key{1, 1, 2}, LI(2)}, {Key{1, 1, 3}, LI(3)}});
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 1}, {3, 21}}));
  const auto v = HM::lookup(Key{1, 1}, m);
  EXPECT_TRUE(v->isEvaluated());
  EXPECT_EQ(v->value(), 51);
  EXPECT_EQ(HM::keys(m)[0].tag, 3);
  // An error in f is raised by the constructor; a failing later value
  // handed to f that ignores it is never evaluated.
  const std::vector<P> twice{{Key{1, 1}, LI(1)}, {Key{1, 1}, LI(2)}};
  EXPECT_THROW((void)(S::fromListWith<Key, LI, KeyHashing>([](const LI&, const LI&) { return boom("f"); }, twice)),
               Kern::ErrorCall);
  const M kept = S::fromListWithKey<Key, LI, KeyHashing>([](const Key&, const LI&, const LI& old) { return old; },
                                                         std::vector<P>{{Key{1, 1}, LI(1)}, {Key{1, 1}, boom()}});
  EXPECT_EQ(HM::lookup(Key{1, 1}, kept)->value(), 1);
  // Collisions built in place stay valid.
  std::vector<P> many;
  for (int i = 0; i < 200; ++i)
    many.emplace_back(Key{static_cast<std::uint64_t>(i % 150 % 13) * 0x1000001ULL, i % 150}, LI(i));
  const M big =
      S::fromListWith<Key, LI, KeyHashing>([](const LI& a, const LI& b) { return LI(a.value() + b.value()); }, many);
  EXPECT_TRUE(D::isValid(big));
  EXPECT_EQ(HM::size(big), 150);
  EXPECT_EQ(HM::lookup(Key{0, 0}, big)->value(), 150);
}

TEST(Strict, GuardValues) {
  struct Case {
    std::function<void()> f;
    std::string text;
    int line, c1, c2;
  };
  const std::vector<Case> cases = {
      {[] { (void)S::test_bottom<int>(); }, "Data.HashMap.alterF internal error: hit test_bottom", 353, 15, 20},
      {[] { S::bogusRaw(); }, "Data.HashMap.alterF internal error: hit bogus#", 356, 12, 17},
      {[] { (void)S::impossibleAdjust<LI>(); }, "Data.HashMap.alterF internal error: impossible adjust", 359, 20, 25},
  };
  for (const auto& c : cases) {
    try {
      c.f();
      ADD_FAILURE() << c.text;
    } catch (const Kern::ErrorCall& e) {
      EXPECT_EQ(e.what(), c.text);
      ASSERT_TRUE(e.callStack());
      ASSERT_EQ(e.callStack()->size(), 1u);
      const auto& site = e.callStack()->front();
      EXPECT_EQ(site.function, "error");
      EXPECT_EQ(site.loc.module, "Data.HashMap.Internal.Strict");
      EXPECT_EQ(site.loc.file, "./Data/HashMap/Internal/Strict");
      EXPECT_EQ(site.loc.startLine, c.line);
      EXPECT_EQ(site.loc.endLine, c.line);
      EXPECT_EQ(site.loc.startCol, c.c1);
      EXPECT_EQ(site.loc.endCol, c.c2);
    }
  }
}

TEST(Strict, UnionCombinesDuringTheCall) {
  std::vector<std::tuple<int, int, int>> calls;
  auto f = [&](const Key& k, const LI& a, const LI& b) {
    calls.emplace_back(k.tag, a.value(), b.value());
    return LI(a.value() + b.value());
  };
  const M m1 = build({{Key{1, 1, 1}, LI(10)}, {Key{2, 2}, LI(20)}});
  const M m2 = build({{Key{1, 1, 2}, LI(1)}, {Key{3, 3}, boom()}});
  const M u = S::unionWithKey(f, m1, m2);
  EXPECT_EQ(calls, (std::vector<std::tuple<int, int, int>>{{1, 10, 1}}));
  EXPECT_EQ(HM::lookup(Key{1, 1}, u)->value(), 11);
  EXPECT_EQ(HM::size(u), 3);  // the failing value taken over unevaluated
  auto failF = [](const LI&, const LI&) { return boom("f"); };
  EXPECT_THROW((void)S::unionWith(failF, m1, m2), Kern::ErrorCall);
  EXPECT_NO_THROW((void)HM::unionWith(failF, m1, m2));
  // Leaf against a bucket lacking its key: appended, evaluated.
  auto first = [](const LI& a, const LI&) { return a; };
  const M bucket = build({{Key{5, 1}, LI(1)}, {Key{5, 2}, LI(2)}});
  int n = 0;
  const M lb = S::unionWith(first, build({{Key{5, 3}, counted(3, n)}}), bucket);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(lb.kind(), HM::Kind::Collision);
  EXPECT_EQ(lb.leaves()[2].key.id, 3);
  EXPECT_THROW((void)S::unionWith(first, build({{Key{5, 3}, boom()}}), bucket), Kern::ErrorCall);
  EXPECT_THROW((void)S::unionWith(first, bucket, build({{Key{5, 3}, boom()}})), Kern::ErrorCall);
  // Two buckets: an unmatched failing leaf is taken over as it is.
  const M other = build({{Key{5, 2}, LI(20)}, {Key{5, 4}, boom()}});
  const M bb = S::unionWith(first, bucket, other);
  EXPECT_EQ(HM::size(bb), 3);
  EXPECT_TRUE(D::isValid(bb));
  // Equal hash words, unequal keys: [first map's entry, second's], unevaluated.
  const M c = S::unionWith(first, build({{Key{7, 1}, boom()}}), build({{Key{7, 2}, boom()}}));
  ASSERT_EQ(c.kind(), HM::Kind::Collision);
  EXPECT_EQ(c.leaves()[0].key.id, 1);
  EXPECT_EQ(c.leaves()[1].key.id, 2);
  // Agrees with the lazy union on a larger case.
  M a, b;
  for (int i = 0; i < 300; ++i) a = HM::insert(Key{static_cast<std::uint64_t>(i * 7919 % 97), i}, LI(i), a);
  for (int i = 150; i < 450; ++i) b = HM::insert(Key{static_cast<std::uint64_t>(i * 7919 % 97), i}, LI(-i), b);
  auto add = [](const LI& x, const LI& y) { return LI(x.value() + y.value()); };
  const M su = S::unionWith(add, a, b);
  EXPECT_TRUE(D::isValid(su));
  EXPECT_TRUE(su == HM::unionWith(add, a, b));
}

TEST(Strict, IntersectionCallsFOncePerCommonKey) {
  std::vector<int> order;
  auto f = [&](const Key& k, const LI& x, const LI& y) {
    order.push_back(k.id);
    return LI(x.value() * 100 + y.value());
  };
  const M m1 = build({{Key{5, 1}, LI(1)}, {Key{5, 2}, LI(2)}, {Key{5, 3}, LI(3)}, {Key{9, 4}, LI(4)}});
  const M m2 = build({{Key{5, 3}, LI(30)}, {Key{5, 1}, LI(10)}, {Key{9, 4}, LI(40)}, {Key{10, 5}, LI(0)}});
  const auto r = S::intersectionWithKey(f, m1, m2);
  EXPECT_EQ(order.size(), 3u);
  EXPECT_TRUE(D::isValid(r));
  std::vector<int> bucket;
  for (const auto& [k, v] : HM::toList(r)) {
    EXPECT_TRUE(v.isEvaluated());
    if (k.hash == 5) bucket.push_back(k.id);
  }
  EXPECT_EQ(bucket, (std::vector<int>{1, 3}));  // the first map's order
  EXPECT_EQ(HM::lookup(Key{9, 4}, r)->value(), 440);
  EXPECT_THROW((void)S::intersectionWith([](const LI&, const LI&) { return boom(); }, m1, m2), Kern::ErrorCall);
  EXPECT_NO_THROW((void)HM::intersectionWith([](const LI&, const LI&) { return boom(); }, m1, m2));
  // A first-map bucket against a second-map leaf: the second map's key.
  const M c1 = build({{Key{5, 1, 1}, LI(1)}, {Key{5, 2, 1}, LI(2)}});
  const M l2 = build({{Key{5, 2, 2}, LI(20)}});
  std::vector<int> tags;
  const auto r2 = S::intersectionWithKey(
      [&](const Key& k, const LI& x, const LI& y) {
        tags.push_back(k.tag);
        return LI(x.value() + y.value());
      },
      c1, l2);
  EXPECT_EQ(tags, std::vector<int>{2});
  ASSERT_EQ(r2.kind(), HM::Kind::Leaf);
  EXPECT_EQ(r2.leaf().key.tag, 2);
  EXPECT_EQ(r2.leaf().value.value(), 22);
}

TEST(Strict, DifferenceWithEvaluatesEveryKeptValue) {
  int n = 0;
  const M m = build({{Key{1, 1}, counted(1, n)}, {Key{2, 2}, counted(2, n)}, {Key{2, 3}, counted(3, n)}});
  const M d = S::differenceWith([](const LI& x, const LI&) { return std::optional<LI>(x); }, m, M());
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(d == m);
  const M other = build({{Key{2, 2}, LI(0)}, {Key{1, 1}, LI(0)}});
  const M e = S::differenceWith(
      [](const LI& x, const LI&) -> std::optional<LI> {
        if (x.value() == 1) return std::nullopt;
        return x.map([](int v) { return v * 10; });
      },
      m, other);
  EXPECT_EQ(HM::size(e), 2);
  EXPECT_TRUE(HM::lookup(Key{2, 2}, e)->isEvaluated());
  EXPECT_EQ(HM::lookup(Key{2, 2}, e)->value(), 20);
  EXPECT_TRUE(D::isValid(e));
}

TEST(Strict, ValueMapsRunAtOnce) {
  // A Full root: every subkey of the root present.
  M m;
  for (int i = 0; i < 32; ++i) m = HM::insert(Key{static_cast<std::uint64_t>(i), i}, LI(i), m);
  m = HM::insert(Key{3, 100}, LI(7), m);
  ASSERT_EQ(m.kind(), HM::Kind::Full);
  std::vector<int> seen;
  const auto r = S::mapWithKey(
      [&](const Key& k, const LI& v) {
        seen.push_back(k.id);
        return v.map([](int x) { return x * 2; });
      },
      m);
  EXPECT_EQ(seen.size(), 33u);
  EXPECT_EQ(seen, HM::foldrWithKey(
                      [](const Key& k, const LI&, std::vector<int> acc) {
                        acc.insert(acc.begin(), k.id);
                        return acc;
                      },
                      std::vector<int>{}, m));  // trie order
  ASSERT_EQ(r.kind(), HM::Kind::Full);
  for (const auto& [k, v] : HM::toList(r)) EXPECT_TRUE(v.isEvaluated());
  EXPECT_EQ(HM::lookup(Key{3, 100}, r)->value(), 14);
  EXPECT_TRUE(D::isValid(r));
  auto failOne = [](const Key& k, const LI& v) { return k.id == 5 ? boom() : v; };
  EXPECT_THROW((void)S::mapWithKey(failOne, m), Kern::ErrorCall);
  EXPECT_NO_THROW((void)HM::mapWithKey(failOne, m));
  EXPECT_EQ(HM::lookup(Key{4, 4}, S::map([](const LI& v) { return LI(v.value() + 1); }, m))->value(), 5);
}

TEST(Strict, MapMaybeEvaluatesWhatItKeeps) {
  const M m = build({{Key{5, 1}, LI(1)}, {Key{5, 2}, LI(2)}, {Key{5, 3}, LI(3)}, {Key{6, 4}, LI(4)}});
  EXPECT_THROW((void)S::mapMaybe([](const LI&) { return std::optional<LI>(boom()); }, m), Kern::ErrorCall);
  EXPECT_NO_THROW((void)HM::mapMaybe([](const LI&) { return std::optional<LI>(boom()); }, m));
  // All but one leaf of the bucket dropped: a Leaf with the bucket's hash word.
  const M r = S::mapMaybeWithKey(
      [](const Key& k, const LI& v) -> std::optional<LI> {
        if (k.id == 2 || k.id == 4) return v.map([](int x) { return x + 1; });
        return std::nullopt;
      },
      m);
  EXPECT_TRUE(D::isValid(r));
  EXPECT_EQ(HM::size(r), 2);
  const auto leaves = HM::leavesAndCollisions(r);
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].kind(), HM::Kind::Leaf);
  EXPECT_EQ(leaves[0].hash(), 5u);
  EXPECT_TRUE(leaves[0].leaf().value.isEvaluated());
}

TEST(Strict, TraverseWithIdentityIsTheStrictMap) {
  M m;
  for (int i = 0; i < 100; ++i) m = HM::insert(Key{static_cast<std::uint64_t>(i * 37 % 41), i}, LI(i), m);
  auto g = [](const LI& v) { return v.map([](int x) { return x - 1; }); };
  const auto t = S::traverseWithKey([&](const Key&, const LI& v) { return Kern::Identity<LI>{g(v)}; }, m).value;
  const auto s = S::mapWithKey([&](const Key&, const LI& v) { return g(v); }, m);
  EXPECT_TRUE(t == s);
  EXPECT_TRUE(D::isValid(t));
  for (const auto& [k, v] : HM::toList(t)) EXPECT_TRUE(v.isEvaluated());
  // A failing delivered value fails the traversal.
  EXPECT_THROW((void)S::traverseWithKey([](const Key&, const LI&) { return Kern::Identity<LI>{boom()}; }, m),
               Kern::ErrorCall);
  // The optional applicative stops at an absent result.
  const auto none = S::traverseWithKey(
      [](const Key& k, const LI& v) -> std::optional<LI> {
        if (k.id == 50) return std::nullopt;
        return v;
      },
      m);
  EXPECT_FALSE(none.has_value());
}

}  // namespace
