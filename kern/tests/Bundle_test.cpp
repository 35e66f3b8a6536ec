/*
 * Checks how two size hints combine into one for the larger and one for the smaller of two
 * lengths, and how hints print and report their upper bound.
 */
#include <Data/Vector/Fusion/Bundle.hpp>
#include <gtest/gtest.h>

#include "KernTest.hpp"

#include <sstream>

namespace {

namespace B = Data::Vector::Fusion::Bundle;
using B::Exact;
using B::Max;
using B::Size;
using B::Unknown;

TEST(BundleSize, LargerAndSmallerCombineHints) {
  struct Case {
    Size a, b, larger, smaller;
  };
  // A result is exact only where the hints settle it: Exact(5) with Max(3) has 5 as the larger,
  // but the smaller may be anything up to 3. One Unknown leaves the larger unbounded, while the
  // smaller keeps the other's bound.
  for (const Case& c : {
           Case{Exact(3), Exact(5), Exact(5), Exact(3)},
           Case{Exact(5), Max(3), Exact(5), Max(3)},
           Case{Exact(2), Max(3), Max(3), Max(2)},
           Case{Max(3), Exact(3), Exact(3), Max(3)},
           Case{Max(4), Max(7), Max(7), Max(4)},
           Case{Exact(4), Unknown, Unknown, Max(4)},
           Case{Unknown, Max(6), Unknown, Max(6)},
           Case{Unknown, Unknown, Unknown, Unknown},
       }) {
    EXPECT_EQ(B::larger(c.a, c.b), c.larger) << KernTest::showAt(0, c.a) << " " << KernTest::showAt(0, c.b);
    EXPECT_EQ(B::smaller(c.a, c.b), c.smaller) << KernTest::showAt(0, c.a) << " " << KernTest::showAt(0, c.b);
  }
  EXPECT_EQ(KernTest::showAt(0, Exact(3)), "Exact 3");
  // At precedence 11 a constructor with an argument gets parentheses, as does the negative number
  // within; Unknown has no argument and stays bare.
  EXPECT_EQ(KernTest::showAt(11, Max(-1)), "(Max (-1))");
  EXPECT_EQ(KernTest::showAt(11, Unknown), "Unknown");
  EXPECT_EQ(Exact(3).upperBound(), 3);
  EXPECT_EQ(Unknown.upperBound(), std::nullopt);
  std::ostringstream os;
  os << Max(2);
  EXPECT_EQ(os.str(), "Max 2");
}

}  // namespace
