// The invertible formats: rendering, reading, the whole-text rule and its messages.
#include <Data/Format.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Format;
using Kern::Num::Integer;
using FormatTest::shown;
using KernTest::utf8;

namespace {

using I = std::int64_t;

// The value, or the message.
template <class T>
Parsed<T> parse(const Format<T>& f, const char32_t* s) {
  return formatParseM(f, s);
}

// Runs the reader without the whole-text rule and returns each value with the number of characters
// it consumed, so readings that leave text over show up too.
template <class T>
std::vector<std::pair<T, std::size_t>> readings(const Format<T>& f, const char32_t* s) {
  return Kern::Readings::readAll(f.formatReadP, s).readings;
}

}  // namespace

// A format that cannot write a value declines it instead of writing something else, and formatShow
// turns that into an error. Zero takes the plus sign under PosNegSign.
TEST(FormatNumbers, SignsCountsAndDeclinedValues) {
  EXPECT_EQ(shown(integerFormat<I>(SignOption::NoSign, std::nullopt), I(-5)), "<declined>");
  EXPECT_EQ(shown(integerFormat<I>(SignOption::NegSign, std::nullopt), I(-5)), "-5");
  EXPECT_EQ(shown(integerFormat<I>(SignOption::PosNegSign, std::nullopt), I(5)), "+5");
  EXPECT_EQ(shown(integerFormat<I>(SignOption::PosNegSign, std::nullopt), I(-5)), "-5");
  EXPECT_EQ(shown(integerFormat<I>(SignOption::PosNegSign, std::nullopt), I(0)), "+0");
  // When writing, the count is a minimum that excludes the sign: 12345 stays whole at 4, and -7 at
  // 2 is "-07".
  EXPECT_EQ(utf8(*showNumber(SignOption::NoSign, I(4), I(7))), "0007");
  EXPECT_EQ(utf8(*showNumber(SignOption::NoSign, I(4), I(12345))), "12345");
  EXPECT_EQ(utf8(*showNumber(SignOption::NegSign, I(2), I(-7))), "-07");
  EXPECT_EQ(utf8(*showNumber(SignOption::PosNegSign, I(6), Integer(-5))), "-000005");
  EXPECT_EQ(KernTest::errorText([] { (void)formatShow(integerFormat<I>(SignOption::NoSign, std::nullopt), I(-1)); }),
            "formatShow: bad value");
  // Trailing zeros go first, then a point left with no digits, so ".000" vanishes entirely.
  EXPECT_EQ(utf8(trimTrailing(U".500")), ".5");
  EXPECT_EQ(utf8(trimTrailing(U".000")), "");
  EXPECT_EQ(utf8(trimTrailing(U".05")), ".05");
  EXPECT_EQ(utf8(trimTrailing(U"")), "");
}

TEST(FormatNumbers, ReadingCountsRunsSignsAndOverflow) {
  // When reading, a count is exact: two digits are taken from "123" and the third is left.
  auto two = integerFormat<I>(SignOption::NoSign, I(2));
  EXPECT_EQ(readings(two, U"123"), (std::vector<std::pair<I, std::size_t>>{{12, 2}}));
  auto any = integerFormat<I>(SignOption::NoSign, std::nullopt);
  // Without a count each prefix is a reading of its own; parse later keeps only the one that uses
  // up the text.
  EXPECT_EQ(readings(any, U"123"), (std::vector<std::pair<I, std::size_t>>{{1, 1}, {12, 2}, {123, 3}}));
  // PosNegSign demands a sign when reading, while NegSign accepts a number with or without a
  // minus.
  EXPECT_TRUE(parse(integerFormat<I>(SignOption::PosNegSign, std::nullopt), U"5").isLeft());
  EXPECT_EQ(parse(integerFormat<I>(SignOption::PosNegSign, std::nullopt), U"+5").fromRight(), 5);
  EXPECT_EQ(parse(integerFormat<I>(SignOption::NegSign, std::nullopt), U"5").fromRight(), 5);
  EXPECT_EQ(parse(integerFormat<I>(SignOption::NegSign, std::nullopt), U"-5").fromRight(), -5);
  // The smallest value has a magnitude one above the largest positive one, so it reads only if the
  // sign is taken into account before the range is judged.
  EXPECT_EQ(parse(integerFormat<I>(SignOption::NegSign, std::nullopt), U"-9223372036854775808").fromRight(), INT64_MIN);
  // A machine integer that does not fit is no reading, never its low bits.
  EXPECT_EQ(parse(any, U"18446744073709551617").fromLeft(), "no parse of \"18446744073709551617\"");
  // The expected value is 2^64 + 1, built from pieces that fit a machine integer: 1 + (2^63 - 1) *
  // 2 + 2.
  EXPECT_EQ(parse(integerFormat<Integer>(SignOption::NoSign, std::nullopt), U"18446744073709551617").fromRight(),
            Integer(1) + Integer(std::int64_t(9223372036854775807)) * Integer(2) + Integer(2));
  // An integral type reads no fraction.
  EXPECT_TRUE(parse(decimalFormat<I>(SignOption::NoSign, std::nullopt), U"12.5").isLeft());
  EXPECT_EQ(parse(decimalFormat<I>(SignOption::NoSign, std::nullopt), U"12").fromRight(), 12);
}

