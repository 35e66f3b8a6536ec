// Equality, ordering, hashing, text forms, reading and deep evaluation of maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <typeindex>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <Kern/Hashable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

#include <Data/HashMap/Internal/Debug.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Data.hpp>
#include <Data/HashMap/Lift.hpp>
#include <Data/HashMap/Read.hpp>
#include <Data/Data.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace {

namespace HM = Data::HashMap::Internal;
using Kern::Ordering;

// Integer keys whose hash words are the keys themselves.
struct IdHashing {
  static std::uint64_t hash(long k) { return static_cast<std::uint64_t>(k); }
  static bool equal(long a, long b) { return a == b; }
};
using IM = HM::HashMap<long, long, IdHashing>;

// Keys with a chosen hash word; `id` decides equality. Comparisons are
// recorded so tests can see the argument order.
struct Key {
  std::uint64_t hash;
  int id;
  static inline std::vector<std::pair<int, int>> compared;
  friend bool operator==(const Key& a, const Key& b) { return a.id == b.id; }
  friend bool operator<(const Key& a, const Key& b) {
    compared.emplace_back(a.id, b.id);
    return a.id < b.id;
  }
};
struct KeyHashing {
  static std::uint64_t hash(const Key& k) { return k.hash; }
  static bool equal(const Key& a, const Key& b) { return a.id == b.id; }
};

}  // namespace

template <>
struct Kern::Hashable<Key> : Kern::HashableBase<Key, Kern::Hashable<Key>> {
  static std::int64_t hashWithSalt(std::int64_t s, const Key& k) { return Kern::hashInt(s, k.id); }
};
// A key quotes as its id.
template <>
struct Language::Lumen::TH::Syntax::Lift<Key> {
  static Exp lift(const Key& k) { return LitE{IntegerL(k.id)}; }
};

