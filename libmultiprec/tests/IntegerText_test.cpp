/*
 * Checks the conversions between Integer or Natural values and text, in both directions. Plain
 * decimal text goes through integerToString and integerFromString, and their Natural counterparts,
 * with GMP's own output as the reference for edge, random and very large values. The Show tests
 * pin down where a negative number gets parentheses, and the Read tests which literals, signs and
 * parentheses are accepted. A rejected text comes back as an empty optional, or as an empty list
 * of parses from readsPrec. The tests share no state, and the random values come from a fixed
 * seed.
 */
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Integer/Read.hpp>
#include <Kern/Num/Natural/Read.hpp>

#include <gtest/gtest.h>

#include <Kern/Read.hpp>
#include <Kern/Show.hpp>

#include "IntegerModel.hpp"
#include "KernTest.hpp"

namespace {

using namespace Kern::Num;
using model::I;
using model::sameAs;
using model::Z;
using KernTest::showAt;

TEST(IntegerText, DecimalRoundTripAgreesWithGmp) {
  std::mt19937_64 g(31);
  std::vector<Z> values = model::edgeValues();
  for (int k = 0; k < 400; ++k) values.push_back(model::randomZ(g, 200));
  Z big;
  mpz_ui_pow_ui(big, 7, 20000);  // past GMP's subquadratic conversion threshold
  values.push_back(big);
  mpz_neg(big, big);
  values.push_back(big);
  for (const Z& z : values) {
    Integer x = model::fromZ(z);
    std::string text = integerToString(x);
    // The text is compared with GMP's before it is parsed back, so matching errors in writing and
    // reading cannot cancel out.
    ASSERT_EQ(text, z.str());
    std::optional<Integer> back = integerFromString(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_TRUE(sameAs(*back, z));
    if (z.sgn() >= 0) {
      Natural n = model::natFromZ(z);
      ASSERT_EQ(naturalToString(n), text);
      std::optional<Natural> nb = naturalFromString(text);
      ASSERT_TRUE(nb.has_value());
      ASSERT_TRUE(sameAs(*nb, z));
    }
  }
}

TEST(IntegerText, FromStringAcceptsOnlyDecimalDigits) {
  EXPECT_TRUE(sameAs(*integerFromString("-0"), "0"));
  EXPECT_TRUE(sameAs(*integerFromString("000000000000000000000000000000042"), "42"));
  EXPECT_TRUE(sameAs(*integerFromString("-9223372036854775808"), "-9223372036854775808"));
  // -2^63 still fits a signed word, so it must be IS; 2^63 is one more than INT64_MAX and needs
  // the limb form IP.
  EXPECT_EQ(integerFromString("-9223372036854775808")->kind(), Integer::Kind::IS);
  EXPECT_EQ(integerFromString("9223372036854775808")->kind(), Integer::Kind::IP);
  EXPECT_TRUE(sameAs(*integerFromString("18446744073709551615"), "18446744073709551615"));
  // Nineteen digits are the longest text read as one word.
  EXPECT_TRUE(sameAs(*integerFromString("9999999999999999999"), "9999999999999999999"));
  // This magnitude lies between 2^63 and 2^64: it fits an unsigned word but not a signed one,
  // whichever the sign.
  EXPECT_TRUE(sameAs(*integerFromString("-9999999999999999999"), "-9999999999999999999"));
  EXPECT_TRUE(sameAs(*naturalFromString("9999999999999999999"), "9999999999999999999"));
  EXPECT_TRUE(sameAs(*integerFromString("0000000000000000000000001"), "1"));
  // In ASCII, / comes just before 0 and : just after 9, so a digit range test that is off by one
  // would let them through. The long entries put the bad character at or near the end, after many
  // valid digits.
  for (const char* bad : {"", "-", "+5", " 5", "5 ", "12a", "0x10", "--1", "1-", "999999999999999999/",
                          "99999999999999999:9", "-999999999999999999a"})
    EXPECT_EQ(integerFromString(bad), std::nullopt) << bad;
  EXPECT_EQ(naturalFromString("999999999999999999a"), std::nullopt);
  EXPECT_EQ(naturalFromString("-1"), std::nullopt);
  EXPECT_EQ(naturalFromString(""), std::nullopt);
  EXPECT_EQ(*naturalFromString("0"), Natural(0));
}

TEST(IntegerShow, NegativesAreParenthesisedAbovePrecedenceSix) {
  Integer big = I("-123456789012345678901234567890");
  EXPECT_EQ(showAt(0, big), "-123456789012345678901234567890");
  EXPECT_EQ(showAt(6, big), "-123456789012345678901234567890");
  EXPECT_EQ(showAt(7, big), "(-123456789012345678901234567890)");
  EXPECT_EQ(showAt(11, Integer(-5)), "(-5)");
  // Negating big gives a positive value, which stays bare even at precedence 11.
  EXPECT_EQ(showAt(11, integerNegate(big)), "123456789012345678901234567890");
  EXPECT_EQ(showAt(11, Integer(INT64_MIN)), "(-9223372036854775808)");
  EXPECT_EQ(KernTest::shown(std::vector<Integer>{1, -2, integerNegate(big)}), "[1,-2,123456789012345678901234567890]");
  // big is negative, yet the expected text has no sign: integerToNatural yields the magnitude.
  EXPECT_EQ(Kern::showUtf8(Natural::NB(integerToNatural(big).bigNat())), "123456789012345678901234567890");
  EXPECT_EQ(Kern::showUtf8(Natural(7)), "7");
}

TEST(IntegerRead, LiteralsSignsAndParentheses) {
  struct Case {
    const char* text;
    std::optional<Integer> want;
  };
  const Case cases[] = {
      {"42", Integer(42)},
      {"  -42  ", Integer(-42)},
      {"(-42)", Integer(-42)},
      {"((123456789012345678901234567890))", I("123456789012345678901234567890")},
      {"-123456789012345678901234567890", I("-123456789012345678901234567890")},
      {"0x10", Integer(16)},
      {"0o17", Integer(15)},
      {"0xffffffffffffffffffffffffffffffff", I("340282366920938463463374607431768211455")},
      {"-9223372036854775808", Integer(INT64_MIN)},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"- ", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Integer> got = Kern::readMaybe<Integer>(std::string_view(c.text));
    EXPECT_EQ(got, c.want) << c.text;
    if (got) {
      // Besides the value, the parsed result must be in normal form, such as IS for anything that
      // fits a signed word.
      EXPECT_TRUE(integerCheck(*got)) << c.text;
    }
  }
  // A negative literal needs parentheses where a prefix minus cannot stand.
  EXPECT_TRUE(Kern::readsPrec<Integer>(7, U"-5").empty());
  EXPECT_EQ(Kern::readsPrec<Integer>(7, U"(-5)").size(), 1u);
  // Show and read are inverse, also inside lists.
  std::vector<Integer> xs = {0, -1, I("-98765432109876543210987654321"), I("18446744073709551616")};
  EXPECT_EQ(Kern::readMaybe<std::vector<Integer>>(Kern::show(xs)), xs);
}

TEST(NaturalRead, NonNegativeLiteralsOnly) {
  // 2^64 is one past the largest word, so the expected value is built as NB from its limbs.
  EXPECT_EQ(Kern::readMaybe<Natural>(std::string_view("18446744073709551616")),
            Natural::NB(integerToNatural(I("18446744073709551616")).bigNat()));
  EXPECT_EQ(Kern::readMaybe<Natural>(std::string_view("(7)")), Natural(7));
  EXPECT_EQ(Kern::readMaybe<Natural>(std::string_view("-7")), std::nullopt);
  // The sign alone does not cause rejection: -0 reads as 0, while -7 has no Natural value.
  EXPECT_EQ(Kern::readMaybe<Natural>(std::string_view("-0")), Natural(0));
}

}  // namespace
