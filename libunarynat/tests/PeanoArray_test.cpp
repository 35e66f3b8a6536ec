// An array indexed by unary naturals: the index of a position past the upper
// bound is not range-checked (index (2,5) 9 is 7), so the array's own check
// against its element count is what keeps the read inside it.
#include <Data/Array/Base.hpp>
#include <Data/Peano.hpp>

#include "KernTest.hpp"

namespace {

using namespace Data::Array::Base;
using Data::Peano::Peano;

TEST(PeanoArray, PositionsAreCheckedAgainstTheSize) {
  const auto a = listArray<Array<Peano, std::int64_t>>({Peano(2), Peano(5)}, {10, 11, 12, 13});
  EXPECT_EQ(at(a, Peano(2)), 10);
  EXPECT_EQ(at(a, Peano(5)), 13);
  EXPECT_EQ(KernTest::errorText([&] { (void)at(a, Peano(9)); }), "Error in array index; 7 not in range [0..4)");
  EXPECT_EQ(KernTest::errorText([&] { (void)at(a, Peano(6)); }), "Error in array index; 4 not in range [0..4)");
  EXPECT_EQ(KernTest::errorText([&] { (void)at(a, Peano(1)); }), "Data.Peano.(-): underflow (negative)");
}

}  // namespace
