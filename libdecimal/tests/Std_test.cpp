// Scientific to and from the standard's types: double and float both ways,
// decimal text in, its text form out.
#include <Data/Scientific.hpp>
#include <Data/Scientific/Read.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using DecimalTest::big;
using Kern::Num::Integer;
using S::Scientific;

namespace {

// The fields, not only the value: the conversions keep the digits as written.
void expectFields(const Scientific& s, const Integer& c, std::int64_t e, const std::string& what) {
  EXPECT_EQ(s.coefficient(), c) << what;
  EXPECT_EQ(s.base10Exponent(), e) << what;
}

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(ScientificStd, FloatsInGiveTheirShortestDigits) {
  // The coefficient holds the shortest digits that identify the double, so 0.1 is (1, -1) rather
  // than its long binary expansion. The largest double needs 17 digits, which brings its exponent
  // down from 308 to 292.
  const struct {
    double d;
    const char* c;
    std::int64_t e;
  } cases[] = {
      {0.1, "1", -1},          {-0.0, "0", 0},   {1e23, "1", 23}, {-2.5, "-25", -1},
      {std::numeric_limits<double>::max(), "17976931348623157", 292},
      {std::numeric_limits<double>::denorm_min(), "5", -324},
  };
  for (const auto& c : cases) {
    const Scientific s(c.d);
    expectFields(s, big(c.c), c.e, KernTest::shown(s));
    // For the -0.0 row this passes because == treats both zeros as equal; an integer coefficient
    // of 0 has no sign to give back.
    EXPECT_EQ(static_cast<double>(s), c.d);
  }
  // A float's own shortest digits, not those of the double it widens to.
  expectFields(Scientific(0.1f), Integer(1), -1, "0.1f");
  EXPECT_EQ(static_cast<float>(Scientific(0.1f)), 0.1f);
  // Widening 0.1f gives a double near 0.100000001490116, whose shortest digits are a different
  // number.
  EXPECT_NE(Scientific(double(0.1f)), Scientific(0.1f));

  // Infinities and NaN have no coefficient and exponent, so construction throws instead of
  // choosing a substitute.
  for (double d : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW((void)Scientific(d), Kern::ErrorCall) << d;
  }
  EXPECT_THROW((void)Scientific(std::numeric_limits<float>::infinity()), Kern::ErrorCall);
  EXPECT_EQ(KernTest::errorText([] { (void)Scientific(-inf); }),
            "Data.Scientific.Scientific: -Infinity out of the range of Scientific");
}

TEST(ScientificStd, FloatsOutAreCorrectlyRoundedAndSaturate) {
  const std::int64_t top = std::numeric_limits<std::int64_t>::max();
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to 2^53; 2^53 + 3 is also
  // a tie and goes up to 2^53 + 4. Exponents past the range of double give infinity or zero, even
  // at the ends of the 64-bit exponent.
  const struct {
    Scientific s;
    double d;
  } cases[] = {
      {Scientific(big("9007199254740993"), 0), 0x1p53},  // a tie, to even
      {Scientific(big("9007199254740995"), 0), 0x1p53 + 4},
      {Scientific(Integer(1), 400), inf},
      {Scientific(Integer(-1), 400), -inf},
      {Scientific(Integer(1), top), inf},
      {Scientific(Integer(1), -400), 0.0},
      {Scientific(Integer(1), std::numeric_limits<std::int64_t>::min()), 0.0},
      {Scientific(big("24703282292062328"), -340), 0x1p-1074},  // just above half the least subnormal
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<double>(c.s), c.d) << KernTest::shown(c.s);
  // Comparing with == cannot tell -0.0 from 0.0, so the sign bit is read to show that a negative
  // underflow keeps its sign.
  EXPECT_TRUE(std::signbit(static_cast<double>(Scientific(Integer(-1), -400))));
  // This text lies slightly above the largest float but less than half a step away, so it rounds
  // back to it, while 3.5e38 overflows.
  EXPECT_EQ(static_cast<float>(Scientific("3.4028235e38")), std::numeric_limits<float>::max());
  EXPECT_EQ(static_cast<float>(Scientific("3.5e38")), std::numeric_limits<float>::infinity());
}

TEST(ScientificStd, TextInIsWhatScientificPReadsInFull) {
  // Written zeros stay in the coefficient: -1.50 is (-150, -2). The exponent limit applies to the
  // stored field, not to the text, so 1.2e(2^63) fits as 12e(2^63 - 1). At the lower end 10e(-2^63
  // - 1) would not fit, and the result is 1e(-2^63).
  const struct {
    const char* text;
    const char* c;
    std::int64_t e;
  } good[] = {
      {"0", "0", 0},
      {"-1.50", "-150", -2},
      {"+7", "7", 0},
      {"2e-3", "2", -3},
      {"1E+400", "1", 400},
      {"007.0", "70", -1},
      {"123456789012345678901234567890.5", "1234567890123456789012345678905", -1},
      {"1.0e-9223372036854775808", "1", std::numeric_limits<std::int64_t>::min()},
      {"1.2e9223372036854775808", "12", std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& g : good) {
    const Scientific s{std::string_view(g.text)};
    expectFields(s, big(g.c), g.e, g.text);
  }
  const std::string owned = "-2.5";
  EXPECT_EQ(Scientific(owned), Scientific(-2.5));

  // A point needs digits on both sides, an exponent needs at least one digit, and nothing may
  // surround the number. The long exponent is 2^64 + 1, which would pass as 1 if it were cut to 64
  // bits.
  const char* bad[] = {"",   "-",    "1.",  ".5",  "1e",   "1e+",   " 1",       "1 ",   "(1)",
                       "--1", "1e5x", "0x10", "1,5", "NaN", "Infinity", "1e18446744073709551617",
                       "\xd9\xa1", "1\xff"};
  for (const char* t : bad) {
    EXPECT_THROW((void)Scientific(std::string_view(t)), Kern::ErrorCall) << t;
  }
  EXPECT_EQ(KernTest::errorText([] { (void)Scientific("12a"); }),
            "Data.Scientific.Scientific: not a decimal number: \"12a\"");
  // The byte 0xff cannot occur in UTF-8, so the message shows the replacement character, escaped
  // as its decimal code 65533.
  EXPECT_EQ(KernTest::errorText([] { (void)Scientific("1\xff"); }),
            "Data.Scientific.Scientific: not a decimal number: \"1\\65533\"");
}

TEST(ScientificStd, TextOutIsTheGenericFormAndReadsBack) {
  const struct {
    Scientific s;
    const char* text;
  } cases[] = {
      {Scientific(Integer(1), -1), "0.1"},
      {Scientific(Integer(-15), -1), "-1.5"},  // no parentheses, whatever show does at a higher precedence
      {Scientific(Integer(123), 0), "123.0"},
      {Scientific(Integer(1), 23), "1.0e23"},
      {Scientific(), "0.0"},
      {Scientific(Integer(12), std::numeric_limits<std::int64_t>::max()), "1.2e9223372036854775808"},
  };
  for (const auto& c : cases) {
    const std::string text = S::toStdString(c.s);
    EXPECT_EQ(text, c.text);
    // This compares values, not fields: 123e0 prints as 123.0, which reads back as 1230e-1.
    EXPECT_EQ(Scientific(text), c.s) << text;
  }
}

}  // namespace