TEST(FormatCombinators, CasesSignsLiteralsOptionalAndClip) {
  auto cases = casesFormat<I>({{1, U"a"}, {2, U"ab"}});
  // Cases are tried in list order and the first match ends the search, so "a" hides "ab" although
  // 2 is still written as "ab". Put a longer text before its own prefix if it has to be read back.
  EXPECT_EQ(readings(cases, U"ab"), (std::vector<std::pair<I, std::size_t>>{{1, 1}}));
  EXPECT_EQ(shown(cases, I(2)), "ab");
  EXPECT_EQ(shown(cases, I(3)), "<declined>");
  // The sign formats do not round-trip zero: it is written as "+" or as nothing, and both read
  // back as 1.
  auto mand = mandatorySignFormat<I>();
  EXPECT_EQ(shown(mand, I(0)), "+");
  EXPECT_EQ(readings(mand, U"+"), (std::vector<std::pair<I, std::size_t>>{{1, 1}}));
  EXPECT_TRUE(readings(mand, U"5").empty());
  auto opt = optionalSignFormat<I>();
  EXPECT_EQ(shown(opt, I(0)), "");
  EXPECT_EQ(shown(opt, I(-1)), "-");
  EXPECT_EQ(shown(opt, I(2)), "<declined>");
  EXPECT_EQ(readings(opt, U"5"), (std::vector<std::pair<I, std::size_t>>{{1, 0}}));
  EXPECT_EQ(readings(opt, U"-5"), (std::vector<std::pair<I, std::size_t>>{{-1, 1}}));

  EXPECT_TRUE(parse(literalFormat(U"T"), U"t").isLeft());
  EXPECT_TRUE(parse(literalFormat(U"T"), U"T").isRight());

  // The default value is written as empty text, and reading always offers it as well, consuming
  // nothing. On "7" that reading leaves text over, so parse still finds a single answer.
  auto o = optionalFormat(I(0), integerFormat<I>(SignOption::NoSign, std::nullopt));
  EXPECT_EQ(parse(o, U"").fromRight(), 0);
  EXPECT_EQ(parse(o, U"7").fromRight(), 7);
  EXPECT_EQ(readings(o, U"7").size(), 2u);  // 0 with "7" left, and 7
  EXPECT_EQ(shown(o, I(0)), "");

  // The bounds are inclusive and hold both ways: 13 is neither read nor written.
  auto clip = clipFormat<I>({1, 12}, integerFormat<I>(SignOption::NoSign, I(2)));
  EXPECT_EQ(parse(clip, U"12").fromRight(), 12);
  EXPECT_TRUE(parse(clip, U"13").isLeft());
  EXPECT_EQ(shown(clip, I(13)), "<declined>");

  // The special text is an extra reading beside the ordinary one, so "zero" and "0" both give 0.
  // The show-only variant changes writing alone.
  auto special = specialCaseFormat<I>({0, U"zero"}, integerFormat<I>(SignOption::NoSign, std::nullopt));
  EXPECT_EQ(shown(special, I(0)), "zero");
  EXPECT_EQ(parse(special, U"zero").fromRight(), 0);
  EXPECT_EQ(parse(special, U"0").fromRight(), 0);
  auto showOnly = specialCaseShowFormat<I>({0, U"zero"}, integerFormat<I>(SignOption::NoSign, std::nullopt));
  EXPECT_TRUE(parse(showOnly, U"zero").isLeft());
}

TEST(FormatCombinators, PairsSumsMapsAndTheWholeTextRule) {
  auto d2 = integerFormat<I>(SignOption::NoSign, I(2));
  // skipRight and skipLeft write and read the literal but keep only the other side's value. A pair
  // is declined as soon as one half is, here -4 under NoSign.
  auto pair = productFormat(skipRight(d2, literalFormat(U"-")), d2);
  EXPECT_EQ(shown(pair, std::pair<I, I>(3, 4)), "03-04");
  EXPECT_EQ(parse(pair, U"03-04").fromRight(), (std::pair<I, I>(3, 4)));
  EXPECT_EQ(shown(pair, std::pair<I, I>(3, -4)), "<declined>");
  auto tagged = skipLeft(literalFormat(U"T"), d2);
  EXPECT_EQ(shown(tagged, I(9)), "T09");

  // The side of the Either picks the format that writes it, and a reading is tagged with the side
  // that produced it.
  auto sum = sumFormat(d2, literalFormat(U"x"));
  EXPECT_EQ(shown(sum, Kern::Either<I, Unit>(Kern::Right(Unit{}))), "x");
  EXPECT_EQ(parse(sum, U"05").fromRight().fromLeft(), 5);

  // The first function runs after reading and may refuse the value; the second runs before
  // writing. So "08" reads as 4 and 4 is written as "08", while 7 has no reading.
  auto evens = mapMFormat([](I v) { return v % 2 == 0 ? std::optional<I>(v / 2) : std::nullopt; },
                          [](const I& h) { return std::optional<I>(h * 2); }, d2);
  EXPECT_EQ(parse(evens, U"08").fromRight(), 4);
  EXPECT_TRUE(parse(evens, U"07").isLeft());
  EXPECT_EQ(shown(evens, I(4)), "08");

  auto any = integerFormat<I>(SignOption::NoSign, std::nullopt);
  EXPECT_EQ(parse(any, U"x").fromLeft(), "no parse of \"x\"");
  EXPECT_EQ(parse(any, U"").fromLeft(), "no parse of \"\"");
  // The message quotes the input with escapes, so a quote or line break in it stays visible.
  EXPECT_EQ(parse(any, U"1\"\n").fromLeft(), "no parse of \"1\\\"\\n\"");
  // Both sides read all of "12", giving a left and a right 12. Two complete readings are an error
  // even though the numbers are equal.
  auto twice = sumFormat(any, any);
  EXPECT_EQ(parse(twice, U"12").fromLeft(), "multiple parses of \"12\"");
  // pVoid has no reading at all, not even of empty text.
  EXPECT_EQ(parse(pVoid(), U"").fromLeft(), "no parse of \"\"");
}
