// Rational and Fixed read with >> through their main headers alone (the
// readers are compiled in libmultiprec.so), Fixed at any resolution.
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Rational.hpp>

#include <gtest/gtest.h>

#include <string>

#include "KernTest.hpp"

namespace {

using namespace Kern::Num;

TEST(StreamRead, RationalAndFixedReadThroughTheirMainHeaders) {
  const Rational half = Rational::ratio(Integer(1), Integer(2));
  EXPECT_EQ(KernTest::streamRead("3 % 6", half), "1 % 2");
  EXPECT_EQ(KernTest::streamRead("(-4) % 3 rest", half), "(-4) % 3");
  EXPECT_EQ(KernTest::streamRead("1 % 0", half), "fail 1 % 2");
  EXPECT_EQ(KernTest::streamRead("1.25", Pico{}), "1.250000000000");
  EXPECT_EQ(KernTest::streamRead("-0.5", Centi{}), "-0.50");
  // A resolution without a name: the reader is the .so's for every resolution.
  EXPECT_EQ(KernTest::streamRead("2.123456789", Fixed<10000000>{}), "2.1234567");
  EXPECT_EQ(KernTest::streamRead("1e3", Milli::MkFixed(Integer(7))), "fail 0.007");
}

}  // namespace
