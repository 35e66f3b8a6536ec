// Integers as array indices: consecutive values, offsets and sizes as machine
// integers, checked where they would not fit.
#include <Kern/Num/Integer/Ix.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

namespace {

using Kern::Num::Integer;
using KernTest::errorText;
using B = Kern::Bounds<Integer>;

TEST(IntegerIx, OffsetsSizesAndRanges) {
  const Integer big = Kern::Num::integerShiftLRaw(Integer(1), 80);
  const B b{big, big + Integer(2)};
  EXPECT_EQ(Kern::rangeSize(b), 3);
  EXPECT_EQ(Kern::index(b, big + Integer(1)), 1);
  EXPECT_EQ(Kern::range(b), (std::vector<Integer>{big, big + Integer(1), big + Integer(2)}));
  EXPECT_TRUE(Kern::inRange(b, big));
  EXPECT_FALSE(Kern::inRange(b, big - Integer(1)));
  EXPECT_EQ(Kern::rangeSize(B{Integer(5), Integer(4)}), 0);
  EXPECT_EQ(errorText([&] { (void)Kern::index(b, big + Integer(3)); }), "Ix.index: index out of range");
  // A size or an offset past the machine integers is refused, never wrapped.
  const std::string over = "Ix.rangeSize: range too large for Int";
  EXPECT_EQ(errorText([&] { (void)Kern::rangeSize(B{Integer(0), big}); }), over);
  EXPECT_EQ(errorText([&] { (void)Kern::index(B{Integer(0), big}, big); }), over);
  EXPECT_EQ(Kern::rangeSize(B{Integer(0), Integer(INT64_MAX - 1)}), INT64_MAX);
  EXPECT_EQ(errorText([&] { (void)Kern::rangeSize(B{Integer(0), Integer(INT64_MAX)}); }), over);
}

}  // namespace
