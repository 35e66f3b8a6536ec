// The ISO 8601 framework over plain numbers: designators, intervals,
// recurrences and the reader of either extension.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using Kern::Num::Integer;
using FormatTest::shown;
using KernTest::utf8;

namespace {

using I = std::int64_t;

// Two two-digit fields, with "-" between them in the extended form.
Format<std::pair<I, I>> twoFields(FormatExtension fe) {
  // Exactly two unsigned digits. The fixed width is what lets the basic form split 0102 into 01
  // and 02 with no separator.
  auto d2 = integerFormat<I>(SignOption::NoSign, I(2));
  // skipRight matches the dash but keeps just the number, so the product is a plain pair in both
  // extensions.
  return productFormat(skipRight(d2, dashIn(fe)), d2);
}

}  // namespace

TEST(ISO8601Framework, DesignatorsAndIntervals) {
  // Zero and the empty text stand for each other, which lets a duration omit its zero parts. A
  // designator letter without digits is still an error.
  auto d = intDesignator<Integer>(U'D');
  EXPECT_EQ(shown(d, Integer(0)), "");
  EXPECT_EQ(shown(d, Integer(5)), "5D");
  EXPECT_EQ(shown(d, Integer(-5)), "<declined>");
  EXPECT_EQ(formatParseM(d, U"12D").fromRight(), Integer(12));
  // The digit count is free here, so leading zeros are accepted and lost: 007D would be shown as
  // 7D.
  EXPECT_EQ(formatParseM(d, U"007D").fromRight(), Integer(7));
  EXPECT_EQ(formatParseM(d, U"").fromRight(), Integer(0));
  EXPECT_TRUE(formatParseM(d, U"D").isLeft());
  EXPECT_TRUE(formatParseM(d, U"-1D").isLeft());
  EXPECT_EQ(formatParseM(intDesignator<I>(U'H'), U"36H").fromRight(), 36);

  // The designator letters T and Z are case-sensitive: the lower-case texts below fail.
  auto t = withTimeDesignator(integerFormat<I>(SignOption::NoSign, I(2)));
  EXPECT_EQ(shown(t, I(12)), "T12");
  EXPECT_TRUE(formatParseM(t, U"t12").isLeft());
  EXPECT_EQ(formatParseM(t, U"T12").fromRight(), 12);
  auto z = withUTCDesignator(integerFormat<I>(SignOption::NoSign, I(2)));
  EXPECT_EQ(shown(z, I(3)), "03Z");
  EXPECT_TRUE(formatParseM(z, U"03z").isLeft());

  // The slash alone parts the two halves. With a dash in its place the text is refused, even
  // though the digits are the same.
  auto iv = intervalFormat(twoFields(FormatExtension::ExtendedFormat), twoFields(FormatExtension::ExtendedFormat));
  const std::pair<std::pair<I, I>, std::pair<I, I>> v{{1, 2}, {3, 4}};
  EXPECT_EQ(shown(iv, v), "01-02/03-04");
  EXPECT_EQ(formatParseM(iv, U"01-02/03-04").fromRight(), v);
  EXPECT_TRUE(formatParseM(iv, U"01-02-03-04").isLeft());

  // The count comes first, then the interval: Recurrence 5 with {7, 1} gives R5, 7 and 1D joined
  // by slashes. The count can't be left out on reading, and a negative one is declined.
  auto r = recurringIntervalFormat(integerFormat<I>(SignOption::NoSign, std::nullopt), intDesignator<I>(U'D'));
  EXPECT_EQ(shown(r, Recurrence<I, I>{5, {7, 1}}), "R5/7/1D");
  EXPECT_EQ(shown(r, Recurrence<I, I>{-5, {7, 1}}), "<declined>");
  EXPECT_EQ(formatParseM(r, U"R5/7/1D").fromRight(), (Recurrence<I, I>{5, {7, 1}}));
  EXPECT_TRUE(formatParseM(r, U"R/7/1D").isLeft());
}

TEST(ISO8601Framework, EitherExtensionAndAmbiguity) {
  // Both extensions are tried and exactly one has to succeed. Here the dash decides: the extended
  // form needs it and the basic form refuses it.
  EXPECT_EQ(parseFormatExtension(twoFields, U"01-02").fromRight(), (std::pair<I, I>{1, 2}));
  EXPECT_EQ(parseFormatExtension(twoFields, U"0102").fromRight(), (std::pair<I, I>{1, 2}));
  EXPECT_EQ(parseFormatExtension(twoFields, U"01/02").fromLeft(), "no parse of \"01/02\"");
  // A function that ignores the extension reads everything twice.
  auto same = [](FormatExtension) { return twoFields(FormatExtension::BasicFormat); };
  // Two successes are an error even when they agree, as here, where both readings give (1, 2).
  EXPECT_EQ(parseFormatExtension(same, U"0102").fromLeft(), "multiple parses of \"0102\"");
}

TEST(ISO8601Framework, FixedPointFieldsAndFractions) {
  using Pico = Kern::Num::Fixed<Kern::Num::E12>;
  // The 2 is the least number of digits before the decimal mark. Trailing zeros of the fraction
  // are dropped, and a whole number shows no mark.
  auto sec = decimalFormat<Pico>(SignOption::NoSign, I(2));
  // 5250000000000 / 10^12 = 5.25.
  const Pico x = Pico::MkFixed(Integer(std::int64_t(5250000000000)));
  EXPECT_EQ(shown(sec, x), "05.25");
  EXPECT_EQ(shown(sec, Pico(30)), "30");
  // A comma and a point are both read as the decimal mark, while showing uses the point. A mark
  // with no digit after it is refused.
  EXPECT_EQ(formatParseM(sec, U"05,25").fromRight(), x);
  EXPECT_EQ(formatParseM(sec, U"05.25").fromRight(), x);
  EXPECT_TRUE(formatParseM(sec, U"05.").isLeft());
  // Surplus decimals are dropped.
  EXPECT_EQ(formatParseM(sec, U"00.00000000000199").fromRight(), Pico::MkFixed(Integer(1)));
  using Min = Kern::Num::Fixed<E14>;
  // With 14 decimals the raw number divides by 10^14, giving 5120.83333333333333. The whole part
  // has four digits and isn't cut to two.
  EXPECT_EQ(shown(decimalFormat<Min>(SignOption::NoSign, I(2)), Min::MkFixed(Integer(std::int64_t(512083333333333333)))),
            "5120.83333333333333");
}
