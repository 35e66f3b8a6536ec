// Fractions of machine integers: reduced like Rational, in their own type's arithmetic.
#include <Kern/Num/Rational.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>

#include "KernTest.hpp"

namespace {

using Kern::Num::Ratio;
using Q = Ratio<std::int64_t>;
using KernTest::errorText;
using KernTest::showAt;

TEST(Ratio, ReducedWithAPositiveDenominator) {
  struct Case {
    std::int64_t n, d, rn, rd;
  };
  // Each row lists the arguments, then the reduced parts. A negative denominator gives its sign to
  // the numerator, so -6 over -4 becomes 3 over 2, and zero always gets denominator 1.
  for (const Case& c : {Case{2, 4, 1, 2}, {1, -2, -1, 2}, {-6, -4, 3, 2}, {0, -5, 0, 1}, {7, 1, 7, 1}}) {
    const Q q = Q::ratio(c.n, c.d);
    EXPECT_EQ(q.numerator(), c.rn) << c.n << "/" << c.d;
    EXPECT_EQ(q.denominator(), c.rd) << c.n << "/" << c.d;
  }
  EXPECT_EQ(errorText([] { (void)Q::ratio(1, 0); }), "Ratio has zero denominator");
  EXPECT_EQ(errorText([] { (void)(Q(1) / Q(0)); }), "Ratio has zero denominator");
}

// At the type's minimum the signs can only move once the fraction is reduced.
TEST(Ratio, FractionsOfTheMinimumThatTheTypeHolds) {
  using Q8 = Ratio<std::int8_t>;
  struct Case {
    std::int8_t n, d, rn, rd;
  };
  // 128 does not fit in int8_t, so flipping signs first would overflow. Reduced first, -128 over
  // -2 is -64 over -1, which flips to 64 over 1.
  for (const Case& c : {Case{-128, -128, 1, 1}, {-128, -2, 64, 1}, {-128, 1, -128, 1}, {-128, 2, -64, 1},
                        {64, -128, -1, 2}, {-128, 64, -2, 1}, {127, -127, -1, 1}}) {
    const Q8 q = Q8::ratio(c.n, c.d);
    // The casts make the stream print numbers; an int8_t would come out as a character.
    EXPECT_EQ(q.numerator(), c.rn) << int(c.n) << "/" << int(c.d);
    EXPECT_EQ(q.denominator(), c.rd) << int(c.n) << "/" << int(c.d);
  }
  constexpr std::int64_t lo = INT64_MIN;
  EXPECT_EQ(Q::ratio(lo, lo).numerator(), 1);
  EXPECT_EQ(Q::ratio(lo, -2).numerator(), lo / -2);
  EXPECT_EQ(Q::ratio(lo, 4).numerator(), lo / 4);
  // Divided by the common factor 50, this is 4 over 5.
  EXPECT_EQ(Ratio<std::uint8_t>::ratio(200, 250).numerator(), 4);
}

TEST(Ratio, ArithmeticAndOrder) {
  EXPECT_EQ(Q::ratio(1, 2) + Q::ratio(1, 3), Q::ratio(5, 6));
  EXPECT_EQ(Q::ratio(1, 2) - Q::ratio(1, 3), Q::ratio(1, 6));
  EXPECT_EQ(Q::ratio(2, 3) * Q::ratio(3, 4), Q::ratio(1, 2));
  EXPECT_EQ(Q::ratio(2, 3) / Q::ratio(-4, 3), Q::ratio(-1, 2));
  EXPECT_EQ(-Q::ratio(1, 2), Q::ratio(-1, 2));
  EXPECT_LT(Q::ratio(1, 3), Q::ratio(1, 2));
  EXPECT_GT(Q::ratio(-1, 3), Q::ratio(-1, 2));
  // The extremes reduce without overflow.
  EXPECT_EQ(Q::ratio(INT64_MIN, 2).numerator(), INT64_MIN / 2);
  EXPECT_EQ(Ratio<std::uint8_t>::ratio(200, 100), Ratio<std::uint8_t>(2));
}

TEST(Ratio, TextFormsAndHashes) {
  // The first argument is the surrounding precedence. A negative numerator gets parentheses even
  // at 0, and the whole fraction gets them at 8.
  EXPECT_EQ(showAt(0, Q::ratio(1, 2)), "1 % 2");
  EXPECT_EQ(showAt(0, Q::ratio(-1, 2)), "(-1) % 2");
  EXPECT_EQ(showAt(8, Q::ratio(3, 4)), "(3 % 4)");
  EXPECT_EQ(showAt(0, Q::ratio(-1, 2)), showAt(0, Kern::Num::Rational::ratio(-1, 2)));
  EXPECT_EQ(Kern::Hashable<Q>::hash(Q::ratio(2, 4)), Kern::Hashable<Q>::hash(Q::ratio(1, 2)));
  // Equal fractions must hash alike for the set to find duplicates; 2/4 joins 1/2, leaving two
  // elements.
  const std::unordered_set<Q> s{Q::ratio(1, 2), Q::ratio(2, 4), Q::ratio(1, 3)};
  EXPECT_EQ(s.size(), 2u);
}

}  // namespace
