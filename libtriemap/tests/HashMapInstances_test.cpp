// Equality, ordering, hashing, text forms and deep evaluation of maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Internal/Debug.hpp>
#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Read.hpp>

#include "support/InstanceFixtures.hpp"

namespace {

using namespace instfix;
using Kern::Ordering;

TEST(HashMapInstances, EqualityIsStructuralAndOrderBlindInBuckets) {
  const IM e;
  EXPECT_TRUE(e == IM());
  EXPECT_FALSE(e == im({{1, 1}}));
  EXPECT_FALSE(im({{1, 1}}) == e);
  EXPECT_TRUE(im({{1, 1}, {33, 2}, {7, 3}}) == im({{7, 3}, {1, 1}, {33, 2}}));
  EXPECT_FALSE(im({{1, 1}, {33, 2}}) == im({{1, 1}, {33, 3}}));
  EXPECT_FALSE(im({{1, 1}, {33, 2}}) == im({{1, 1}}));

  // The same colliding keys inserted in opposite orders.
  const auto a = km<int>({{Key{5, 1}, 10}, {Key{5, 2}, 20}, {Key{5, 3}, 30}, {Key{9, 4}, 40}});
  const auto b = km<int>({{Key{9, 4}, 40}, {Key{5, 3}, 30}, {Key{5, 2}, 20}, {Key{5, 1}, 10}});
  ASSERT_NE(HM::toList(a)[0].first.id, HM::toList(b)[0].first.id);  // really different bucket orders
  EXPECT_TRUE(a == b);
  EXPECT_EQ(HM::compare(a, b), Ordering::EQ);
  EXPECT_EQ(Kern::hashWithSalt(77, a), Kern::hashWithSalt(77, b));
  EXPECT_EQ(HM::liftHashWithSalt(Kern::HashWithSaltOf<int>{}, 77, a),
            HM::liftHashWithSalt(Kern::HashWithSaltOf<int>{}, 77, b));
  EXPECT_TRUE(
      HM::liftEq2([](const Key& x, const Key& y) { return x == y; }, [](int x, int y) { return x == y; }, a, b));
  EXPECT_FALSE(a == km<int>({{Key{5, 1}, 10}, {Key{5, 2}, 20}, {Key{5, 3}, 31}, {Key{9, 4}, 40}}));
}

TEST(HashMapInstances, EqualityLeavesValuesOfUnequalKeysAlone) {
  // Equal hash words, different keys: unequal, no value forced.
  const auto a = km<LI>({{Key{3, 1}, boom()}});
  const auto b = km<LI>({{Key{3, 2}, boom()}});
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(HM::liftEq2([](const Key& x, const Key& y) { return x == y; },
                           [](const LI& x, const LI& y) { return x == y; }, a, b));
  // Same keys, different (failing) values: equalKeys never looks at them.
  const auto c = km<LI>({{Key{3, 1}, boom()}, {Key{3, 2}, boom()}, {Key{4, 3}, boom()}});
  const auto d = km<LI>({{Key{4, 3}, LI(1)}, {Key{3, 2}, LI(2)}, {Key{3, 1}, LI(3)}});
  EXPECT_TRUE(HM::equalKeys(c, d));
  EXPECT_TRUE(HM::equalKeys1([](const Key& x, const Key& y) { return x == y; }, c, d));
  EXPECT_THROW((void)(c == d), Kern::ErrorCall);
}

TEST(HashMapInstances, OrderingFollowsTrieOrderAndHashWords) {
  EXPECT_GT(im({{2, 0}}), im({{1, 0}}));
  EXPECT_GT(im({{32, 0}, {1, 0}}), im({{1, 0}}));  // first node in trie order has hash 32
  EXPECT_LT(IM(), im({{1, 0}}));
  EXPECT_EQ(HM::compare(IM(), im({{5, 0}})), Ordering::LT);
  EXPECT_EQ(HM::compare(im({{5, 0}}), IM()), Ordering::GT);
  EXPECT_EQ(HM::compare(im({{5, 1}}), im({{5, 2}})), Ordering::LT);  // then values
  // A Leaf first in trie order is below a Collision first, whatever the hashes.
  const auto leafFirst = km<int>({{Key{31, 1}, 0}});
  const auto collFirst = km<int>({{Key{1, 2}, 0}, {Key{1, 3}, 0}});
  EXPECT_EQ(HM::compare(leafFirst, collFirst), Ordering::LT);
  EXPECT_EQ(HM::compare(collFirst, leafFirst), Ordering::GT);
  // Buckets: the smaller bucket first, then the multiset comparison.
  EXPECT_LT(km<int>({{Key{1, 2}, 0}, {Key{1, 3}, 0}}), km<int>({{Key{1, 2}, 0}, {Key{1, 3}, 0}, {Key{1, 4}, 0}}));
  EXPECT_LT(km<int>({{Key{1, 2}, 0}, {Key{1, 3}, 0}}), km<int>({{Key{1, 4}, 0}, {Key{1, 2}, 0}}));
}

TEST(HashMapInstances, RelationsSwapOperandsAsSpecified) {
  const auto x = km<int>({{Key{1, 10}, 0}});
  const auto y = km<int>({{Key{1, 20}, 0}});
  Key::compared.clear();
  EXPECT_TRUE(x < y);
  ASSERT_FALSE(Key::compared.empty());
  EXPECT_EQ(Key::compared.front().first, 20);  // y's key first
  Key::compared.clear();
  EXPECT_TRUE(x <= y);
  EXPECT_EQ(Key::compared.front().first, 10);
  Key::compared.clear();
  EXPECT_FALSE(x >= y);
  EXPECT_EQ(Key::compared.front().first, 20);
  // max and min give one of the arguments itself.
  const auto z = km<int>({{Key{1, 10}, 0}});
  EXPECT_EQ(&HM::max(x, z), &z);
  EXPECT_EQ(&HM::min(x, z), &x);
  EXPECT_EQ(&HM::max(y, x), &y);
  EXPECT_EQ(&HM::min(y, x), &x);
}

TEST(HashMapInstances, Hashing) {
  const IM e;
  EXPECT_EQ(Kern::hashWithSalt(1234, e), 1234);
  EXPECT_EQ(HM::liftHashWithSalt2(Kern::HashWithSaltOf<long>{}, Kern::HashWithSaltOf<long>{}, 1234, e), 1234);
  EXPECT_EQ(Kern::hash(e), Kern::defaultSalt);
  // A branch adds nothing: the leaves in trie order, each mixing its hash word then its value.
  const IM two = im({{2, 20}, {1, 10}});
  ASSERT_EQ(two.kind(), HM::Kind::BitmapIndexed);
  const std::int64_t s = 99;
  EXPECT_EQ(Kern::hashWithSalt(s, two), Kern::hashInt(Kern::hashWord(Kern::hashInt(Kern::hashWord(s, 1), 10), 2), 20));
  // The lifted form hashes keys with the key hasher instead of the hash word.
  EXPECT_EQ(HM::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, s, two),
            Kern::hashInt(Kern::hashInt(Kern::hashInt(Kern::hashInt(s, 1), 10), 2), 20));
  EXPECT_EQ(Kern::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, s, two),
            HM::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, s, two));
  // A bucket: every leaf from the same s1, leaf hashes mixed in ascending order.
  const auto b = km<int>({{Key{5, 1}, 10}, {Key{5, 2}, 20}});
  const std::int64_t s1 = Kern::hashWord(s, 5);
  std::int64_t h1 = Kern::hashInt(Kern::hashInt(s1, 1), 10), h2 = Kern::hashInt(Kern::hashInt(s1, 2), 20);
  if (h2 < h1) std::swap(h1, h2);
  EXPECT_EQ(Kern::hashWithSalt(s, b), Kern::hashInt(Kern::hashInt(s1, h1), h2));
  EXPECT_NE(Kern::hashWithSalt(s, im({{1, 1}})), Kern::hashWithSalt(s, im({{1, 2}})));
  EXPECT_EQ(std::hash<IM>{}(two), static_cast<std::size_t>(Kern::hash(two)));
}

