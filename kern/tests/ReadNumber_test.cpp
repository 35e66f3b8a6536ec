// Reading numbers: machine integers, doubles and the exact digits of number lexemes.
#include <Kern/Read.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Show.hpp>

#include "ReadTest.hpp"

using namespace Kern;
using KernTest::utf8;

// ---- numbers ---------------------------------------------------------------------------

TEST(ReadNumber, MachineIntegersTable) {
  struct Case {
    const char32_t* text;
    // Empty when the text must be refused. A value too large for the type is not refused but
    // wraps.
    std::optional<std::int64_t> value;
  };
  // The sign is a lexeme of its own, so a blank may follow it, but a number must come next: -(5)
  // fails, and -- is lexed as one symbol. A fraction or exponent is refused even when the value is
  // whole, as in 1.0 and 1e3. The hexadecimal row is 2^64 + 5 and keeps 5.
  const Case cases[] = {
      {U"0", 0},
      {U"  42  ", 42},
      {U"-5", -5},
      {U"- 5", -5},
      {U"(-5)", -5},
      {U"((  -5 ))", -5},
      {U"-(5)", std::nullopt},
      {U"--5", std::nullopt},
      {U"+5", std::nullopt},
      {U"0x1F", 31},
      {U"0XfF", 255},
      {U"-0x10", -16},
      {U"0o17", 15},
      {U"9223372036854775807", INT64_MAX},
      {U"-9223372036854775808", INT64_MIN},
      {U"9223372036854775808", INT64_MIN},  // wraps
      {U"18446744073709551617", 1},         // 2^64 + 1 keeps its low bits
      {U"0x10000000000000005", 5},
      {U"1.0", std::nullopt},
      {U"1e3", std::nullopt},
      {U"5x", std::nullopt},
      {U"five", std::nullopt},
      {U"", std::nullopt},
      {U"()", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readMaybe<std::int64_t>(c.text), c.value) << utf8(c.text);

  // Narrow types keep their low bits too: 300 - 256 = 44, and 200 - 256 = -56 in the signed type
  // below.
  EXPECT_EQ(readMaybe<std::uint8_t>(U"300"), std::optional<std::uint8_t>(44));
  EXPECT_EQ(readMaybe<std::uint8_t>(U"-1"), std::optional<std::uint8_t>(255));
  EXPECT_EQ(readMaybe<std::int8_t>(U"200"), std::optional<std::int8_t>(-56));
  EXPECT_EQ(readMaybe<std::uint64_t>(U"-1"), std::optional<std::uint64_t>(UINT64_MAX));
  EXPECT_EQ(readMaybe<unsigned short>(U"65536"), std::optional<unsigned short>(0));
  EXPECT_EQ(readMaybe<int>(U"2147483648"), std::optional<int>(INT32_MIN));
}

TEST(ReadNumber, NegativeNumbersNeedPrecedenceSixOrLess) {
  // Returns the value of the first parse that uses up the whole text, or nothing. A parse that
  // stops early does not count.
  auto at = [](int d, const char32_t* text) {
    for (const auto& [x, rest] : readsPrec<int>(d, text))
      if (rest.empty()) return std::optional<int>(x);
    return std::optional<int>();
  };
  EXPECT_EQ(at(6, U"-3"), std::optional<int>(-3));
  EXPECT_EQ(at(7, U"-3"), std::nullopt);
  // Parentheses start afresh at the lowest precedence, so the minus is accepted inside them
  // whatever the level outside.
  EXPECT_EQ(at(11, U"(-3)"), std::optional<int>(-3));
  EXPECT_EQ(at(11, U"3"), std::optional<int>(3));
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just -3"), std::nullopt);
  EXPECT_EQ(readMaybe<std::optional<int>>(U"Just (-3)"), std::optional<std::optional<int>>(-3));
  // List and pair elements are delimited by brackets and commas, so they take a bare minus. So do
  // the operands of :| below, unlike the argument of Just.
  EXPECT_EQ(readMaybe<std::vector<int>>(U"[-1, -2,3]"), (std::optional<std::vector<int>>({-1, -2, 3})));
  EXPECT_EQ((readMaybe<std::pair<int, int>>(U"(-1,-2)")), (std::optional<std::pair<int, int>>({-1, -2})));
  EXPECT_EQ(readMaybe<NonEmpty<int>>(U"-1 :| [-2]"), (std::optional<NonEmpty<int>>({-1, {-2}})));
}

TEST(ReadNumber, DoublesAreCorrectlyRounded) {
  struct Case {
    const char32_t* text;
    double value;
  };
  // 9007199254740993 is 2^53 + 1, midway between two doubles, and goes to the even one. With a
  // nonzero digit far behind the point it is above the midpoint and rounds up, so no digit may be
  // cut off early. Exponents too long for 64 bits must end in infinity or zero, and a zero
  // mantissa stays zero. The long hexadecimal row is 2^57 - 15, where doubles lie 16 apart, so it
  // becomes 2^57 - 16.
  const Case cases[] = {
      {U"0.1", 0.1},
      {U"1.5e-3", 1.5e-3},
      {U"5", 5.0},
      {U"-2", -2.0},
      {U"(-2.5)", -2.5},
      {U"0x10", 16.0},
      {U"0o777", 511.0},
      {U"1E2", 100.0},
      {U"9007199254740993", 9007199254740992.0},  // halfway: ties to even
      {U"9007199254740995", 9007199254740996.0},
      {U"9007199254740993.0000000000000000000001", 9007199254740994.0},
      {U"2.2250738585072011e-308", 2.2250738585072011e-308},
      {U"4.9406564584124654e-324", 4.9406564584124654e-324},
      {U"2.4703282292062327e-324", 0.0},  // below half the smallest subnormal
      {U"2.4703282292062328e-324", 4.9406564584124654e-324},
      {U"1.7976931348623157e308", 1.7976931348623157e308},
      {U"1.7976931348623159e308", std::numeric_limits<double>::infinity()},
      {U"1e400", std::numeric_limits<double>::infinity()},
      {U"1e99999999999999999999999", std::numeric_limits<double>::infinity()},
      {U"1e-99999999999999999999999", 0.0},
      {U"0e99999999999999999999999", 0.0},
      {U"0x1fffffffffffff1", 144115188075855856.0},  // 57 significant bits rounded to 53
      {U"Infinity", std::numeric_limits<double>::infinity()},
      {U"-Infinity", -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    auto got = readMaybe<double>(c.text);
    ASSERT_TRUE(got.has_value()) << utf8(c.text);
    // The comparison is exact, since a result one step off is already wrong. It cannot tell the
    // two zeros apart or match a NaN, so those are checked separately below.
    EXPECT_EQ(*got, c.value) << utf8(c.text);
  }
  EXPECT_TRUE(std::isnan(read<double>(U"NaN")));
  EXPECT_TRUE(std::signbit(read<double>(U"-0.0")));
  // The sign must be applied to the floating value: negating an integer zero would lose it.
  EXPECT_TRUE(std::signbit(read<double>(U"-0")));
  for (const char32_t* bad : {U"1.", U".5", U"1.5.", U"nan", U"Just 1", U"1,5", U"-(1.0)", U"+1"})
    EXPECT_EQ(readMaybe<double>(bad), std::nullopt) << utf8(bad);

  // Float is rounded once, from the exact value.
  EXPECT_EQ(read<float>(U"16777217"), 16777216.0f);
  // 2^24 + 3 lies midway between 16777218 and 16777220, and the tie goes to the even significand.
  EXPECT_EQ(read<float>(U"16777219"), 16777220.0f);
  // The text is just above 1 + 2^-24, the midpoint between 1 and the next float. Rounded to double
  // first, it would fall on that midpoint and then go down to 1.
  EXPECT_EQ(read<float>(U"1.00000005960464477539062500001"), 1.00000011920928955078125f);
  EXPECT_EQ(read<float>(U"3.4028236e38"), std::numeric_limits<float>::infinity());

  // Shown values read back to themselves.
  for (double x : {0.1, 1.0 / 3.0, 1e-310, 6.02214076e23, -123456.789, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(read<double>(show(x)), x) << utf8(show(x));
  // Includes the smallest subnormal, the smallest normal and the largest float, where a shortest
  // decimal text is easiest to misread.
  for (float x : {0.1f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -16777216.0f})
    EXPECT_EQ(read<float>(show(x)), x) << utf8(show(x));
}

TEST(ReadNumber, NumberLexemesKeepTheirExactDigits) {
  // Takes the first lexeme without checking it, so the text must begin with a valid number.
  auto number = [](const char32_t* text) { return lexAt(text, 0)->first.number(); };
  // Thirty digits fit no machine integer, so the result keeps base and digits as text.
  EXPECT_EQ(numberToInteger(number(U"123456789012345678901234567890")),
            (std::optional<NumberDigits>({10, "123456789012345678901234567890"})));
  EXPECT_EQ(numberToInteger(number(U"0xDEADbeef")), (std::optional<NumberDigits>({16, "deadbeef"})));
  EXPECT_EQ(numberToInteger(number(U"0o755")), (std::optional<NumberDigits>({8, "755"})));
  EXPECT_EQ(numberToInteger(number(U"1.0")), std::nullopt);
  EXPECT_EQ(numberToInteger(number(U"1e0")), std::nullopt);

  // The three fraction digits join the integer part and lower the exponent: -2 - 3 = -5, so the
  // value is 12345 times 10^-5.
  EXPECT_EQ(numberToScaledDigits(number(U"12.345e-2")), (ScaledDigits{10, "12345", -5}));
  EXPECT_EQ(numberToScaledDigits(number(U"7")), (ScaledDigits{10, "7", 0}));
  // An exponent too long for 64 bits is clamped to 2^62 and does not wrap.
  EXPECT_EQ(numberToScaledDigits(number(U"1e99999999999999999999999")).exponent, std::int64_t{1} << 62);
  EXPECT_EQ(numberToScaledDigits(number(U"0x1f")), (ScaledDigits{16, "1f", 0}));

  // The text is rebuilt from the normalized parts, so the capital E, the plus sign and the leading
  // zero are gone.
  EXPECT_EQ(numberText(number(U"1.5E+03")), "1.5e3");
  EXPECT_EQ(numberText(number(U"0O17")), "0o17");
  EXPECT_EQ(numberText(number(U"0XAb")), "0xab");
  // Only the low 64 bits remain, that is the last sixteen hexadecimal digits.
  EXPECT_EQ(numberToWord64(number(U"0xffffffffffffffff1")), std::optional<std::uint64_t>(0xfffffffffffffff1u));
}
