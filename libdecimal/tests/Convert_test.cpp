/*
 * Checks conversions between Scientific and machine numbers: floating point in both directions,
 * bounded integers, and the rounding functions. Where a table is not enough, seeded random inputs
 * are compared with an independent answer: to_chars for the shortest digits, strtod and strtof for
 * rounding, and exact integer division for floor, ceiling, truncate and round. Several cases use
 * huge exponents, where the answer or the refusal has to come without the power of ten being
 * built.
 */
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <cmath>
#include <cstring>
#include <random>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using DecimalTest::big;
using DecimalTest::pow10;
using Kern::Num::Integer;
using S::Scientific;

namespace {

// Compares representations because == holds for 0.0 and -0.0, and the sign of zero is part of the
// result being tested.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The side is checked apart from the value: 1e324 and 1e325 both convert to infinity, but the
// first comes back on the right and the second on the left. The sign bit is compared too, since
// EXPECT_EQ takes -0.0 and 0.0 as equal.
template <class T>
void expectBounded(const Scientific& s, bool left, T value) {
  const Kern::Either<T, T> r = S::toBoundedRealFloat<T>(s);
  EXPECT_EQ(r.isLeft(), left) << KernTest::shown(s);
  const T got = r.isLeft() ? r.fromLeft() : r.fromRight();
  EXPECT_EQ(got, value) << KernTest::shown(s);
  EXPECT_EQ(std::signbit(got), std::signbit(value)) << KernTest::shown(s);
}

TEST(ScientificFloat, LimitsAndBoundedConversion) {
  EXPECT_EQ(S::detail::limitsOf<double>().upper, 309);
  EXPECT_EQ(S::detail::limitsOf<double>().lower, -324);
  EXPECT_EQ(S::detail::limitsOf<float>().upper, 39);
  EXPECT_EQ(S::detail::limitsOf<float>().lower, -46);
  const double inf = std::numeric_limits<double>::infinity();
  expectBounded<double>(Scientific(0, 1000), false, 0.0);
  expectBounded<double>(Scientific(1, 325), true, inf);
  expectBounded<double>(Scientific(-1, 325), true, -inf);
  expectBounded<double>(Scientific(1, 324), false, inf);
  expectBounded<double>(Scientific(1, 309), false, inf);
  // The coefficient's length counts as well as the exponent: 1e-325 is on the left, while 10e-325
  // has the same exponent and stays on the right, though both give zero.
  expectBounded<double>(Scientific(1, -325), true, 0.0);
  expectBounded<double>(Scientific(-1, -325), true, -0.0);
  expectBounded<double>(Scientific(10, -325), false, 0.0);
  expectBounded<double>(Scientific(1, -324), false, 0.0);
  // The exponent -700 is far below the lower limit, but with 10^1000 in front the value is 1e300,
  // an ordinary double.
  expectBounded<double>(Scientific(pow10(1000), -700), false, 1e300);
  expectBounded<double>(Scientific(5, -324), false, 5e-324);
  expectBounded<double>(Scientific(1, INT64_MAX), true, inf);
  expectBounded<double>(Scientific(-3, INT64_MIN), true, -0.0);
  const float finf = std::numeric_limits<float>::infinity();
  // The float target also changes sides by 325, not at its own limit of 39: 1e100 is already
  // infinite as a float but still on the right.
  expectBounded<float>(Scientific(1, 325), true, finf);
  expectBounded<float>(Scientific(1, 100), false, finf);
  expectBounded<float>(Scientific(1, -50), false, 0.0f);
  expectBounded<float>(Scientific(1, -400), true, 0.0f);
  EXPECT_EQ(S::toRealFloat<double>(Scientific(1, 325)), inf);
  EXPECT_TRUE(sameBits(S::toRealFloat<double>(Scientific(-1, -400)), -0.0));
}

TEST(ScientificFloat, FloatDigits) {
  struct Case {
    double x;
    std::int64_t c, e;
  };
  // Coefficients carry no trailing zeros, so 1.0e22 is 1 and 22, and 2.1680894e20 is 21680894
  // times 10^13. Negative zero becomes plain 0e0, since a coefficient of 0 has no sign.
  const Case cases[] = {{0.0, 0, 0}, {-0.0, 0, 0}, {0.1, 1, -1}, {123.45, 12345, -2}, {1.0e22, 1, 22}, {-2.5, -25, -1},
                        {5e-324, 5, -324}, {1e23, 1, 23}, {2.1680894e20, 21680894, 13}};
  for (const Case& k : cases) {
    const Scientific s = S::fromFloatDigits(k.x);
    EXPECT_EQ(s.coefficient(), Integer(k.c)) << k.x;
    EXPECT_EQ(s.base10Exponent(), k.e) << k.x;
  }
  // The digits are those of the float itself; widened to double first, 0.1f would need many more
  // digits than the single 1.
  const Scientific f = S::fromFloatDigits(0.1f);
  EXPECT_EQ(f.coefficient(), Integer(1));
  EXPECT_EQ(f.base10Exponent(), -1);
  EXPECT_EQ(S::fromFloatDigits(std::nan("")), Scientific());
}

// The digits are the shortest that read back, as the standard's shortest
// round-trip form gives them.
TEST(ScientificFloat, FloatDigitsAreTheShortestRoundTrip) {
  std::uint64_t seed = 0x2545F4914F6CDD1Du;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    double x;
    std::memcpy(&x, &seed, sizeof x);
    if (!std::isfinite(x) || x == 0) continue;
    char buf[64];
    // Without a precision argument to_chars writes the fewest digits that read back to the same
    // double. Only the digits are kept: 1.2345e+02 yields 12345, to match a coefficient of 12345.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    std::string digits;
    const char* p = buf;
    for (; p != r.ptr && *p != 'e'; ++p)
      if (*p != '.') digits.push_back(*p);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const Scientific s = S::fromFloatDigits(std::fabs(x));
    ASSERT_EQ(Kern::toUtf8(Kern::show(s.coefficient())), digits) << buf;
  }
}