TEST(HashMapInstances, TextForms) {
  struct Case {
    int d;
    IM m;
    std::string want;
  };
  const std::vector<Case> cases = {
      {0, im({{1, 10}, {2, 20}}), "fromList [(1,10),(2,20)]"},
      {10, im({{1, 10}, {2, 20}}), "fromList [(1,10),(2,20)]"},
      {11, im({{1, 10}, {2, 20}}), "(fromList [(1,10),(2,20)])"},
      {0, im({{1, -2}}), "fromList [(1,-2)]"},
      {0, IM(), "fromList []"},
      {11, IM(), "(fromList [])"},
      {0, im({{33, 1}, {2, 2}, {1, 3}}), "fromList [(1,3),(33,1),(2,2)]"},  // trie order
  };
  for (const auto& c : cases) {
    Kern::String out;
    Kern::showsPrec(c.d, c.m, out);
    EXPECT_EQ(Kern::toUtf8(out), c.want);
  }
  Kern::String list;
  Kern::showList(std::vector<IM>{im({{1, 1}}), IM()}, list);
  EXPECT_EQ(Kern::toUtf8(list), "[fromList [(1,1)],fromList []]");
  // Deferred values are shown by their values; a failing one fails the show.
  using LM = HM::HashMap<long, LI, IdHashing>;
  EXPECT_EQ(Kern::showUtf8(HM::insert(1L, LI::defer([] { return 5; }), LM())), "fromList [(1,5)]");
  EXPECT_THROW((void)Kern::show(HM::insert(1L, boom(), LM())), Kern::ErrorCall);
  // The lifted forms, with the caller's showers at precedence 0.
  Kern::String lifted;
  auto spk = [](int d, long k, Kern::String& o) {
    Kern::showParen(d > 10, o, [&] { Kern::showString("k" + std::to_string(k), o); });
  };
  auto spv = [](int d, long v, Kern::String& o) {
    Kern::showString("v" + std::to_string(v) + "@" + std::to_string(d), o);
  };
  HM::liftShowsPrec2(spk, nullptr, spv, nullptr, 11, im({{1, 2}}), lifted);
  EXPECT_EQ(Kern::toUtf8(lifted), "(fromList [(k1,v2@0)])");
  lifted.clear();
  HM::liftShowsPrec(spv, nullptr, 0, im({{1, 2}}), lifted);
  EXPECT_EQ(Kern::toUtf8(lifted), "fromList [(1,v2@0)]");
}

