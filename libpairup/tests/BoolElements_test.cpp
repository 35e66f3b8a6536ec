// Alignment and zipping of containers of bools: lists, vectors, sequences,
// trees and maps, whose std::vector<bool> forms hand out proxies.
#include <Data/Semialign.hpp>
#include <Data/Zip.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace S = Data::Semialign;
using Data::These::These;
using I = std::int64_t;

namespace {

using Bools = std::vector<bool>;
using TB = These<bool, bool>;

TEST(BoolElements, ListsAndVectors) {
  const Bools a{true, false, true}, b{false, false};
  // Position 2 exists in a alone, so the result has three entries and the last is a This holding
  // a[2].
  EXPECT_EQ(S::align(a, b), (std::vector<TB>{TB(true, false), TB(false, false), TB::mkThis(true)}));
  // The expected type is Bools, so bool results collect into std::vector<bool> again: true !=
  // false gives true, false != false gives false, and a[2] has no partner.
  EXPECT_EQ(S::zipWith([](bool x, bool y) { return x != y; }, a, b), (Bools{true, false}));
  EXPECT_EQ(S::zip(a, b), (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
  const auto [l, r] = S::unzip(std::vector<std::pair<bool, bool>>{{true, false}, {false, true}});
  EXPECT_EQ(l, (Bools{true, false}));
  EXPECT_EQ(r, (Bools{false, true}));
  const auto lazy = S::align(Kern::fromVectorList(a), Kern::fromVectorList(b));
  EXPECT_EQ(Kern::toVector(lazy), (std::vector<TB>{TB(true, false), TB(false, false), TB::mkThis(true)}));
  const auto ne = S::zip(Kern::LazyNonEmpty<bool>::fromVector(a), Kern::LazyNonEmpty<bool>::fromVector(b));
  // Five is only an upper bound for take; the zip ends after two pairs, with the shorter row.
  EXPECT_EQ(ne.take(5), (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
  const auto v = S::zipWith([](bool x, bool y) { return x || y; }, Data::Vector::fromElements(a),
                            Data::Vector::fromElements(b));
  EXPECT_EQ(Bools(v.begin(), v.end()), (Bools{true, false}));
}

TEST(BoolElements, SequencesTreesAndMaps) {
  const auto s = S::align(Data::Sequence::fromList(Bools{true}), Data::Sequence::fromList(Bools{false, true}));
  EXPECT_EQ(Data::Sequence::toList(s), (std::vector<TB>{TB(true, false), TB::mkThat(true)}));
  const Kern::Tree<bool> t{true, {Kern::Tree<bool>{false, {}}}}, u{false, {}};
  const auto tz = S::zipWith([](bool x, bool y) { return x && !y; }, t, u);
  // The roots give true && !false, which is true; t's child has no partner under u, so the forest
  // comes out empty.
  EXPECT_EQ(tz, (Kern::Tree<bool>{true, {}}));
  const Data::Map::Map<I, bool> m{{1, true}, {2, false}}, n{{2, true}};
  const auto mz = S::align(m, n);
  // Key 1 is in m alone and key 2 in both; elems lists the values in key order.
  EXPECT_EQ(Data::Map::elems(mz), (std::vector<TB>{TB::mkThis(true), TB(false, true)}));
}

}  // namespace
