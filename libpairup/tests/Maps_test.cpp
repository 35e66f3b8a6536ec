// Alignment of ordered maps, integer maps and sequences.
#include <Data/Semialign.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace S = Data::Semialign;
namespace IM = Data::IntMap;
using Data::These::These;
using I = std::int64_t;
using T = These<I, I>;

namespace {

// The outer and inner join of two key sets, by std::map.
std::map<I, T> outer(const std::map<I, I>& a, const std::map<I, I>& b) {
  // The first loop enters every key of a, paired where b has it too; the second adds the keys
  // found in b alone. No key is entered twice, so emplace drops nothing.
  std::map<I, T> out;
  for (auto [k, v] : a) out.emplace(k, b.contains(k) ? T(v, b.at(k)) : T::mkThis(v));
  for (auto [k, v] : b)
    if (!a.contains(k)) out.emplace(k, T::mkThat(v));
  return out;
}
template <class M>
std::map<I, typename M::mapped_type> model(const M& m) {
  std::map<I, typename M::mapped_type> out;
  for (const auto& [k, v] : m) out.emplace(k, v);
  return out;
}
// Draws up to n distinct keys from -range to range; a repeated key overwrites its value, so the
// map can be smaller than n. About one map in four also gets the smallest or largest 64-bit key,
// and n may be zero.
std::map<I, I> randomKeys(std::mt19937_64& g, int n, I range) {
  std::map<I, I> out;
  std::uniform_int_distribution<I> key(-range, range);
  for (int i = 0; i < n; ++i) out[key(g)] = static_cast<I>(g() % 1000);
  if (g() % 4 == 0) out[g() % 2 ? INT64_MIN : INT64_MAX] = 1;
  return out;
}

}  // namespace

TEST(MapAlign, AgainstTheModel) {
  std::mt19937_64 g(7);
  for (int round = 0; round < 300; ++round) {
    // Odd rounds draw from 61 possible keys, so the two maps share many; even rounds draw from
    // about two million, so most keys are on one side only.
    const auto a = randomKeys(g, static_cast<int>(g() % 40), round % 2 ? 30 : 1 << 20);
    const auto b = randomKeys(g, static_cast<int>(g() % 40), round % 2 ? 30 : 1 << 20);
    std::vector<std::pair<I, I>> va(a.begin(), a.end()), vb(b.begin(), b.end());
    const auto ma = Data::Map::fromList(va), mb = Data::Map::fromList(vb);
    const auto ia = IM::fromList(va), ib = IM::fromList(vb);
    const auto m = S::align(ma, mb);
    const auto i = S::align(ia, ib);
    ASSERT_TRUE(Data::Map::valid(m));
    ASSERT_TRUE(IM::valid(i));
    ASSERT_EQ(model(m), outer(a, b));
    ASSERT_EQ(model(i), outer(a, b));
    // The shape depends on the key set alone.
    std::vector<std::pair<I, T>> union_;
    for (auto [k, v] : outer(a, b)) union_.emplace_back(k, v);
    // Equality with a map built from the finished union checks the tree that align assembled
    // against one made by insertion, beyond the entries that model compares.
    ASSERT_EQ(i, IM::fromList(union_));
    // unalign gives the inputs back.
    ASSERT_EQ(S::unalign(m), std::pair(ma, mb));
    ASSERT_EQ(S::unalign(i), std::pair(ia, ib));
    // zip keeps the keys on both sides.
    const auto zm = S::zip(ma, mb);
    const auto zi = S::zip(ia, ib);
    ASSERT_TRUE(Data::Map::valid(zm));
    ASSERT_TRUE(IM::valid(zi));
    std::map<I, std::pair<I, I>> inner;
    for (auto [k, v] : a)
      if (b.contains(k)) inner.emplace(k, std::pair(v, b.at(k)));
    ASSERT_EQ(model(zm), inner);
    ASSERT_EQ(model(zi), inner);
    ASSERT_EQ(S::unzip(zi).first, IM::map([](const std::pair<I, I>& p) { return p.first; }, zi));
  }
}

