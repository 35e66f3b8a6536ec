#include <Data/Scientific/Read.hpp>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "KernTest.hpp"
#include "support/Exact.hpp"

namespace S = Data::Scientific;
using Kern::Num::Integer;
using S::Scientific;

namespace {

// Every reading as "coefficient,exponent|rest", in the order given.
std::vector<std::string> readings(int d, const std::string& text) {
  std::vector<std::string> r;
  for (auto& [v, rest] : Kern::readsPrec<Scientific>(d, Kern::fromUtf8(text)))
    r.push_back(Kern::Num::integerToString(v.coefficient()) + "," + std::to_string(v.base10Exponent()) + "|" +
                Kern::toUtf8(rest));
  std::sort(r.begin(), r.end());
  return r;
}
using V = std::vector<std::string>;

TEST(ScientificRead, TableOfTexts) {
  struct Case {
    std::string in;
    V out;
  };
  const Case cases[] = {
      {"1.5", {"15,-1|"}},
      {"1.50", {"150,-2|"}},
      {"+42", {"42,0|"}},
      {"-0.25e2", {"-25,-2|e2", "-25,0|"}},
      {"1e5", {"1,0|e5", "1,5|"}},
      {"1E-3", {"1,-3|", "1,0|E-3"}},
      {"1.e5", {"1,0|.e5"}},
      {"1e", {"1,0|e"}},
      {"1e+", {"1,0|e+"}},
      {"007", {"7,0|"}},
      {"   3", {"3,0|"}},
      {"(3)", {"3,0|"}},
      {"(-3)", {"-3,0|"}},
      {"-0", {"0,0|"}},
      {"0.000", {"0,-3|"}},
      {"12x", {"12,0|x"}},
      {".5", {}},
      {".", {}},
      {"- 5", {}},
      {"+-5", {}},
      {"", {}},
      {"e5", {}},
      // Around nineteen significant digits, leading zeros not counted.
      {"0000000000000000000001234567890123456789.5", {"12345678901234567895,-1|"}},
      {"9999999999999999999", {"9999999999999999999,0|"}},
      {"-922337203685477580.8", {"-9223372036854775808,-1|"}},
      {"-999999999999999999.9", {"-9999999999999999999,-1|"}},
      {"-9223372036854775808.0", {"-92233720368547758080,-1|"}},
      {"0." + std::string(27, '0') + "12345", {"12345,-32|"}},
      {"000.000", {"0,-3|"}},
  };
  for (const Case& c : cases) EXPECT_EQ(readings(0, c.in), c.out) << c.in;
  // No parentheses are needed at high precedence.
  EXPECT_EQ(readings(11, "-3"), V{"-3,0|"});
  // scientificP itself skips no white space.
  EXPECT_TRUE(Kern::readP_to_S(S::scientificP(), U" 3").empty());
  EXPECT_EQ(Kern::read<std::vector<Scientific>>(U"[1.5, -2e3]"),
            (std::vector<Scientific>{Scientific(15, -1), Scientific(-2, 3)}));
  std::istringstream is("  2.5e-1 rest");
  Scientific x;
  is >> x;
  EXPECT_EQ(x, Scientific(25, -2));
}

TEST(ScientificRead, ExponentsThatLeaveTheRangeAreNoReading) {
  // 18446744073709551617 wraps to 1 in 64 bits: no reading with the exponent.
  EXPECT_EQ(readings(0, "1e18446744073709551617"), V{"1,0|e18446744073709551617"});
  EXPECT_EQ(readings(0, "1e9223372036854775808"), V{"1,0|e9223372036854775808"});
  EXPECT_EQ(readings(0, "1e9223372036854775807"), (V{"1,0|e9223372036854775807", "1,9223372036854775807|"}));
  EXPECT_EQ(readings(0, "1e-9223372036854775808"), (V{"1,-9223372036854775808|", "1,0|e-9223372036854775808"}));
  // The fraction digits count too: 0.1e-9223372036854775808 would be -2^63 - 1.
  EXPECT_EQ(readings(0, "0.1e-9223372036854775808"), V{"1,-1|e-9223372036854775808"});
  // Trailing fraction zeros give way so that the value written fits.
  EXPECT_EQ(readings(0, "1.0e-9223372036854775808"), (V{"1,-9223372036854775808|", "10,-1|e-9223372036854775808"}));
  // Integer zeros give way too once the fraction has none left.
  EXPECT_EQ(readings(0, "100e-9223372036854775810"), (V{"1,-9223372036854775808|", "100,0|e-9223372036854775810"}));
  EXPECT_EQ(readings(0, "100.0e-9223372036854775810"),
            (V{"1,-9223372036854775808|", "1000,-1|e-9223372036854775810"}));
  EXPECT_EQ(readings(0, "10.00e-9223372036854775810"), V{"1000,-2|e-9223372036854775810"});
  EXPECT_EQ(readings(0, "1.2e9223372036854775808"), (V{"12,-1|e9223372036854775808", "12,9223372036854775807|"}));
  EXPECT_EQ(readings(0, "1e" + std::string(5000, '9')), V{"1,0|e" + std::string(5000, '9')});
  EXPECT_EQ(readings(0, "1e0000000000000000000000000000005"), (V{"1,0|e0000000000000000000000000000005", "1,5|"}));
}

TEST(ScientificRead, RenderThenReadRoundTrips) {
  std::mt19937_64 g(3);
  for (int i = 0; i < 2000; ++i) {
    const Integer c = Integer(std::int64_t(g())) * Integer(std::int64_t(g() % 1000)) ;
    const std::int64_t e = std::int64_t(g() % 2001) - 1000;
    const Scientific s(c, e);
    const std::string text = KernTest::shown(s);
    std::optional<Scientific> back = Kern::readMaybe<Scientific>(Kern::fromUtf8(text));
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, s) << text;
    // Every form reads back to its value (Fixed without decimals is exact too).
    const std::string fixed = S::formatScientific(S::FormatStyle::Fixed, std::nullopt, s);
    EXPECT_EQ(Kern::read<Scientific>(Kern::fromUtf8(fixed)), s) << fixed;
  }
  // Values at the ends of the exponent range survive the text form too.
  for (std::int64_t e : {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 3})
    for (std::int64_t c : {1, -7, 12, 123456789}) {
      const Scientific s(c, e);
      const std::string text = KernTest::shown(s);
      std::optional<Scientific> back = Kern::readMaybe<Scientific>(Kern::fromUtf8(text));
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(*back, s) << text;
    }
  // A long coefficient is read exactly.
  const std::string digits(20000, '7');
  const Scientific longOne = Kern::read<Scientific>(Kern::fromUtf8(digits + ".25e3"));
  EXPECT_EQ(longOne.coefficient(), DecimalTest::big(digits + "25"));
  EXPECT_EQ(longOne.base10Exponent(), 1);
}

TEST(ScientificRead, TakesUtf8Text) {
  const Scientific want(15, 2);
  EXPECT_EQ(Kern::read<Scientific>("1.5e3"), want);
  EXPECT_EQ(Kern::readMaybe<Scientific>(std::string(" 1500 ")), want);
  const auto rs = Kern::readP_to_S(S::scientificP(), "1.5e3 rest");
  ASSERT_FALSE(rs.empty());
  EXPECT_EQ(rs.back().first, want);
  EXPECT_EQ(KernTest::printed(rs.back().second), " rest");
  // An ill-formed byte is a U+FFFD, which no number contains.
  EXPECT_EQ(Kern::readMaybe<Scientific>("1.5\xFF"), std::nullopt);
}

}  // namespace
