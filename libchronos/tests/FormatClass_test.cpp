// The directive walk, the padding rule and the blocks, over a small type
// whose letters exercise each block.
#include <Data/Time/Format/Class.hpp>
#include <Data/Time/Format/Locale.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

// A value with one letter per block: 'a' a name, 'v' a number through
// formatNumberStd 4, 'w' a number padded by default to 2 with '0', 'e' an
// empty text, 'c' a composite of "<%a>".
struct Probe {
  std::int64_t n = 7;
};

}  // namespace

template <>
struct Data::Time::Format::FormatTime<Probe> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const Probe& x, String& out) {
    switch (c) {
      case U'a': formatString(o, U"Sun", out); return true;
      case U'v': formatNumberStd(4, Integer(x.n), o, out); return true;
      case U'w': formatNumber(true, 2, U'0', x.n, o, out); return true;
      case U'e': formatString(o, U"", out); return true;
      case U'c': formatComposite(o, U"<%a>", x, out); return true;
      case U'r': formatComposite(o, U"%r", x, out); return true;
      case U'm': formatComposite(o, U"%m.%m%m%m", x, out); return true;
      default: return false;
    }
  }
};

namespace {

std::string fmt(const char32_t* f, std::int64_t n = 7) { return utf8(formatTime(defaultTimeLocale(), f, Probe{n})); }

}  // namespace

