// The indexed instances over bool elements: vectors and maps of bools
// mapped, folded and traversed with their indices.
#include <Data/Functor/WithIndex/Instances.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <Data/HashMap/Strict.hpp>

using I = std::int64_t;

namespace {

using Bools = std::vector<bool>;

// Copies through the iterators into a std::vector<bool>, so a result can be compared with a plain
// list.
template <class V>
Bools elems(const V& v) {
  return Bools(v.begin(), v.end());
}

TEST(BoolElements, VectorsWithIndex) {
  // The slice holds false, true, false at indices 0 to 2, so index 1 is the one true element.
  const auto v = Data::Vector::fromElements(Bools{true, false, true, false}).slice(1, 3);
  EXPECT_EQ(elems(Kern::imap([](I i, bool x) { return x != (i == 0); }, v)), (Bools{true, true, false}));
  // Both folds append a digit, i + 1 for true and 0 for false. From either end the digits come as
  // 0, 2, 0, so both give 20.
  EXPECT_EQ(Kern::ifoldr([](I i, bool x, I acc) { return acc * 10 + (x ? i + 1 : 0); }, I{0}, v), 20);
  EXPECT_EQ(Kern::ifoldl([](I i, I acc, bool x) { return acc * 10 + (x ? i + 1 : 0); }, I{0}, v), 20);
  EXPECT_EQ(Kern::ifoldlPrime([](I, I acc, bool x) { return acc + x; }, I{0}, v), 1);
  EXPECT_EQ(Kern::ifoldMap([](I, bool x) { return Bools{x}; }, v), (Bools{false, true, false}));
  const auto t = Kern::itraverse<Kern::MaybeF>([](I, bool x) { return std::optional<bool>(!x); }, v);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(elems(*t), (Bools{true, false, true}));
}

TEST(BoolElements, MapsWithIndex) {
  const auto m = Data::HashMap::Strict::fromList<I, bool>(std::vector<std::pair<I, bool>>{{1, true}, {2, false}});
  // Key 1 keeps true and key 2 turns from false to true, which needs the key paired with its own
  // value.
  const auto flipped = Kern::imap([](I k, bool x) { return x != (k == 2); }, m);
  EXPECT_EQ(Data::HashMap::Strict::lookup(2, flipped), std::optional<bool>(true));
  EXPECT_EQ(Kern::ifoldr([](I k, bool x, I acc) { return acc + (x ? k : 0); }, I{0}, m), 1);
  // Just the size is compared, so the check does not depend on which key the trie visits first.
  EXPECT_EQ(Kern::ifoldMap([](I, bool x) { return Bools{x}; }, m).size(), 2U);
  const auto t = Kern::itraverse<Kern::MaybeF>([](I, bool x) { return std::optional<bool>(!x); }, m);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(Data::HashMap::Strict::lookup(1, *t), std::optional<bool>(false));
}

}  // namespace