TEST(ScientificFloat, DigitsThenBackGiveTheDoubleForRandomBits) {
  std::mt19937_64 g(11);
  for (int i = 0; i < 20000; ++i) {
    double x;
    const std::uint64_t bits = g();
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    // Either zero is expected back as 0.0, because fromFloatDigits gives -0.0 the coefficient 0
    // and the sign is gone.
    EXPECT_TRUE(sameBits(S::toRealFloat<double>(S::fromFloatDigits(x)), x == 0 ? 0.0 : x)) << bits;
    const float y = float(x);
    if (std::isfinite(y) && y != 0) {
      EXPECT_EQ(S::toRealFloat<float>(S::fromFloatDigits(y)), y) << bits;
    }
  }
}

TEST(ScientificFloat, ShortOperandsRoundAsTheDecimalText) {
  // Coefficients and exponents around the limits of exact one-step products.
  std::mt19937_64 g(12);
  for (int i = 0; i < 20000; ++i) {
    const int bits = int(g() % 56);
    // The shift leaves at most bits + 1 random bits, from one bit up to 56. That straddles 2^53,
    // up to which a double holds each integer exactly, as the exponents -25 to 25 straddle 10^22,
    // the largest power of ten a double holds exactly.
    const std::int64_t c = std::int64_t(g() >> (64 - bits - 1)) * ((g() & 1) ? 1 : -1);
    const std::int64_t e = std::int64_t(g() % 51) - 25;
    if (c == 0) continue;
    const std::string text = std::to_string(c) + "e" + std::to_string(e);
    EXPECT_TRUE(sameBits(S::toRealFloat<double>(Scientific(c, e)), std::strtod(text.c_str(), nullptr))) << text;
    // The text is read directly as a float, since going through the double could round twice.
    EXPECT_EQ(S::toRealFloat<float>(Scientific(c, e)), std::strtof(text.c_str(), nullptr)) << text;
  }
}

TEST(ScientificFloat, FloatingOrInteger) {
  using E = Kern::Either<double, Integer>;
  // The side follows the value, not the exponent's sign: 120e-1 is 12 and comes as an integer,
  // 12e-1 is 1.2 and does not.
  EXPECT_EQ((S::floatingOrInteger<double, Integer>(Scientific(12, -1))), E::left(1.2));
  EXPECT_EQ((S::floatingOrInteger<double, Integer>(Scientific(120, -1))), E::right(Integer(12)));
  EXPECT_EQ((S::floatingOrInteger<double, Integer>(Scientific(0, -5))), E::right(Integer(0)));
  EXPECT_EQ((S::floatingOrInteger<double, Integer>(Scientific(5, 3))), E::right(Integer(5000)));
  using W = Kern::Either<double, std::int64_t>;
  // A machine integer target wraps instead of failing: 10^20 less five times 2^64 is
  // 7766279631452241920.
  EXPECT_EQ((S::floatingOrInteger<double, std::int64_t>(Scientific(1, 20))),
            W::right(std::int64_t(Kern::Num::integerToWord(pow10(20)))));
  // An Integer built from a huge exponent alone is refused.
  EXPECT_NE(KernTest::errorText([] { (void)S::floatingOrInteger<double, Integer>(Scientific(1, 1000000000)); }), "");
}