TEST(FormatTime, LiteralsCutOffDirectivesAndTheFixedLetters) {
  struct Case {
    const char32_t* format;
    const char* text;
  };
  const Case cases[] = {
      {U"", ""},           {U"plain text", "plain text"}, {U"abc%", "abc%"},     {U"%-", "%-"},
      {U"%5", "%5"},       {U"%E", "%E"},                 {U"%^", "%^"},         {U"%_5E", "%_5E"},
      {U"%05", "%05"},     {U"%%", "%"},                  {U"%5%", "    %"},     {U"%05%", "0000%"},
      {U"%-5%", "    %"},  {U"%_%", "%"},                 {U"%0%", "%"},         {U"%E%", "%"},
      {U"%t", "\t"},       {U"%n", "\n"},                 {U"%3t", "  \t"},      {U"%007%", "000000%"},
      {U"a%qb", "ab"},     {U"%-_5d", "5d"},              {U"%Et%En", "\t\n"},   {U"x%^%y", "x%y"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt(c.format), c.text) << utf8(c.format);
}

TEST(FormatTime, PaddingRuleOverTheBlocks) {
  struct Case {
    const char32_t* format;
    std::int64_t n;
    const char* text;
  };
  const Case cases[] = {
      // formatString: default width 1 once a modifier is given, never cut.
      {U"%e", 0, ""},
      {U"%_e", 0, " "},
      {U"%0e", 0, "0"},
      {U"%2a", 0, "Sun"},
      {U"%6a", 0, "   Sun"},
      {U"%06a", 0, "000Sun"},
      // Case conversion runs over the padded text.
      {U"%^a", 0, "SUN"},
      {U"%#a", 0, "sun"},
      {U"%^6a", 0, "   SUN"},
      // formatNumberStd 4.
      {U"%v", 7, "7"},
      {U"%6v", 7, "000007"},
      {U"%_v", 7, "   7"},
      {U"%-v", 7, "7"},
      {U"%5v", -7, "-00007"},
      {U"%3v", -7, "-0007"},
      // formatNumber padded by default to 2 with '0'.
      {U"%w", 7, "07"},
      {U"%-w", 7, "7"},
      {U"%_w", 7, " 7"},
      {U"%1w", 7, "07"},
      {U"%-4w", 7, "   7"},
      {U"%w", -7, "-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt(c.format, c.n), c.text) << utf8(c.format);
}

TEST(FormatTime, HugeWidthsSaturateAndPadAtMostTheCap) {
  // Width digits far beyond 64 bits neither wrap nor ask for terabytes.
  const std::string s = fmt(U"%99999999999999999999999999999v");
  EXPECT_EQ(s.size(), std::size_t(maxFormatWidth));
  EXPECT_EQ(s.back(), '7');
  EXPECT_EQ(fmt(U"%9223372036854775808w").size(), std::size_t(maxFormatWidth));
  // A negative-looking wrap would have padded nothing: this pads.
  EXPECT_EQ(fmt(U"%18446744073709551617a").size(), std::size_t(maxFormatWidth));
}

TEST(FormatTime, CompositesExpandAndSelfReferenceStops) {
  EXPECT_EQ(fmt(U"%c"), "<Sun>");
  EXPECT_EQ(fmt(U"%7c"), "  <Sun>");
  EXPECT_EQ(fmt(U"%^c"), "<SUN>");
  // A composite whose expansion names itself ends after a bounded depth.
  EXPECT_EQ(fmt(U"[%r]"), "[]");
  // One that names itself four times would expand 4^16 times: the count of
  // expansions stops it.
  EXPECT_LE(fmt(U"%m").size(), std::size_t(maxCompositeExpansions));
  EXPECT_EQ(fmt(U"%c%c"), "<Sun><Sun>");
}

TEST(FormatBlocks, PaddedNumbersAndFixedPoint) {
  auto num = [](PadOption p, std::int64_t n) {
    String out;
    appendPaddedNum(p, n, out);
    return utf8(out);
  };
  EXPECT_EQ(num(Pad(4, U'0'), -5), "-0005");
  EXPECT_EQ(num(Pad(25, U' '), INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(num(NoPad, 0), "0");
  String big;
  appendPaddedNum(Pad(22, U'0'), -Integer(INT64_MIN), big);
  EXPECT_EQ(utf8(big), "0009223372036854775808");
  String neg;
  appendPaddedNum(Pad(21, U'0'), Integer(INT64_MIN), neg);
  EXPECT_EQ(utf8(neg), "-009223372036854775808");

  auto fixed = [](PadOption n, PadOption f, std::int64_t pico) {
    String out;
    const Integer u(pico);
    showPaddedFixed(n, f, FixedView{u, 12}, out);
    return utf8(out);
  };
  const std::int64_t s = 1000000000000;
  EXPECT_EQ(fixed(NoPad, NoPad, 12 * s + s / 2), "12.5");
  EXPECT_EQ(fixed(NoPad, NoPad, 3 * s), "3");
  EXPECT_EQ(fixed(NoPad, NoPad, -s / 4), "-0.25");
  EXPECT_EQ(fixed(Pad(2, U'0'), NoPad, 5 * s + s / 2), "05.5");

  auto frac = [](PadOption p, std::int64_t pico) {
    String out;
    const Integer u(pico);
    showPaddedFixedFraction(p, FixedView{u, 12}, out);
    return utf8(out);
  };
  const std::int64_t x = 123000000000;  // 0.123
  EXPECT_EQ(frac(NoPad, x), "123");
  EXPECT_EQ(frac(Pad(6, U'0'), x), "123000");
  EXPECT_EQ(frac(Pad(2, U'0'), x), "12");
  EXPECT_EQ(frac(Pad(0, U'0'), x), "");
  EXPECT_EQ(frac(NoPad, 4 * s), "");
  EXPECT_EQ(frac(Pad(3, U' '), 4 * s), "   ");
  EXPECT_EQ(frac(NoPad, -1), "000000000001");
}

TEST(TimeLocale, DefaultFormatsEqualityOrderAndText) {
  const TimeLocale& l = defaultTimeLocale();
  EXPECT_EQ(utf8(l.dateTimeFmt), "%a %b %e %H:%M:%S %Z %Y");
  EXPECT_EQ(utf8(l.dateFmt), "%m/%d/%y");
  EXPECT_EQ(utf8(l.timeFmt), "%H:%M:%S");
  EXPECT_EQ(utf8(l.time12Fmt), "%I:%M:%S %p");
  EXPECT_EQ(utf8(rfc822DateFormat()), "%a, %_d %b %Y %H:%M:%S %Z");
  EXPECT_EQ(utf8(iso8601DateFormat(std::nullopt)), "%Y-%m-%d");
  EXPECT_EQ(utf8(iso8601DateFormat(String(U"%H:%M:%S"))), "%Y-%m-%dT%H:%M:%S");
  EXPECT_EQ(utf8(iso8601DateFormat(String())), "%Y-%m-%dT");
  ASSERT_EQ(l.knownTimeZones.size(), 10u);
  EXPECT_EQ(l.knownTimeZones[3].timeZoneMinutes, -240);
  EXPECT_TRUE(l.knownTimeZones[3].timeZoneSummerOnly);
  EXPECT_EQ(utf8(l.knownTimeZones[9].timeZoneName), "PDT");

  TimeLocale copy = l;
  EXPECT_EQ(copy, l);
  copy.knownTimeZones.pop_back();
  EXPECT_NE(copy, l);
  EXPECT_LT(copy, l);
  // A proper prefix of wDays is smaller whatever follows.
  TimeLocale shortDays = l;
  shortDays.wDays.pop_back();
  shortDays.months.clear();
  shortDays.amPm = {U"zz", U"zz"};
  EXPECT_LT(shortDays, l);

  const std::string at11 = KernTest::showAt(11, l);
  EXPECT_EQ(at11.rfind("(TimeLocale {wDays = [(\"Sunday\",\"Sun\"),", 0), 0u);
  EXPECT_EQ(at11.substr(at11.size() - 2), "})");
  const std::string at10 = KernTest::showAt(10, l);
  EXPECT_EQ(at10.front(), 'T');
  EXPECT_NE(at10.find(", knownTimeZones = [UT,GMT,EST,EDT,CST,CDT,MST,MDT,PST,PDT]}"), std::string::npos);
  EXPECT_NE(at10.find("dateFmt = \"%m/%d/%y\""), std::string::npos);
}
