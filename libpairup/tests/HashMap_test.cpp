// Alignment of hash maps: results against a std::map model, every result
// checked by libtriemap's validity checker, and the node cases by hand.
#include <Data/Semialign.hpp>

#include <Data/HashMap/Internal/Debug.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace S = Data::Semialign;
namespace HM = Data::HashMap::Internal;
using Data::These::These;
using I = std::int64_t;
using T = These<I, I>;

namespace {

// Keys equal by number, told apart by a tag; hashes chosen to collide.
struct Key {
  I k;
  int tag = 0;
};
int hashCalls = 0;
struct FewHashes {
  static HM::Hash hash(const Key& x) {
    ++hashCalls;
    // Few hashes, spread over the slices of several levels.
    return static_cast<HM::Hash>((x.k % 13) * 0x9E3779B97F4A7C15ULL);
  }
  static bool equal(const Key& a, const Key& b) { return a.k == b.k; }
};
using Map = HM::HashMap<Key, I, FewHashes>;

Map build(const std::map<I, I>& xs, int tag) {
  Map m;
  for (auto [k, v] : xs) m = m.insert(Key{k, tag}, v);
  return m;
}
template <class V>
std::map<I, V> model(const HM::HashMap<Key, V, FewHashes>& m) {
  std::map<I, V> out;
  for (const auto& l : m) out.emplace(l.key.k, l.value);
  return out;
}

}  // namespace

TEST(HashMapAlign, AgainstTheModelWithValidNodes) {
  std::mt19937_64 g(3);
  for (int round = 0; round < 400; ++round) {
    std::map<I, I> a, b;
    const I range = round % 3 == 0 ? 40 : 4000;
    for (int i = static_cast<int>(g() % 60); i-- > 0;) a[static_cast<I>(g() % range)] = static_cast<I>(g() % 100);
    for (int i = static_cast<int>(g() % 60); i-- > 0;) b[static_cast<I>(g() % range)] = static_cast<I>(g() % 100);
    const Map ma = build(a, 1), mb = build(b, 2);
    hashCalls = 0;
    const auto m = S::align(ma, mb);
    const auto z = S::zip(ma, mb);
    const auto [l, r] = S::unalign(m);
    EXPECT_EQ(hashCalls, 0);
    ASSERT_TRUE(HM::Debug::isValid(m));
    ASSERT_TRUE(HM::Debug::isValid(z));
    ASSERT_TRUE(HM::Debug::isValid(l));
    ASSERT_TRUE(HM::Debug::isValid(r));
    std::map<I, T> outer;
    std::map<I, std::pair<I, I>> inner;
    for (auto [k, v] : a) outer.emplace(k, b.contains(k) ? T(v, b.at(k)) : T::mkThis(v));
    for (auto [k, v] : b)
      if (!a.contains(k)) outer.emplace(k, T::mkThat(v));
    for (auto [k, v] : a)
      if (b.contains(k)) inner.emplace(k, std::pair(v, b.at(k)));
    ASSERT_EQ(model(m), outer);
    ASSERT_EQ(model(z), inner);
    // unalign gives the inputs back.
    ASSERT_EQ(model(l), a);
    ASSERT_EQ(model(r), b);
    ASSERT_EQ(model(S::unzip(z).second), model(S::zipWith([](I, I y) { return y; }, ma, mb)));
  }
}

TEST(HashMapAlign, CollisionsInLeftOrderAndTheKeyKept) {
  // 1, 14 and 27 share a hash.
  const Map left = Map{}.insert(Key{1, 1}, 10).insert(Key{14, 1}, 140);
  const Map right = Map{}.insert(Key{14, 2}, -14);
  const auto m = S::align(left, right);
  ASSERT_EQ(m.kind(), HM::Kind::Collision);
  const auto ls = m.leaves();
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(ls[0].key.k, left.leaves()[0].key.k);
  EXPECT_EQ(ls[1].value, T(140, -14));
  // A left collision meeting a right leaf stores the right map's key.
  EXPECT_EQ(ls[1].key.tag, 2);
  // A right leaf of a new key goes last, as That.
  const auto n = S::align(left, Map{}.insert(Key{27, 2}, 27));
  EXPECT_EQ(n.leaves()[2].value, T::mkThat(27));
  // Two leaves: the left key; a leaf against a collision: the left key.
  EXPECT_EQ(S::align(Map{}.insert(Key{1, 1}, 1), Map{}.insert(Key{1, 2}, 2)).leaf().key.tag, 1);
  const auto c = S::align(Map{}.insert(Key{14, 1}, 1), Map{}.insert(Key{1, 2}, 1).insert(Key{14, 2}, 2));
  EXPECT_EQ(c.leaves()[1].key.tag, 1);
  EXPECT_EQ(c.leaves()[1].value, T(1, 2));
  // Different keys of one hash, one per map: a collision, left entry first.
  const auto d = S::align(Map{}.insert(Key{14, 1}, 1), Map{}.insert(Key{1, 2}, 2));
  ASSERT_EQ(d.kind(), HM::Kind::Collision);
  EXPECT_EQ(d.leaves()[0].key.k, 14);
}