TEST(ScientificIntegral, BoundedIntegers) {
  EXPECT_EQ(S::toBoundedInteger<std::int8_t>(Scientific(127, 0)), std::optional<std::int8_t>(127));
  EXPECT_EQ(S::toBoundedInteger<std::int8_t>(Scientific(128, 0)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int8_t>(Scientific(-128, 0)), std::optional<std::int8_t>(-128));
  EXPECT_EQ(S::toBoundedInteger<std::int8_t>(Scientific(-129, 0)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int8_t>(Scientific(0, -5)), std::optional<std::int8_t>(0));
  // 1.5 is refused for its fraction, while 150e-1 is exactly 15 and accepted despite its negative
  // exponent.
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(15, -1)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(150, -1)), std::optional<std::int64_t>(15));
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(pow10(400), -400)), std::optional<std::int64_t>(1));
  // INT64_MAX is about 9.22e18 and UINT64_MAX about 1.84e19, so 10^18 fits the signed type, 10^19
  // only the unsigned one and 2 * 10^19 neither.
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(1, 18)), std::optional<std::int64_t>(1000000000000000000));
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(1, 19)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(1, 324)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(1, 325)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int64_t>(Scientific(INT64_MIN, 0)), std::optional<std::int64_t>(INT64_MIN));
  EXPECT_EQ(S::toBoundedInteger<std::uint64_t>(Scientific(1, 19)),
            std::optional<std::uint64_t>(10000000000000000000ull));
  EXPECT_EQ(S::toBoundedInteger<std::uint64_t>(Scientific(2, 19)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::uint64_t>(Scientific(-1, 0)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::uint8_t>(Scientific(255, 0)), std::optional<std::uint8_t>(255));
  EXPECT_EQ(S::toBoundedInteger<std::uint8_t>(Scientific(256, 0)), std::nullopt);
  // A far exponent costs no power: normalising (1, 10^18) is the only work.
  EXPECT_EQ(S::toBoundedInteger<std::int32_t>(Scientific(pow10(50), -40)), std::nullopt);
  EXPECT_EQ(S::toBoundedInteger<std::int32_t>(Scientific(1, INT64_MAX)), std::nullopt);
}

TEST(ScientificIntegral, RoundingTable) {
  struct Case {
    std::int64_t c, e, trunc, ceil, floor, round;
  };
  // Ties go to the even neighbour: 2.5 rounds to 2, 3.5 to 4 and -2.5 to -2, while 2.51 is past
  // the tie and rounds to 3. The INT64_MIN row has an exponent whose negation does not fit in 64
  // bits.
  const Case cases[] = {
      {-25, -1, -2, -2, -3, -2}, {25, -1, 2, 3, 2, 2},   {35, -1, 3, 4, 3, 4},  {-35, -1, -3, -3, -4, -4},
      {5, -1, 0, 1, 0, 0},       {15, -1, 1, 2, 1, 2},   {251, -2, 2, 3, 2, 3}, {249, -2, 2, 3, 2, 2},
      {1, -400, 0, 1, 0, 0},     {-1, -400, 0, 0, -1, 0}, {7, 2, 700, 700, 700, 700}, {0, -3, 0, 0, 0, 0},
      {3, INT64_MIN, 0, 1, 0, 0},
  };
  for (const Case& k : cases) {
    const Scientific s(k.c, k.e);
    EXPECT_EQ(S::truncate<Integer>(s), Integer(k.trunc)) << k.c << "e" << k.e;
    EXPECT_EQ(S::ceiling<Integer>(s), Integer(k.ceil)) << k.c << "e" << k.e;
    EXPECT_EQ(S::floor<Integer>(s), Integer(k.floor)) << k.c << "e" << k.e;
    EXPECT_EQ(S::round<Integer>(s), Integer(k.round)) << k.c << "e" << k.e;
    EXPECT_EQ(S::round<std::int32_t>(s), std::int32_t(k.round));
  }
  // The whole part is cut toward zero and the fraction keeps the sign and exponent: -3.75 splits
  // into -3 and -75e-2, which add up to the input.
  auto [i, f] = S::properFraction<Integer>(Scientific(-375, -2));
  EXPECT_EQ(i, Integer(-3));
  EXPECT_EQ(f.coefficient(), Integer(-75));
  EXPECT_EQ(f.base10Exponent(), -2);
  auto [i2, f2] = S::properFraction<std::int64_t>(Scientific(1, 3));
  EXPECT_EQ(i2, 1000);
  EXPECT_EQ(f2.coefficient(), Integer(0));
  EXPECT_EQ(f2.base10Exponent(), 0);
  auto [i3, f3] = S::properFraction<int>(Scientific(1, -400));
  EXPECT_EQ(i3, 0);
  EXPECT_EQ(f3.base10Exponent(), -400);
  EXPECT_EQ(S::truncate<std::int64_t>(Scientific(1, 20)), std::int64_t(Kern::Num::integerToWord(pow10(20))));
  EXPECT_EQ(S::truncate<std::uint8_t>(Scientific(3, 2)), std::uint8_t(300 % 256));
}

TEST(ScientificIntegral, RoundingAgreesWithExactRationals) {
  std::mt19937_64 g(5);
  for (int i = 0; i < 3000; ++i) {
    const Integer c = Integer(std::int64_t(g() % 2000001) - 1000000) * Integer(std::int64_t(g() % 1000 + 1));
    const std::int64_t e = -std::int64_t(g() % 12);
    const Scientific s(c, e);
    // c / d exactly, d = 10^-e: floor, ceiling, truncation and ties to even by hand.
    const Integer d = pow10(-e);
    // integerDiv rounds down, so the remainder is not negative and the ceiling and rounding follow
    // from it. For -25 over 10 the floor is -3 and the remainder 5, so the ceiling is -2; twice
    // the remainder equals 10, a tie, and -3 is odd, so rounding goes up to -2.
    const Integer fl = Kern::Num::integerDiv(c, d);
    const Integer rem = c - fl * d;  // 0 <= rem < d
    const Integer ce = rem == Integer(0) ? fl : fl + Integer(1);
    const Integer tr = Kern::Num::integerQuot(c, d);
    Integer rd = fl;
    const Integer twice = rem * Integer(2);
    if (twice > d || (twice == d && Kern::Num::integerTestBit(fl, 0))) rd = fl + Integer(1);
    EXPECT_EQ(S::floor<Integer>(s), fl) << KernTest::shown(s);
    EXPECT_EQ(S::ceiling<Integer>(s), ce) << KernTest::shown(s);
    EXPECT_EQ(S::truncate<Integer>(s), tr) << KernTest::shown(s);
    EXPECT_EQ(S::round<Integer>(s), rd) << KernTest::shown(s);
  }
}

TEST(ScientificIntegral, IntegerResultsFromExponentsAreBounded) {
  // Each of these would otherwise build a number of about 3.3 * 10^18 bits.
  const Scientific huge(1, 1'000'000'000'000'000'000);
  EXPECT_NE(KernTest::errorText([&] { (void)S::truncate<Integer>(huge); }).find("Data.Scientific.truncate"),
            std::string::npos);
  EXPECT_NE(KernTest::errorText([&] { (void)S::round<Integer>(huge); }), "");
  EXPECT_NE(KernTest::errorText([&] { (void)S::floor<Integer>(huge); }), "");
  EXPECT_NE(KernTest::errorText([&] { (void)S::ceiling<Integer>(huge); }), "");
  EXPECT_NE(KernTest::errorText([&] { (void)S::properFraction<Integer>(huge); }), "");
  // Machine targets wrap without building anything; tiny values answer at once.
  EXPECT_EQ(S::truncate<std::int64_t>(huge), 0);
  // A negative value above -1 has floor -1 whatever its digits, so 10^(10^12) is not needed.
  EXPECT_EQ(S::floor<Integer>(Scientific(-1, -1'000'000'000'000)), Integer(-1));
  // Large but affordable exponents are still computed exactly, here far past the 324 powers kept
  // in the table.
  EXPECT_EQ(S::truncate<Integer>(Scientific(3, 5000)), Integer(3) * pow10(5000));
}

}  // namespace
