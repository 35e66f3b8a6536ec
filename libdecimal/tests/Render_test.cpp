/*
 * Checks the text forms of Scientific from the inside out. The first test covers the helpers that
 * split a number into digits and an exponent, round the digits and lay them out. Tables then run
 * whole values through show and formatScientific in the generic, exponent and fixed styles.
 * Another test compares formatScientific with the joined pieces of the render builder over a wide
 * sweep of values. The last tests cover parentheses, stream output and the limits on how many
 * zeros may be written.
 */
#include <Data/Scientific.hpp>

#include <Data/Scientific/Render.hpp>

#include <gtest/gtest.h>

#include <random>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using Kern::Num::Integer;
using S::FormatStyle;
using S::Scientific;

namespace {

TEST(ScientificDigits, DecimalDigitsAndRoundTo) {
  using D = std::pair<std::vector<int>, std::int64_t>;
  // The pair reads as 0.d1d2... times ten to the second part: 1234e-1 is 123.4, which is 0.1234e3.
  EXPECT_EQ(S::toDecimalDigits(Scientific(1234, -1)), (D{{1, 2, 3, 4}, 3}));
  EXPECT_EQ(S::toDecimalDigits(Scientific(12, -8)), (D{{1, 2}, -6}));
  // Trailing zeros leave the digit list but still count in the exponent: 1200 is 0.12e4.
  EXPECT_EQ(S::toDecimalDigits(Scientific(1200, 0)), (D{{1, 2}, 4}));
  // The sign sits on each digit, not on the list as a whole.
  EXPECT_EQ(S::toDecimalDigits(Scientific(-120, 0)), (D{{-1, -2}, 3}));
  EXPECT_EQ(S::toDecimalDigits(Scientific(0, 99)), (D{{0}, 0}));
  using R = std::pair<int, std::vector<int>>;
  // The first part of the result tells whether the carry ran out of the front. 999 cut to two
  // digits becomes 1000, so the list holds one digit more than was asked for.
  EXPECT_EQ(S::roundTo(2, {9, 9, 9}), (R{1, {1, 0, 0}}));
  // A lone 5 is an exact tie and the kept part counts as an even 0, so it goes down. In the next
  // case the trailing 1 lifts the value above half, so it goes up.
  EXPECT_EQ(S::roundTo(0, {5}), (R{0, {}}));
  EXPECT_EQ(S::roundTo(0, {5, 0, 1}), (R{1, {1}}));
  EXPECT_EQ(S::roundTo(3, {1, 2}), (R{0, {1, 2, 0}}));
  EXPECT_EQ(S::roundTo(1, {2, 5}), (R{0, {2}}));
  EXPECT_EQ(S::roundTo(1, {3, 5}), (R{0, {4}}));
  // A negative count leaves the digits as they are, while a count past the end, as in {1, 2} to
  // three places, pads with zeros.
  EXPECT_EQ(S::roundTo(-2, {7, 8}), (R{0, {7, 8}}));
  // The exponent form puts one digit before the point, so the printed exponent is one less than
  // the one passed in: 0.1234e3 is 1.234e2.
  EXPECT_EQ(S::fmtAsExponent({1, 2, 3, 4}, 3), "1.234e2");
  EXPECT_EQ(S::fmtAsFixed({1, 2}, -1), "0.012");
  EXPECT_EQ(KernTest::errorText([] { (void)S::fmtAsExponent({}, 0); }), "formatScientific/doFmt/FFExponent: []");
}

TEST(ScientificRender, TableOfForms) {
  struct Row {
    std::int64_t c, e;
    // The Absent columns pass no decimal count; the numbered ones pass 0 or 2 decimals.
    const char *show, *expAbsent, *fixAbsent, *fix0, *fix2, *exp0;
  };
  // The rows step over the edges where show changes form: 0.5 and 1234567 stay fixed, while 0.01
  // and 12345678 go to the exponent form. With zero decimals the exponent form still writes one,
  // and a negative value that rounds to nothing keeps its sign, as in "-0". For 996e-4 the
  // rounding carries, so 9.96e-2 turns into 1.0e-1.
  const Row rows[] = {
      {0, 0, "0.0", "0.0e0", "0.0", "0", "0.00", "0.0e0"},
      {0, 5, "0.0", "0.0e0", "0.0", "0", "0.00", "0.0e0"},
      {1, 0, "1.0", "1.0e0", "1.0", "1", "1.00", "1.0e0"},
      {-1, 0, "-1.0", "-1.0e0", "-1.0", "-1", "-1.00", "-1.0e0"},
      {5, -1, "0.5", "5.0e-1", "0.5", "0", "0.50", "5.0e-1"},
      {1, -2, "1.0e-2", "1.0e-2", "0.01", "0", "0.01", "1.0e-2"},
      {1234567, 0, "1234567.0", "1.234567e6", "1234567.0", "1234567", "1234567.00", "1.2e6"},
      {12345678, 0, "1.2345678e7", "1.2345678e7", "12345678.0", "12345678", "12345678.00", "1.2e7"},
      {1, 7, "1.0e7", "1.0e7", "10000000.0", "10000000", "10000000.00", "1.0e7"},
      {123456, -3, "123.456", "1.23456e2", "123.456", "123", "123.46", "1.2e2"},
      {-5, -3, "-5.0e-3", "-5.0e-3", "-0.005", "-0", "-0.00", "-5.0e-3"},
      {996, -4, "9.96e-2", "9.96e-2", "0.0996", "0", "0.10", "1.0e-1"},
  };
  for (const Row& r : rows) {
    const Scientific s(r.c, r.e);
    EXPECT_EQ(KernTest::shown(s), r.show) << r.c << "e" << r.e;
    EXPECT_EQ(S::formatScientific(FormatStyle::Exponent, std::nullopt, s), r.expAbsent) << r.c << "e" << r.e;
    EXPECT_EQ(S::formatScientific(FormatStyle::Fixed, std::nullopt, s), r.fixAbsent) << r.c << "e" << r.e;
    EXPECT_EQ(S::formatScientific(FormatStyle::Fixed, 0, s), r.fix0) << r.c << "e" << r.e;
    EXPECT_EQ(S::formatScientific(FormatStyle::Fixed, 2, s), r.fix2) << r.c << "e" << r.e;
    EXPECT_EQ(S::formatScientific(FormatStyle::Exponent, 0, s), r.exp0) << r.c << "e" << r.e;
  }
}

// One-word coefficients are written straight into the text; the pieces of
// the builders come from the general steps. Both give the same characters,
// across the edges where the straight writing hands over to the steps.
TEST(ScientificRender, WordTextIsThePiecesText) {
  std::mt19937_64 g(7);
  const std::int64_t far = std::int64_t(1) << 62;
  // INT64_MIN stands beside its neighbour because its magnitude, 2^63, does not fit a signed word.
  std::vector<std::int64_t> coefficients = {1, -1, 9, 10, -100, 123456789, INT64_MAX, INT64_MIN, INT64_MIN + 1,
                                            1000000000000000000, -999999999999999999};
  // The random shift of 0 to 63 bits spreads the coefficients over short and long digit counts; a
  // shift of 63 leaves only 0 or 1.
  for (int i = 0; i < 300; ++i) coefficients.push_back(std::int64_t(g() >> (g() % 64)) * ((g() & 1) ? 1 : -1));
  std::vector<std::int64_t> exponents = {INT64_MIN, INT64_MIN + 30, -far - 1, -far, far, far + 1, INT64_MAX - 30, INT64_MAX};
  for (std::int64_t e = -50; e <= 50; ++e) exponents.push_back(e);
  for (std::int64_t c : coefficients)
    for (std::int64_t e : exponents)
      for (FormatStyle style : {FormatStyle::Generic, FormatStyle::Exponent, FormatStyle::Fixed}) {
        const Scientific s(c, e);
        if (style == FormatStyle::Fixed && (e > 1000 || e < -1000)) continue;  // refused: past scaleLimit
        // An ASSERT stops at the first mismatch; the loops make about a hundred thousand
        // combinations, and a common fault would otherwise flood the log.
        ASSERT_EQ(S::formatScientific(style, std::nullopt, s), S::detail::concat(S::detail::render(style, std::nullopt, s, "")))
            << c << "e" << e << " style " << int(style);
      }
}

TEST(ScientificRender, DecimalsRoundHalfToEvenWithCarry) {
  struct Case {
    FormatStyle f;
    std::int64_t decs, c, e;
    const char* text;
  };
  using F = FormatStyle;
  // Ties go to the even neighbour: 2.5 and 1.5 both give 2, 0.5 gives 0, but 0.51 gives 1. A carry
  // may lengthen the number, as 999.5 to 1000, or raise the exponent, as 99999 to 1.00e5. Negative
  // counts act like 0. The generic style picks its form by size first and then applies the count.
  const Case cases[] = {
      {F::Fixed, 2, 123456, -3, "123.46"}, {F::Fixed, 1, 996, -4, "0.1"},   {F::Fixed, 0, 9995, -1, "1000"},
      {F::Fixed, 0, 25, -1, "2"},          {F::Fixed, 0, 15, -1, "2"},      {F::Fixed, 0, 5, -1, "0"},
      {F::Fixed, 0, 51, -2, "1"},          {F::Exponent, 2, 99999, 0, "1.00e5"},
      {F::Exponent, 2, 12250, 0, "1.22e4"}, {F::Exponent, 2, 12350, 0, "1.24e4"},
      {F::Exponent, 2, 12345, -2, "1.23e2"}, {F::Exponent, 3, 0, 0, "0.000e0"},
      {F::Fixed, -3, 123456, -3, "123"},   {F::Exponent, -3, 123456, -3, "1.2e2"},
      {F::Generic, 2, 1234567, 0, "1234567.00"}, {F::Generic, 2, 12345678, 0, "1.23e7"},
      {F::Fixed, 2, 5, -1, "0.50"},        {F::Fixed, 3, -1, -4, "-0.000"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(S::formatScientific(k.f, k.decs, Scientific(k.c, k.e)), k.text) << k.c << "e" << k.e << " " << k.decs;
  EXPECT_EQ(S::formatScientific(FormatStyle::Fixed, std::nullopt, Scientific(1, 100)),
            "1" + std::string(100, '0') + ".0");
}

TEST(ScientificRender, ShowParenthesisesNegativesAboveSix) {
  EXPECT_EQ(KernTest::showAt(7, Scientific(-1, 0)), "(-1.0)");
  EXPECT_EQ(KernTest::showAt(6, Scientific(-1, 0)), "-1.0");
  EXPECT_EQ(KernTest::showAt(11, Scientific(1, 0)), "1.0");
  // List elements are shown without parentheses, even when negative.
  EXPECT_EQ(KernTest::shown(std::vector<Scientific>{Scientific(-2, 0), Scientific(5, -1)}),
            "[-2.0,0.5]");
  std::ostringstream os;
  os << Scientific(12345, -2);
  EXPECT_EQ(os.str(), "123.45");
}

TEST(ScientificRender, FixedZerosAreBoundedByTheDigits) {
  // An exponent alone cannot make the fixed form write a flood of zeros.
  for (std::int64_t e : {std::int64_t(1) << 40, -(std::int64_t(1) << 40), INT64_MAX, INT64_MIN}) {
    const std::string msg =
        KernTest::errorText([&] { (void)S::formatScientific(FormatStyle::Fixed, std::nullopt, Scientific(1, e)); });
    EXPECT_NE(msg.find("Data.Scientific.formatScientific: scaling by 10^"), std::string::npos) << e << msg;
    // Asking for two decimals does not lift the bound, even for the tiny values that would round
    // to 0.00.
    EXPECT_NE(KernTest::errorText([&] { (void)S::formatScientific(FormatStyle::Fixed, 2, Scientific(1, e)); }), "");
  }
  // The decimal count is bounded as well, since it too decides how many zeros are written.
  EXPECT_NE(KernTest::errorText(
                [] { (void)S::formatScientific(FormatStyle::Exponent, INT64_MAX, Scientific(1, 0)); }),
            "");
  // The exponent form of the same values is short, its exponent exact even
  // where it leaves 64 bits (1.2e(2^63) is (12, 2^63 - 1)).
  EXPECT_EQ(KernTest::shown(Scientific(1, INT64_MAX)), "1.0e9223372036854775807");
  EXPECT_EQ(KernTest::shown(Scientific(12, INT64_MAX)), "1.2e9223372036854775808");
  EXPECT_EQ(KernTest::shown(Scientific(-123, INT64_MAX - 1)), "-1.23e9223372036854775808");
  EXPECT_EQ(KernTest::shown(Scientific(1, INT64_MIN)), "1.0e-9223372036854775808");
  // The carry pushes the exponent up once more: 999 adds two places to INT64_MAX, and rounding
  // 9.99 to 10.0 adds a third, ending in 5810.
  EXPECT_EQ(S::formatScientific(FormatStyle::Exponent, 1, Scientific(999, INT64_MAX)), "1.0e9223372036854775810");
  // Within the bound the digits are all there.
  const std::string t = S::formatScientific(FormatStyle::Fixed, std::nullopt, Scientific(7, -S::scaleLimit));
  // The text is "0.", then scaleLimit - 1 zeros, then the 7.
  EXPECT_EQ(t.size(), std::size_t(S::scaleLimit) + 2);
}

}  // namespace