TEST(HashMapInstances, FromListNIgnoresTheCount) {
  const auto m = HM::fromListN<long, long, IdHashing>(0, std::vector<std::pair<long, long>>{{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(HM::size(m), 3);
}

TEST(HashMapInstances, DeepEvaluation) {
  int calls = 0;
  auto none = [&](const auto&) { ++calls; };
  HM::liftRnf2(none, none, IM());
  EXPECT_EQ(calls, 0);
  // Two leaves and a bucket of two: key, value, ... in trie order.
  const auto m = km<int>({{Key{2, 1}, 10}, {Key{1, 2}, 20}, {Key{1, 3}, 30}, {Key{3, 4}, 40}});
  std::vector<int> seen;
  HM::liftRnf2([&](const Key& k) { seen.push_back(k.id); }, [&](int v) { seen.push_back(v); }, m);
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 3, 30, 1, 10, 4, 40}));
  // Deferred values are forced, nested ones too; a failing one fails.
  int forced = 0;
  using LLI = Kern::Lazy<LI>;
  auto ok = km<LLI>({{Key{1, 1}, LLI::defer([&] {
                        ++forced;
                        return LI::defer([&] {
                          ++forced;
                          return 1;
                        });
                      })}});
  HM::rnf(ok);
  EXPECT_EQ(forced, 2);
  EXPECT_THROW(HM::rnf(km<LI>({{Key{1, 1}, LI(1)}, {Key{2, 2}, boom()}})), Kern::ErrorCall);
  EXPECT_THROW(HM::rnf(HM::Leaf<Key, LI>{Key{1, 1}, boom()}), Kern::ErrorCall);
  // The generic entry point reaches maps held inside other values.
  using Inner = HM::HashMap<Key, LI, KeyHashing>;
  const std::vector<Kern::Lazy<Inner>> outer{Kern::Lazy<Inner>(km<LI>({{Key{1, 1}, boom()}}))};
  EXPECT_THROW(Kern::rnf(outer), Kern::ErrorCall);
  EXPECT_NO_THROW(Kern::rnf(std::vector<Kern::Lazy<Inner>>{Kern::Lazy<Inner>(km<LI>({{Key{1, 1}, LI(1)}}))}));
}

