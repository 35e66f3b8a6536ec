// Rational, Ratio<T> and Fixed to and from the standard's types: double
// both ways and, for Fixed, decimal text.
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Fixed/Read.hpp>
#include <Kern/Num/Rational.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ArithCheck.hpp"
#include "IntegerModel.hpp"
#include "KernTest.hpp"

namespace {

using namespace Kern::Num;
using model::I;
using Overflow = std::integral_constant<Kern::ArithException::Kind, Kern::ArithException::Kind::Overflow>;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Both zeros, values with no short binary form, integers at and past 53 bits, and the largest,
// smallest normal and least subnormal magnitudes.
const double edgeDoubles[] = {0.0, -0.0, 0.1, -0.1, 1.0 / 3, 0x1p53 + 2, -0x1p63,
                              std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(), 1e-300, 1e300};

TEST(RationalStd, DoubleBothWaysIsExactThenNearest) {
  for (double d : edgeDoubles) {
    const Rational r(d);
    EXPECT_EQ(r, rationalFromDouble(d)) << d;
    // The comparison treats 0.0 and -0.0 as equal, so the sign of a zero is not checked.
    EXPECT_EQ(static_cast<double>(r), d) << d;
  }
  auto p2 = [](int e) { return integerShiftL(Integer(1), std::uint64_t(e)); };
  // The least subnormal is 2^-1074, so 3 / 2^1075 is one and a half of them. The tie goes to the
  // even count, two, which is 2^-1073.
  const std::pair<Rational, double> nearest[] = {
      {Rational(p2(53) + 1), 0x1p53},                      // a tie, to even
      {ratio(Integer(1), Integer(3)), 1.0 / 3},
      {ratio(Integer(3), p2(1075)), 0x1p-1073},            // a subnormal tie, to even (up)
      {ratio(Integer(1), p2(1076)), 0.0},                  // below half the least subnormal
      {ratio(p2(2000), Integer(3)), inf},
      {ratio(-p2(2000), Integer(3)), -inf},
  };
  for (const auto& [r, want] : nearest) EXPECT_EQ(static_cast<double>(r), want) << r;
  // Infinities and NaN have no value as a fraction, so the conversion raises.
  for (double d : {inf, -inf, nan}) support::expectArith([d] { (void)Rational(d); }, Overflow::value);
}

template <class T>
void expectRatioDouble(T n, T d) {
  const Ratio<T> r = Ratio<T>::ratio(n, d);
  // The expected value goes through the unbounded Rational, so it does not depend on the range of
  // T.
  const double want = rationalToDouble(ratio(Integer(r.numerator()), Integer(r.denominator())));
  // Unary plus promotes an int8_t to int, so the message shows a number.
  EXPECT_EQ(static_cast<double>(r), want) << +n << " % " << +d;
}

TEST(RationalStd, MachineRatiosGiveTheNearestDouble) {
  constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  // Several parts need more than 53 bits. Converting each to double before dividing would round
  // more than once and could miss the nearest result.
  const std::pair<std::int64_t, std::int64_t> edges[] = {
      {1, 3}, {-1, 3}, {hi, 3}, {lo + 1, 7}, {lo, 1}, {hi, hi - 1}, {(std::int64_t(1) << 53) + 1, 1},
      {1, (std::int64_t(1) << 53) + 1}, {0, 5}};
  for (auto [n, d] : edges) expectRatioDouble(n, d);
  expectRatioDouble<std::uint64_t>(~std::uint64_t(0), 3);
  expectRatioDouble<std::uint64_t>((std::uint64_t(1) << 63) + 1, (std::uint64_t(1) << 62) + 3);
  // A minimum has no positive counterpart in its own type, so its magnitude cannot be taken there.
  expectRatioDouble<std::int8_t>(-128, 3);
  expectRatioDouble<int>(std::numeric_limits<int>::min(), 7);
  std::mt19937_64 g(53);
  for (int i = 0; i < 500; ++i) {
    // The random shifts spread the sizes over the whole word. Shifting the denominator by at least
    // one keeps it nonnegative, and setting its low bit rules out zero.
    const std::int64_t n = std::int64_t(g()) >> (g() % 64), d = std::int64_t(g() >> (1 + g() % 63)) | 1;
    expectRatioDouble(n, d);
    // Read as unsigned, a negative n becomes a numerator of 2^63 or more.
    expectRatioDouble(std::uint64_t(n), std::uint64_t(d));
  }
}

TEST(FixedStd, DoubleInIsFlooredToAStepDoubleOutIsNearest) {
  // 0.125 is exact in binary and makes 12.5 hundredths, so flooring gives 12, and -13 for the
  // negative.
  EXPECT_EQ(Centi(0.125).raw(), Integer(12));
  EXPECT_EQ(Centi(-0.125).raw(), Integer(-13));
  // A tenth of a step floors to 0 from above zero but to -1 from below.
  EXPECT_EQ(Pico(1e-13).raw(), Integer(0));
  EXPECT_EQ(Pico(-1e-13).raw(), Integer(-1));
  EXPECT_EQ(Pico(-0.0).raw(), Integer(0));
  EXPECT_EQ(Uni(1e300).raw(), rationalFloor(rationalFromDouble(1e300)));
  for (double d : edgeDoubles) EXPECT_EQ(Pico(d), fixedFromDouble<E12>(d)) << d;
  for (double d : {inf, -inf, nan}) support::expectArith([d] { (void)Milli(d); }, Overflow::value);

  EXPECT_EQ(static_cast<double>(Milli::MkFixed(Integer(1))), 0.001);
  EXPECT_EQ(static_cast<double>(Milli::MkFixed(Integer(-1))), -0.001);
  EXPECT_EQ(static_cast<double>(Pico(0.1)), 0.1);  // 0.1 floored to a step is still nearest 0.1
  // 2^1024 lies just past the largest finite double.
  EXPECT_EQ(static_cast<double>(Uni::MkFixed(integerShiftL(Integer(1), 1024))), inf);
  EXPECT_EQ(static_cast<double>(Fixed<E16>::MkFixed(Integer(1))), 1e-16);
}

TEST(FixedStd, DecimalTextReadsAsTheReaderDoes) {
  // Text is cut where a double is floored: -1.255 gives -125 here, not -126. The last row fills a
  // signed 64-bit count exactly, which a detour through double would round.
  const std::pair<const char*, std::int64_t> centi[] = {
      {"0", 0},       {"-0", 0},    {"1.25", 125},  {"-1.25", -125}, {"007", 700}, {"1.0", 100},
      {"0.999", 99},  {"-1.255", -125},  // decimals past the resolution are cut toward zero
      {"0.5", 50},    {"92233720368547758.07", INT64_MAX}};
  for (const auto& [t, raw] : centi) {
    const Centi x{std::string_view(t)};
    EXPECT_EQ(x.raw(), Integer(raw)) << t;
    EXPECT_EQ(x, Kern::read<Centi>(std::string(t))) << t;
  }
  EXPECT_EQ(Uni("123456789012345678901234567890.9").raw(), I("123456789012345678901234567890"));
  // This is 1.9 steps of 10^-16, cut to one.
  EXPECT_EQ(Fixed<E16>("-0.00000000000000019").raw(), Integer(-1));
  // 0.99 is 6.93 sevenths, which leaves 6.
  EXPECT_EQ(Fixed<7>("0.99").raw(), Integer(6));  // as the reader: the two decimals 7 needs, cut

  // Digits are required on both sides of a point, and a minus is the only sign accepted; spaces,
  // exponents and parentheses are refused too.
  const char* bad[] = {"", "-", "+1", " 1", "1 ", "1.", ".5", "-.5", "1e3", "1.2.3", "0x10", "1,5", "(1)",
                       "--1", "1.-5", "\xd9\xa1", "1\xff"};
  for (const char* t : bad) {
    EXPECT_THROW((void)Centi(std::string_view(t)), Kern::ErrorCall) << t;
  }
  EXPECT_EQ(KernTest::errorText([] { (void)Milli("1.2.3"); }), "Kern.Num.Fixed: not a decimal number: \"1.2.3\"");
  // The byte 0xff is not valid UTF-8, so the message shows the replacement character, 65533, as an
  // escape.
  EXPECT_EQ(KernTest::errorText([] { (void)Milli("1\xff"); }), "Kern.Num.Fixed: not a decimal number: \"1\\65533\"");
}

}  // namespace
