/*
 * Checks that ptrEq answers whether two handles name one object, not whether their values are
 * equal. Plain values come first, then lazy cells and counted references, then one typed test run
 * over three kinds of mutable vector and what they freeze to.
 */
#include <gtest/gtest.h>

#include <string>

#include <Data/Vector/Mutable.hpp>
#include <Data/Vector/Storable/Mutable.hpp>
#include <Data/Vector/Unboxed/Mutable.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/PtrEq.hpp>
#include <Kern/Ref.hpp>

namespace {

using Kern::ptrEq;

// A false answer does not mean different: even a value compared with itself gives false here, so
// callers must still fall back on a real comparison.
TEST(PtrEq, PlainValuesHaveNoIdentity) {
  const int i = 3;
  const std::string s = "s";
  EXPECT_FALSE(ptrEq(i, i));
  EXPECT_FALSE(ptrEq(s, s));
}

TEST(PtrEq, HandlesAreTheSameWhenTheyNameOneObject) {
  Kern::Lazy<int> x = Kern::delay([] { return 1; });
  Kern::Lazy<int> copy = x;
  Kern::Lazy<int> equal(1);
  EXPECT_TRUE(ptrEq(x, copy));
  EXPECT_FALSE(ptrEq(x, equal));
  // Comparing the values forces both cells, so the ptrEq check after it looks at a cell already
  // evaluated.
  EXPECT_EQ(x, equal);  // equal values, different cells
  EXPECT_TRUE(ptrEq(x, copy)) << "forcing keeps the cell";

  struct N : Kern::RefCounted {};
  auto a = Kern::makeRef<N>();
  auto b = a;
  EXPECT_TRUE(ptrEq(a, b));
  EXPECT_FALSE(ptrEq(a, Kern::makeRef<N>()));
  // Two empty references count as the same, though there is no object behind them.
  EXPECT_TRUE(ptrEq(Kern::Ref<N>(), Kern::Ref<N>()));
}

// Every vector kind: the same storage, start and length.
template <class V>
class VectorIdentity : public ::testing::Test {};
using Kinds =
    ::testing::Types<Data::Vector::Mutable::MVector<void, int>, Data::Vector::Unboxed::Mutable::MVector<void, int>,
                     Data::Vector::Storable::Mutable::MVector<void, int>>;
TYPED_TEST_SUITE(VectorIdentity, Kinds);

TYPED_TEST(VectorIdentity, SameStorageStartAndLength) {
  using M = TypeParam;
  M m = M::basicUnsafeNew(4);
  m.basicInitialize();
  // Copying the handle shares the storage, so no elements are copied.
  const M copy = m;
  EXPECT_TRUE(ptrEq(m, copy));
  // Slices are new handles, so identity must come from what they cover: 0 to 4 is the whole
  // vector, and the next slice differs only in its length.
  EXPECT_TRUE(ptrEq(m, m.basicUnsafeSlice(0, 4)));
  EXPECT_FALSE(ptrEq(m, m.basicUnsafeSlice(0, 3)));
  // Equal lengths over the same storage, but one starts at element 1 and the other at 0.
  EXPECT_FALSE(ptrEq(m.basicUnsafeSlice(1, 2), m.basicUnsafeSlice(0, 2)));
  EXPECT_FALSE(ptrEq(m, M::basicUnsafeNew(4)));

  auto frozen = m.basicUnsafeFreeze();
  // Freezing twice gives the same identity, which holds only because an unsafe freeze shares the
  // storage instead of copying it.
  EXPECT_TRUE(ptrEq(frozen, m.basicUnsafeFreeze()));
  EXPECT_TRUE(ptrEq(frozen, frozen.slice(0, 4)));
  EXPECT_FALSE(ptrEq(frozen, frozen.slice(1, 3)));
  EXPECT_FALSE(ptrEq(frozen, M::basicUnsafeNew(4).basicUnsafeFreeze()));
}

}  // namespace