TEST(IntMapAlign, TheShapesOfTheUnion) {
  // 4 is binary 100 and 6 is 110. They first differ in the bit worth 2, which becomes the mask;
  // the bits above it give prefix 4. Key 4 has that bit clear and goes left.
  const auto m = S::align(IM::IntMap<I>::tip(4, 1), IM::IntMap<I>::tip(6, 2));
  ASSERT_TRUE(m.isBin());
  EXPECT_EQ(m.prefix(), 4);
  EXPECT_EQ(m.mask(), 2);
  EXPECT_EQ(m.left().value(), T::mkThis(1));
  EXPECT_EQ(m.right().value(), T::mkThat(2));
  // Keys of opposite sign differ in the top bit, so the mask is INT64_MIN and no higher bits are
  // left for the prefix. The key with the bit clear, 1, goes left, and -1 goes right.
  const auto s = S::align(IM::IntMap<I>::tip(1, 1), IM::IntMap<I>::tip(-1, 2));
  EXPECT_EQ(s.mask(), INT64_MIN);
  EXPECT_EQ(s.prefix(), 0);
  EXPECT_EQ(s.left().key(), 1);
  EXPECT_EQ(s.right().key(), -1);
  // 1 and 3 already split at the bit worth 2. Key 2 has that bit set, so it joins 3 on the right,
  // where the two split at the bit worth 1 under prefix 2.
  const auto t = S::align(IM::fromList<I>({{1, 1}, {3, 3}}), IM::IntMap<I>::tip(2, 2));
  EXPECT_EQ(t.prefix(), 0);
  EXPECT_EQ(t.mask(), 2);
  EXPECT_EQ(t.left().key(), 1);
  EXPECT_EQ(t.right().prefix(), 2);
  EXPECT_EQ(t.right().mask(), 1);
  EXPECT_EQ(t.right().left().key(), 2);
  EXPECT_EQ(t.right().right().key(), 3);
  const auto same = S::alignWith([](const T& x) { return x.left() * 10 + x.right(); }, IM::IntMap<I>::tip(5, 1),
                                 IM::IntMap<I>::tip(5, 2));
  // Equal keys merge into one tip, with 1 * 10 + 2 = 12 as its value.
  EXPECT_EQ(same, IM::IntMap<I>::tip(5, 12));
}

TEST(MapAlign, LazyValuesAndTheLeftKey) {
  using L = Kern::Lazy<I>;
  const auto bad = L::defer([]() -> I { Kern::error("value"); });
  const Data::Map::Map<I, L> a{{1, bad}}, b{{1, L(2)}, {3, L(3)}};
  // A failing combining function fails only when its value is looked at.
  const auto m = S::alignWith([](const These<L, L>& t) -> I {
    return (t.hasLeft() ? t.left().value() : 0) + (t.hasRight() ? t.right().value() : 0);
  }, a, b);
  // Counting the entries must not run the combining function: key 1 holds the failing value, and
  // the error belongs to the value() call below.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_THROW((void)m.at(1).value(), Kern::ErrorCall);
  EXPECT_EQ(m.at(3).value(), 3);
  // unalign of only That values builds the left half without their payloads.
  const Data::Map::Map<I, These<L, L>> thats{{1, These<L, L>::mkThat(bad)}};
  EXPECT_TRUE(S::unalign(thats).first.empty());
}

TEST(SeqAlign, OneSplitOfTheLongerSequence) {
  namespace Q = Data::Sequence;
  using TC = These<I, char32_t>;
  const auto xs = Q::fromList<I>({1, 2, 3});
  const auto ys = Q::fromList<char32_t>({U'a'});
  EXPECT_EQ(Q::toList(S::align(xs, ys)), (std::vector<TC>{TC(1, U'a'), TC::mkThis(2), TC::mkThis(3)}));
  EXPECT_EQ(Q::toList(S::align(ys, xs)),
            (std::vector<These<char32_t, I>>{These<char32_t, I>(U'a', 1), These<char32_t, I>::mkThat(2),
                                             These<char32_t, I>::mkThat(3)}));
  // Aligning with an empty sequence keeps all three elements of the other side.
  EXPECT_EQ(Q::toList(S::align(S::nil<Q::SeqF, I>(), xs)).size(), 3u);
  EXPECT_EQ(Q::toList(S::ialignWith([](I k, const TC&) { return k; }, xs, ys)), (std::vector<I>{0, 1, 2}));
  // The left sequence is longer here, so the indices stop at 2 with the end of xs.
  EXPECT_EQ(Q::toList(S::izipWith([](I k, I, char32_t) { return k; }, Q::fromList<I>({1, 2, 3, 4, 5}), xs)),
            (std::vector<I>{0, 1, 2}));
}