TEST(HashMapInstances, LeavesAndCollisionsInTrieOrder) {
  const auto m = km<int>({{Key{2, 1}, 0}, {Key{1, 2}, 0}, {Key{1, 3}, 0}, {Key{33, 4}, 0}});
  const auto nodes = HM::leavesAndCollisions(m, {km<int>({{Key{7, 9}, 0}})});
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0].kind(), HM::Kind::Collision);
  EXPECT_EQ(nodes[0].hash(), 1u);
  EXPECT_EQ(nodes[1].hash(), 33u);
  EXPECT_EQ(nodes[2].hash(), 2u);
  EXPECT_EQ(nodes[3].hash(), 7u);                                    // the tail
  EXPECT_EQ(nodes[1].node(), HM::leavesAndCollisions(m)[1].node());  // the nodes themselves
}

// Few hash words: most keys share a bucket with others.
struct WeakHashing {
  static std::uint64_t hash(long k) { return static_cast<std::uint64_t>(k % 5) * 0x421ULL; }
  static bool equal(long a, long b) { return a == b; }
};
using WM = HM::HashMap<long, long, WeakHashing>;

TEST(HashMapInstances, InterfacesAgreeWithAModelUnderCollisions) {
  std::mt19937 rng(7);
  auto entries = [&](int n) {
    std::vector<std::pair<long, long>> es;
    for (int i = 0; i < n; ++i) es.emplace_back(static_cast<long>(rng() % 40), static_cast<long>(rng() % 3));
    std::sort(es.begin(), es.end(), [](auto& a, auto& b) { return a.first < b.first; });
    es.erase(std::unique(es.begin(), es.end(), [](auto& a, auto& b) { return a.first == b.first; }), es.end());
    return es;
  };
  auto build = [&](std::vector<std::pair<long, long>> es) {
    std::shuffle(es.begin(), es.end(), rng);
    WM m;
    for (const auto& [k, v] : es) m = HM::insert(k, v, m);
    return m;
  };
  auto flip = [](Ordering o) { return o == Ordering::LT ? Ordering::GT : o == Ordering::GT ? Ordering::LT : o; };
  for (int round = 0; round < 200; ++round) {
    const auto ea = entries(static_cast<int>(rng() % 25)), eb = round % 3 ? entries(static_cast<int>(rng() % 25)) : ea;
    const WM a1 = build(ea), a2 = build(ea), b = build(eb);
    // Same entries in other insertion orders: equal in every interface.
    ASSERT_TRUE(a1 == a2);
    ASSERT_EQ(HM::compare(a1, a2), Ordering::EQ);
    ASSERT_EQ(Kern::hashWithSalt(round, a1), Kern::hashWithSalt(round, a2));
    ASSERT_EQ(HM::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, round, a1),
              HM::liftHashWithSalt(Kern::HashWithSaltOf<long>{}, round, a2));
    ASSERT_EQ(Kern::read<WM>(Kern::showUtf8(a1)), a1);
    // Against another map: equality is equality of the entry sets, the
    // ordering is antisymmetric and the relations follow it.
    ASSERT_EQ(a1 == b, ea == eb);
    ASSERT_EQ(HM::equalKeys(a1, b), [&] {
      if (ea.size() != eb.size()) return false;
      for (std::size_t i = 0; i < ea.size(); ++i)
        if (ea[i].first != eb[i].first) return false;
      return true;
    }());
    const Ordering o = HM::compare(a1, b);
    ASSERT_EQ(HM::compare(b, a1), flip(o));
    ASSERT_EQ(o == Ordering::EQ, ea == eb);
    ASSERT_EQ(a1 < b, o == Ordering::LT);
    ASSERT_EQ(a1 >= b, o != Ordering::LT);
    ASSERT_EQ(HM::compare(a2, b), o);
  }
}

}  // namespace