namespace {

template <class V>
using KM = HM::HashMap<Key, V, KeyHashing>;
using LI = Kern::Lazy<int>;

IM im(std::initializer_list<std::pair<long, long>> xs) { return HM::fromList<long, long, IdHashing>(xs); }

template <class V>
KM<V> km(std::initializer_list<std::pair<Key, V>> xs) {
  KM<V> m;
  for (const auto& [k, v] : xs) m = HM::insert(k, v, m);
  return m;
}

LI boom() { return LI::failing(Kern::ErrorCall("value forced")); }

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
  EXPECT_THROW(Kern::show(HM::insert(1L, boom(), LM())), Kern::ErrorCall);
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

TEST(HashMapInstances, Reading) {
  using R = std::vector<std::pair<IM, Kern::String>>;
  const IM m = Kern::read<IM>(std::string_view("fromList [(1,2),(1,3)]"));
  EXPECT_EQ(HM::size(m), 1);
  EXPECT_EQ(*HM::lookup(1L, m), 3);
  EXPECT_EQ(Kern::read<IM>(std::string_view("( fromList [ ( 1 , 2 ) ] )")), im({{1, 2}}));
  EXPECT_EQ(Kern::read<IM>(std::string_view("((fromList [(33,-1),(1,2)]))")), im({{1, 2}, {33, -1}}));
  EXPECT_EQ(Kern::read<IM>(std::string_view("fromList []")), IM());
  struct Case {
    int d;
    const char* text;
    bool parses;
  };
  const std::vector<Case> cases = {
      {11, "fromList [(1,2)]", false},
      {11, "(fromList [(1,2)])", true},
      {10, "fromList [(1,2)]", true},
      {0, "fromlist [(1,2)]", false},
      {0, "Data.HashMap.Internal.fromList [(1,2)]", false},
      {0, "fromList [(1,2)", false},
      {0, "fromList [(1,2),]", false},
      {0, "fromList (1,2)", false},
  };
  for (const auto& c : cases) {
    const R rs = Kern::readsPrec<IM>(c.d, Kern::fromUtf8(c.text));
    bool complete = false;
    for (const auto& [x, rest] : rs) complete = complete || rest.empty();
    EXPECT_EQ(complete, c.parses) << c.text << " at " << c.d;
  }
  // The rest of the text is handed back.
  const R rs = Kern::readsPrec<IM>(0, U"fromList [(1,2)] tail");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(Kern::toUtf8(rs[0].second), " tail");
  // Round trip through the text form, collisions included.
  const auto big = [] {
    IM acc;
    for (long i = -50; i < 50; ++i) acc = HM::insert(i * 37, i, acc);
    return acc;
  }();
  EXPECT_EQ(Kern::read<IM>(Kern::toUtf8(Kern::show(big))), big);
  // Lists of maps, and deferred values read as their values.
  EXPECT_EQ(Kern::read<std::vector<IM>>(std::string_view("[fromList [(1,1)], fromList []]")),
            (std::vector<IM>{im({{1, 1}}), IM()}));
  using LM = HM::HashMap<long, LI, IdHashing>;
  EXPECT_EQ(HM::lookup(4L, Kern::read<LM>(std::string_view("fromList [(4,7)]")))->value(), 7);
}

TEST(HashMapInstances, LiftedReading) {
  const auto rp = Kern::Read<long>::readPrec();
  auto parses = [&](int d, const char* text) {
    for (const auto& [m, rest] : HM::liftReadsPrec<long, long, IdHashing>(rp, {}, d, Kern::fromUtf8(text)))
      if (rest.empty()) return true;
    return false;
  };
  EXPECT_TRUE(parses(0, "fromList [(1,2)]"));
  EXPECT_TRUE(parses(10, "fromList [(1,2)]"));
  EXPECT_FALSE(parses(11, "fromList [(1,2)]"));
  EXPECT_TRUE(parses(11, "(fromList [(1,2),(1,5)])"));
  EXPECT_FALSE(parses(0, "fromlist [(1,2)]"));
  const auto rs = HM::liftReadsPrec<long, long, IdHashing>(rp, {}, 0, U"fromList [(1,2),(1,5)]");
  ASSERT_FALSE(rs.empty());
  EXPECT_EQ(rs[0].first, im({{1, 5}}));
  // Lists of maps: each element at the lifted form's own rules.
  const auto ls =
      HM::liftReadList<long, long, IdHashing>(rp, {}, U" [fromList [(1,2)], (fromList []) ,fromList [(3,4),(3,5)]]");
  ASSERT_EQ(ls.size(), 1u);
  EXPECT_EQ(ls[0].first, (std::vector<IM>{im({{1, 2}}), im({}), im({{3, 5}})}));
  using IMs = std::vector<IM>;
  auto readList = [&](const char32_t* text) { return HM::liftReadList<long, long, IdHashing>(rp, {}, text); };
  EXPECT_TRUE(readList(U"[fromlist []]").empty());
  ASSERT_EQ(readList(U"[]").size(), 1u);
  EXPECT_EQ(readList(U"[]")[0].first, IMs{});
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

namespace TH = Language::Lumen::TH::Syntax;

TH::Exp con(const char* occ) { return TH::ConE{TH::mkNameG_d("libtriemap", "Data.HashMap.Internal", occ)}; }
TH::Exp lit(std::uint64_t w) { return TH::LitE{TH::IntegerL(w)}; }
TH::Exp leafRecord(long k, long v) {
  return TH::infixApp(TH::appE(con("L"), lit(static_cast<std::uint64_t>(k))),
                      TH::VarE{TH::mkNameG_v("base", "Kern.Base", "$!")}, lit(static_cast<std::uint64_t>(v)));
}
TH::Exp array(std::vector<TH::Exp> es) {
  const auto n = static_cast<std::int64_t>(es.size());
  return TH::appE(TH::appE(TH::VarE{TH::mkNameG_v("libtriemap", "Data.HashMap.Internal.Array", "fromList'")},
                           TH::LitE{TH::IntegerL(n)}),
                  TH::listE(std::move(es)));
}

TEST(HashMapInstances, QuotationRebuildsTheExactStructure) {
  EXPECT_EQ(TH::lift(IM()), con("Empty"));
  EXPECT_EQ(TH::lift(im({{4, 40}})), TH::appE(TH::appE(con("Leaf"), lit(4)), leafRecord(4, 40)));
  // Two leaves under subkeys 1 and 2 of the root.
  EXPECT_EQ(TH::lift(im({{2, 20}, {1, 10}})),
            TH::appE(TH::appE(con("BitmapIndexed"), lit(0x6)),
                     array({TH::appE(TH::appE(con("Leaf"), lit(1)), leafRecord(1, 10)),
                            TH::appE(TH::appE(con("Leaf"), lit(2)), leafRecord(2, 20))})));
  // A hash word with the top bit set is a positive literal.
  const IM top = im({{static_cast<long>(0x8000000000000000ULL), 1}});
  const TH::Exp q = TH::lift(top);
  const auto* outer = q.get_if<TH::AppE>();
  ASSERT_TRUE(outer);
  const auto* inner = outer->fun.get_if<TH::AppE>();
  ASSERT_TRUE(inner);
  const auto* l = inner->arg.get_if<TH::LitE>();
  ASSERT_TRUE(l);
  const auto* i = l->lit.get_if<TH::IntegerL>();
  ASSERT_TRUE(i);
  EXPECT_EQ(i->decimal(), "9223372036854775808");
  // A Full node and the typed form.
  IM full;
  for (long k = 0; k < 32; ++k) full = HM::insert(k, k, full);
  ASSERT_EQ(full.kind(), HM::Kind::Full);
  const TH::Exp fq = TH::lift(full);
  ASSERT_TRUE(fq.get_if<TH::AppE>());
  EXPECT_EQ(fq.get_if<TH::AppE>()->fun, con("Full"));
  EXPECT_EQ(TH::unTypeCode(TH::liftTyped(full)), fq);
}

TEST(HashMapInstances, QuotationKeepsTheBucketOrder) {
  // The bucket [a, b] and the bucket [b, a] quote differently.
  const auto a = km<int>({{Key{5, 1}, 10}, {Key{5, 2}, 20}});
  const auto b = km<int>({{Key{5, 2}, 20}, {Key{5, 1}, 10}});
  ASSERT_TRUE(a == b);
  EXPECT_NE(TH::lift(a), TH::lift(b));
  const TH::Exp qa = TH::lift(a);
  const auto* outer = qa.get_if<TH::AppE>();
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->fun, TH::appE(con("Collision"), lit(5)));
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

// ---------------------------------------------------------------------------
// The generic data form.

namespace G = Data::Data;
using Pairs = std::vector<std::pair<long, long>>;

template <class V>
struct Box {
  V v;
};
// z and k that rebuild a value from its children.
auto boxZ = [](auto g) { return Box<decltype(g)>{g}; };
auto boxK = [](auto c, const auto& d) { return Box<decltype(c.v(d))>{c.v(d)}; };
// k for gunfold: feeds the children it holds, whatever their static type.
struct Supply {
  Pairs pairs;
  template <class C>
  auto operator()(C c, std::type_identity<Pairs>) const {
    return Box<decltype(c.v(pairs))>{c.v(pairs)};
  }
};

std::pair<std::string, std::optional<Kern::CallStack>> failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const Kern::ErrorCall& e) {
    return {e.what(), e.callStack()};
  }
  return {"no failure", std::nullopt};
}

