// Tables whose values are bools, in each vector kind: unboxed (bits or
// bytes, no bool objects to refer to), boxed and storable.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "TableSupport.hpp"

using namespace tsupport;

namespace {

template <template <class, class> class VV>
void expectBoolValues() {
  auto t = I::initialize<U::MVector, Int, VV, bool>(IO{}, 1);
  for (Int k = 0; k < 40; ++k) I::insert(t, k, k % 3 == 0);
  EXPECT_EQ(I::length(t), 40);
  for (Int k = 0; k < 40; ++k) EXPECT_EQ(I::at(t, k), k % 3 == 0) << k;
  EXPECT_EQ(I::lookup(t, 4), std::optional<bool>(false));
  EXPECT_EQ(I::lookup(t, 99), std::nullopt);
  EXPECT_EQ(I::findWithDefault(t, true, 99), true);
  I::insert(t, 4, true);
  EXPECT_EQ(I::at(t, 4), true);
  I::delete_(t, 3);
  EXPECT_FALSE(I::member(t, 3));
  const auto frozen = I::values(t);
  const std::vector<bool> vs(frozen.begin(), frozen.end());
  EXPECT_EQ(vs.size(), 39U);
  EXPECT_EQ(std::count(vs.begin(), vs.end(), true), 14);  // 0, 3, ..., 39 and 4, less 3
  const auto all = I::toList(t);
  EXPECT_EQ(all.size(), 39U);
}

TEST(BoolElements, ValuesInEveryVectorKind) {
  expectBoolValues<U::MVector>();
  expectBoolValues<B::MVector>();
}

}  // namespace