TEST(HashMapAlign, FullWhenTheBitmapsCoverEverySlice) {
  // Keys whose default hashes cover the 32 root slices between the two maps.
  using P = HM::HashMap<I, I>;
  P a, b;
  std::vector<bool> seen(32);
  for (I k = 0; std::count(seen.begin(), seen.end(), true) < 32; ++k) {
    const auto slice = HM::index(HM::DefaultHashing<I>::hash(k), 0);
    if (seen[static_cast<std::size_t>(slice)]) continue;
    seen[static_cast<std::size_t>(slice)] = true;
    (slice % 2 ? a : b) = (slice % 2 ? a : b).insert(k, k);
  }
  ASSERT_EQ(a.kind(), HM::Kind::BitmapIndexed);
  const auto m = S::align(a, b);
  EXPECT_EQ(m.kind(), HM::Kind::Full);
  EXPECT_TRUE(HM::Debug::isValid(m));
  // Filtering a Full node that loses a child gives a BitmapIndexed one.
  EXPECT_EQ(S::unalign(m).first.kind(), HM::Kind::BitmapIndexed);
}

TEST(HashMapAlign, ValuesAreNotLookedAt) {
  using L = Kern::Lazy<I>;
  using LM = HM::HashMap<I, L>;
  const L bad = L::defer([]() -> I { Kern::error("value"); });
  const LM a{{1, bad}, {2, L(2)}}, b{{1, L(1)}};
  const auto m = S::align(a, b);
  EXPECT_EQ(m.size(), 2u);
  const auto w = S::alignWith([](const These<L, L>& t) -> I { return t.left().value(); }, a, b);
  EXPECT_THROW((void)w.at(1).value(), Kern::ErrorCall);
  EXPECT_EQ(w.at(2).value(), 2);
  // The right half of an unalign keeps no This payload.
  const HM::HashMap<I, These<L, L>> thises{{1, These<L, L>::mkThis(bad)}};
  EXPECT_TRUE(S::unalign(thises).second.empty());
  EXPECT_EQ(S::ialignWith([](I k, const These<L, L>&) { return k; }, a, b).at(2).value(), 2);
  EXPECT_TRUE(S::zip(LM{{1, bad}}, LM{{2, bad}}).empty());
}

TEST(HashMapAlign, SpreadHashesMatchTheTaggedUnion) {
  // Many distinct hashes: records meet records, sub-tries only one side
  // holds, and branches meet leaves at every depth. The walk must give the
  // union of the two tagged maps, node for node.
  using P = HM::HashMap<I, I>;
  struct Case {
    I left, right, stepL, stepR;
  };
  const Case cases[] = {{3000, 3000, 2, 3}, {1, 2000, 1, 1}, {2000, 1, 7, 1}, {500, 4000, 1, 5}, {0, 100, 1, 1}};
  for (const auto& c : cases) {
    P a, b;
    std::map<I, T> outer;
    for (I i = 0; i < c.left; ++i) a = a.insert(i * c.stepL, i);
    for (I i = 0; i < c.right; ++i) b = b.insert(i * c.stepR, -i);
    for (const auto& [k, v] : a) outer.emplace(k, b.contains(k) ? T(v, *b.find(k)) : T::mkThis(v));
    for (const auto& [k, v] : b)
      if (!a.contains(k)) outer.emplace(k, T::mkThat(v));
    const auto m = S::align(a, b);
    ASSERT_TRUE(HM::Debug::isValid(m)) << c.left << ' ' << c.right;
    const auto tagged = HM::unionWith([](const T& x, const T& y) { return T(x.left(), y.right()); },
                                      HM::map([](I v) { return T::mkThis(v); }, a),
                                      HM::map([](I v) { return T::mkThat(v); }, b));
    EXPECT_TRUE(m == tagged) << c.left << ' ' << c.right;
    std::map<I, T> got;
    for (const auto& [k, v] : m) got.emplace(k, v);
    EXPECT_EQ(got, outer);
    const auto z = S::zip(a, b);
    ASSERT_TRUE(HM::Debug::isValid(z));
    std::size_t both = 0;
    for (const auto& [k, v] : z) both += outer.at(k) == T(v.first, v.second);
    EXPECT_EQ(both, z.size());
    EXPECT_EQ(z.size(), static_cast<std::size_t>(std::count_if(outer.begin(), outer.end(),
                                                                [](const auto& kv) { return kv.second.hasLeft() && kv.second.hasRight(); })));
  }
}