TEST(HashMapGeneric, OneConstructorFromListOfOneType) {
  const G::Constr& c = G::toConstr(im({{1, 2}}));
  EXPECT_EQ(&c, &HM::fromListConstr());
  EXPECT_EQ(G::toConstr(IM()), c);
  EXPECT_EQ(G::showConstr(c), "fromList");
  EXPECT_EQ(G::constrIndex(c), 1);
  EXPECT_TRUE(G::constrFields(c).empty());
  EXPECT_EQ(G::constrFixity(c), G::Fixity::Prefix);
  const G::DataType& t = G::dataTypeOf(IM());
  EXPECT_EQ(G::dataTypeName(t), "Data.HashMap.Internal.HashMap");
  EXPECT_TRUE(G::isAlgType(t));
  ASSERT_EQ(G::dataTypeConstrs(t).size(), 1u);
  EXPECT_EQ(G::indexConstr(t, 1).name, "fromList");
  EXPECT_EQ(c.typeName, "Data.HashMap.Internal.HashMap");
}

TEST(HashMapGeneric, FoldAndUnfoldThroughThePairList) {
  // The child is the pair list in trie order: 1 and 33 share the lowest
  // subkey and go before 2.
  const IM m = im({{33, 3}, {2, 20}, {1, 10}});
  std::vector<Pairs> seen;
  auto r = G::gfoldl(
      [&seen](auto c, const auto& d) {
        seen.push_back(d);
        return c.v(d);
      },
      boxZ, m);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Pairs{{1, 10}, {33, 3}, {2, 20}}));
  EXPECT_EQ(r, m);
  EXPECT_EQ(G::gfoldl(boxK, boxZ, IM()).v, IM());

  // Rebuilt with fromList: of two equal keys the later wins.
  EXPECT_EQ(G::gunfold<IM>(Supply{{{1, 2}, {1, 3}, {4, 5}}}, boxZ, HM::fromListConstr()).v, im({{1, 3}, {4, 5}}));
  // Any constructor of index 1 is taken; index 2 (the list's cons) is not.
  const G::DataType& list = G::dataTypeOf(std::vector<long>{});
  EXPECT_EQ(G::gunfold<IM>(Supply{{{7, 8}}}, boxZ, G::indexConstr(list, 1)).v, im({{7, 8}}));
  const auto [text, stack] = failure([&] { G::gunfold<IM>(Supply{}, boxZ, G::indexConstr(list, 2)); });
  EXPECT_EQ(text, "gunfold");
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(*stack,
            (Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal",
                                                                  "./Data/HashMap/Internal", 335, 14, 335, 19}}}));
  EXPECT_EQ(failure([] { G::gunfold<IM>(Supply{}, boxZ, G::toConstr(3L)); }).first,
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
}

