// Integer and Natural to and from the standard's types: decimal text,
// machine integers (modulo their width) and double (to nearest).
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "IntegerModel.hpp"
#include "KernTest.hpp"

namespace {

using namespace Kern::Num;
using model::I;
using model::N;
using model::sameAs;
using model::Z;

TEST(IntegerStd, DecimalTextBuildsTheValueInNormalForm) {
  const char* texts[] = {"0",  "-0", "7", "-7", "007", "9223372036854775807", "-9223372036854775808",
                         "9223372036854775808", "-9223372036854775809", "18446744073709551616",
                         "-340282366920938463463374607431768211457"};
  for (const char* t : texts) {
    EXPECT_TRUE(sameAs(Integer(std::string_view(t)), t)) << t;
    if (t[0] != '-') {
      EXPECT_TRUE(sameAs(Natural(std::string_view(t)), t)) << t;
    }
  }
  const std::string s = "123";
  EXPECT_EQ(Integer(s), Integer(123));
  EXPECT_EQ(Natural("18446744073709551615"), Natural::NS(~std::uint64_t(0)));
}

TEST(IntegerStd, TextThatIsNotDecimalRaisesErrorCall) {
  const char* bad[] = {"", "-", "+1", " 1", "1 ", "12a", "0x10", "1e3", "--1", "1_000", "\xd9\xa1",
                       "123456789012345678901234567890x"};
  for (const char* t : bad) {
    EXPECT_THROW((void)Integer(std::string_view(t)), Kern::ErrorCall) << t;
    EXPECT_THROW((void)Natural(std::string_view(t)), Kern::ErrorCall) << t;
  }
  EXPECT_EQ(KernTest::errorText([] { (void)Integer("12a"); }), "Kern.Num.Integer: not a decimal integer: \"12a\"");
  EXPECT_EQ(KernTest::errorText([] { (void)Natural("-1"); }),
            "Kern.Num.Natural: not a decimal natural number: \"-1\"");
  // Invalid UTF-8 in the message is replaced, not copied.
  EXPECT_EQ(KernTest::errorText([] { (void)Integer("1\xff"); }),
            "Kern.Num.Integer: not a decimal integer: \"1\\65533\"");
}

// What static_cast gives from the value modulo 2^64, held to GMP's value.
template <class T>
void expectModular(const Z& z) {
  Z low;
  mpz_fdiv_r_2exp(low, z, 64);
  const T want = static_cast<T>(std::uint64_t(mpz_get_ui(low)));
  const Integer x = model::fromZ(z);
  EXPECT_EQ(static_cast<T>(x), want) << z.str();
  if (z.sgn() >= 0) {
    EXPECT_EQ(static_cast<T>(model::natFromZ(z)), want) << z.str();
  }
}

TEST(IntegerStd, MachineIntegersTakeTheValueModuloTheirWidth) {
  std::vector<Z> values = model::edgeValues();
  std::mt19937_64 g(31);
  for (int i = 0; i < 200; ++i) values.push_back(model::randomZ(g, 4));
  for (const Z& z : values) {
    std::apply([&z](auto... t) { (expectModular<decltype(t)>(z), ...); },
               std::tuple<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, int, unsigned, long,
                          unsigned long, long long, unsigned long long, char>{});
  }
  EXPECT_EQ(static_cast<std::uint64_t>(Integer(-1)), ~std::uint64_t(0));
  EXPECT_EQ(static_cast<std::int64_t>(I("9223372036854775808")), INT64_MIN);
  EXPECT_EQ(static_cast<std::int64_t>(I("-18446744073709551617")), -1);
  EXPECT_EQ(static_cast<int>(I("4294967297")), 1);
}

TEST(IntegerStd, DoubleIsTheNearestTiesToEven) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  auto p2 = [](int e) { return integerShiftL(Integer(1), std::uint64_t(e)); };
  const std::pair<Integer, double> cases[] = {
      {p2(53) + 1, 0x1p53},                          // a tie, to even (down)
      {p2(64) + p2(11), 0x1p64},                     // a tie, to even (down)
      {p2(64) + p2(11) + 1, 0x1p64 + 0x1p12},        // just above the tie
      {p2(64) + 3 * p2(11), 0x1p64 + 0x1p13},        // a tie, to even (up)
      {p2(128) + p2(75) + 1, 0x1p128 + 0x1p76},      // a tie in the top limbs, broken by the lowest
      {p2(128) + p2(75), 0x1p128},                   // the same tie, unbroken
      {p2(1024) - p2(970) - 1, std::numeric_limits<double>::max()},
      {p2(1024) - p2(970), inf},                     // a tie, to even: infinity
      {p2(1024), inf},
      {p2(100000), inf},
  };
  for (const auto& [x, want] : cases) {
    EXPECT_EQ(static_cast<double>(x), want) << x;
    EXPECT_EQ(static_cast<double>(-x), -want) << x;
    EXPECT_EQ(static_cast<double>(integerToNatural(x)), want) << x;
  }
}

TEST(IntegerStd, FloatIsTheNearestTiesToEvenWithoutRoundingTwice) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  auto p2 = [](int e) { return integerShiftL(Integer(1), std::uint64_t(e)); };
  const std::pair<Integer, float> cases[] = {
      {p2(24) + 1, 0x1p24f},                       // a tie, to even (down)
      {p2(24) + 3, 0x1p24f + 4},                   // a tie, to even (up)
      {Integer(INT64_MAX), 0x1p63f},
      {p2(64) + p2(40), 0x1p64f},                  // a tie, to even (down)
      {p2(64) + p2(40) + 1, 0x1p64f + 0x1p41f},    // through double this would be the tie, and go down
      {p2(128) - p2(103) - 1, std::numeric_limits<float>::max()},
      {p2(128) - p2(103), inf},                    // a tie, to even: infinity
      {p2(1024), inf},
  };
  for (const auto& [x, want] : cases) {
    EXPECT_EQ(static_cast<float>(x), want) << x;
    EXPECT_EQ(static_cast<float>(-x), -want) << x;
    EXPECT_EQ(static_cast<float>(integerToNatural(x)), want) << x;
  }
  EXPECT_EQ(static_cast<float>(Integer()), 0.0f);
  EXPECT_EQ(static_cast<float>(Natural::NS(~std::uint64_t(0))), 0x1p64f);
}

TEST(IntegerStd, DoubleAgreesWithTheRationalConversion) {
  std::vector<Z> values = model::edgeValues();
  std::mt19937_64 g(1024);
  for (int i = 0; i < 500; ++i) values.push_back(model::randomZ(g, 20));
  for (const Z& z : values) {
    const Integer x = model::fromZ(z);
    EXPECT_EQ(static_cast<double>(x), rationalToDouble(Rational(x))) << z.str();
    if (z.sgn() >= 0) {
      EXPECT_EQ(static_cast<double>(model::natFromZ(z)), rationalToDouble(Rational(x))) << z.str();
    }
  }
}

}  // namespace
