// The boxed vector's interfaces over type constructors.
#include <Data/Vector/Classes.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "KernTest.hpp"

namespace {
using I = std::int64_t;
template <class T>
std::vector<T> elems(const Data::Vector::Vector<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}
}  // namespace

TEST(VectorClasses, MapFoldTraverseInIndexOrder) {
  // slice takes a start and a length, so 1, 3 leaves 2, 3, 4. The non-zero start would expose an
  // operation that walked the storage from its beginning.
  const auto v = Data::Vector::fromElements(std::vector<I>{1, 2, 3, 4}).slice(1, 3);
  EXPECT_EQ(elems(Kern::fmap([](I x) { return x * 10; }, v)), (std::vector<I>{20, 30, 40}));
  EXPECT_EQ(Kern::toList(v), (std::vector<I>{2, 3, 4}));
  // The fold nests to the right and starts from 0 at the far end: 4 - 0 = 4, 3 - 4 = -1, 2 - (-1)
  // = 3.
  EXPECT_EQ(Kern::foldr([](I x, I acc) { return x - acc; }, I{0}, v), 2 - (3 - 4));
  EXPECT_EQ(Kern::length(v), 3u);
  std::vector<I> seen;
  const auto t = Kern::traverse(
      [&](I x) {
        seen.push_back(x);
        return std::optional<I>(x + 1);
      },
      v);
  ASSERT_TRUE(t);
  EXPECT_EQ(elems(*t), (std::vector<I>{3, 4, 5}));
  EXPECT_EQ(seen, (std::vector<I>{2, 3, 4}));
  // One empty result, here at 3, empties the whole traversal.
  EXPECT_EQ(Kern::traverse([](I x) { return x == 3 ? std::nullopt : std::optional<I>(x); }, v), std::nullopt);
}

TEST(VectorClasses, LazyElementsMapOnDemand) {
  using L = Kern::Lazy<I>;
  const auto v = Data::Vector::fromElements(std::vector<L>{L(1), L::failing(Kern::ErrorCall("bottom"))});
  int calls = 0;
  // The mapped function runs when a result is demanded, so the failing element does no harm until
  // m[1] is forced.
  const auto m = Kern::fmap([&](const L& x) {
    ++calls;
    return x.value() + 1;
  }, v);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m[0].value(), 2);
  EXPECT_EQ(KernTest::errorText([&] { (void)m[1].value(); }), "bottom");
}