TEST(HashMapGeneric, TheMapsSeeOneChild) {
  const IM m = im({{1, 10}, {2, 20}});
  auto size = [](const Pairs& ps) { return static_cast<long>(ps.size()); };
  EXPECT_EQ(G::gmapQ<long>(size, IM()), std::vector<long>{0});
  EXPECT_EQ(G::gmapQ<long>(size, m), std::vector<long>{2});
  EXPECT_EQ(G::gmapQi<long>(0, size, m), 2);
  EXPECT_EQ(failure([&] { G::gmapQi<long>(1, size, m); }).first, "Maybe.fromJust: Nothing");
  EXPECT_EQ(G::gmapQl([](long r, long q) { return r * 10 + q; }, 7L, size, m), 72);
  EXPECT_EQ(G::gmapQr([](long q, long r) { return r * 10 + q; }, 7L, size, m), 72);

  auto grow = [](Pairs ps) {
    ps.emplace_back(3, 30);
    ps.emplace_back(1, 11);  // later than the key 1 already there
    return ps;
  };
  EXPECT_EQ(G::gmapT(grow, m), im({{1, 11}, {2, 20}, {3, 30}}));
  auto maybeGrow = [&](const Pairs& ps) { return std::optional<Pairs>(grow(ps)); };
  auto refuse = [](const Pairs&) { return std::optional<Pairs>(); };
  EXPECT_EQ(G::gmapM<Kern::MaybeF>(maybeGrow, m), std::optional<IM>(im({{1, 11}, {2, 20}, {3, 30}})));
  EXPECT_EQ(G::gmapM<Kern::MaybeF>(refuse, m), std::nullopt);
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>(maybeGrow, m), std::optional<IM>(im({{1, 11}, {2, 20}, {3, 30}})));
  EXPECT_EQ(G::gmapMp<Kern::MaybeF>(refuse, m), std::nullopt);
  const auto both = G::gmapMo<Kern::VectorF>([](const Pairs& ps) { return std::vector<Pairs>{ps, Pairs{}}; }, m);
  EXPECT_EQ(both, (std::vector<IM>{m, IM()}));
}

template <class T>
struct Tagged {
  T x;
};

TEST(HashMapGeneric, CastsAndTypeIdentity) {
  // The caller's constructor is what f builds at the type arguments it gets.
  auto asMapOfLong = []<class B>(std::type_identity<B>) { return Tagged<HM::HashMap<long, B, IdHashing>>{}; };
  auto asVector = []<class B>(std::type_identity<B>) { return Tagged<std::vector<B>>{}; };
  EXPECT_TRUE((G::dataCast1<IM, Tagged<IM>>(asMapOfLong)).has_value());
  EXPECT_FALSE((G::dataCast1<IM, Tagged<IM>>(asVector)).has_value());
  auto asMap = []<class A, class B>(std::type_identity<A>, std::type_identity<B>) {
    return Tagged<HM::HashMap<A, B, IdHashing>>{};
  };
  auto asPair = []<class A, class B>(std::type_identity<A>, std::type_identity<B>) {
    return Tagged<std::pair<A, B>>{};
  };
  EXPECT_TRUE((G::dataCast2<IM, Tagged<IM>>(asMap)).has_value());
  EXPECT_FALSE((G::dataCast2<IM, Tagged<IM>>(asPair)).has_value());
  // A map of other value types is another type.
  using IML = HM::HashMap<long, int, IdHashing>;
  EXPECT_FALSE((G::dataCast2<IML, Tagged<IML>>(asPair)).has_value());
  EXPECT_TRUE((G::dataCast2<IML, Tagged<IML>>(asMap)).has_value());

  EXPECT_EQ(HM::typeOf(im({{1, 1}})), std::type_index(typeid(IM)));
  EXPECT_NE(HM::typeOf(im({})), HM::typeOf(HM::HashMap<long, int, IdHashing>()));
  const HM::TypeConstructor& tc = HM::hashMapTyCon();
  EXPECT_EQ(tc.package, "libtriemap");
  EXPECT_EQ(tc.module, "Data.HashMap.Internal");
  EXPECT_EQ(tc.name, "HashMap");
  EXPECT_EQ(tc.arity, 2);
}

}  // namespace
