// Crosswalks of the standard containers and of These.
#include <Data/Crosswalk.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace C = Data::Crosswalk;
using Data::These::These;
using I = std::int64_t;
using V = std::vector<I>;
using Kern::VectorF;

namespace {
// Gives 1 to n, and an empty vector for n of zero or less; the length depends on n, so the images
// to align differ in length.
V upTo(I n) {
  V out;
  for (I i = 1; i <= n; ++i) out.push_back(i);
  return out;
}
}  // namespace

TEST(Crosswalk, ListsAlignTheImagesPositionByPosition) {
  // The images are {1}, {1, 2, 3} and {1, 2}. Position 0 is in all three, position 1 in the last
  // two and position 2 in the second, hence rows of three, two and one.
  EXPECT_EQ(C::crosswalk<VectorF>(upTo, V{1, 3, 2}), (std::vector<V>{{1, 1, 1}, {2, 2}, {3}}));
  const auto lazy = C::crosswalk<VectorF>(upTo, Kern::fromVectorList(V{1, 3, 2}));
  EXPECT_EQ(Kern::toVector(lazy[1]), (V{2, 2}));
  const auto seq = C::crosswalk<VectorF>(upTo, Data::Sequence::fromList<I>({1, 3, 2}));
  EXPECT_EQ(Data::Sequence::toList(seq[0]), (V{1, 1, 1}));
  const auto vec = C::crosswalk<VectorF>(upTo, Data::Vector::fromElements(V{2, 1}));
  EXPECT_EQ(vec[1].size(), 1u);
  // sequenceL is crosswalk with the identity.
  EXPECT_EQ(C::sequenceL<VectorF>(std::vector<V>{{1, 2}, {3}}), C::crosswalk<VectorF>([](const V& v) { return v; }, std::vector<V>{{1, 2}, {3}}));
}

TEST(Crosswalk, EmptyContainersGiveNil) {
  EXPECT_TRUE(C::crosswalk<VectorF>(upTo, V{}).empty());
  EXPECT_TRUE(C::crosswalk<VectorF>(upTo, std::optional<I>()).empty());
  // A This has no right value to hand to upTo, so the 4 is dropped and the result is empty.
  EXPECT_TRUE(C::crosswalk<VectorF>(upTo, These<I, I>::mkThis(4)).empty());
  EXPECT_TRUE(C::crosswalk<VectorF>(upTo, Data::Sequence::empty<I>()).empty());
  EXPECT_EQ(C::crosswalk<VectorF>(upTo, These<I, I>(7, 2)), (std::vector<These<I, I>>{These<I, I>(7, 1), These<I, I>(7, 2)}));
  // A pair keeps its first component at every position.
  EXPECT_EQ(C::sequenceL<VectorF>(std::pair<I, V>(9, V{1, 2})), (std::vector<std::pair<I, I>>{{9, 1}, {9, 2}}));
}

TEST(Crosswalk, TwoSided) {
  using T = These<I, I>;
  // The images are {1, 2} on the left and {1} on the right, so position 1 has a left value only.
  EXPECT_EQ(C::bicrosswalk<VectorF>(upTo, upTo, These<I, I>(2, 1)), (std::vector<T>{T(1, 1), T::mkThis(2)}));
  EXPECT_EQ(C::bicrosswalk<VectorF>(upTo, upTo, Kern::Either<I, I>::right(2)).size(), 2u);
  EXPECT_EQ(C::bisequenceL<VectorF>(These<V, V>::mkThat(V{5})), (std::vector<T>{T::mkThat(5)}));
}
