// The shared letters over plain numbers: durations, months and days counts,
// zone offsets, month and week-day names (the type tables forward to these).
#include <Data/Time/Format/Letters.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::Case;
using FormatTest::expectAll;
using KernTest::utf8;

namespace {

// Probe carrying a bare length in picoseconds, so that durationLetter is driven through the
// ordinary format walk without one of the library's duration types.
struct Dur {
  Integer pico;
};
struct Counts {
  Integer months, days;
};
struct Offset {
  std::int64_t minutes;
};
struct YearMonth {
  Integer year;
  std::int64_t month;
};

}  // namespace

// Specialising FormatTime is what lets a probe be formatted. formatCharacter appends to out and
// returns whether it knew the letter; the expectations below show that an unknown letter writes
// nothing.
template <>
struct Data::Time::Format::FormatTime<Dur> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const Dur& x, String& out) {
    return detail::durationLetter(e, c, o, x.pico, out);
  }
};
template <>
struct Data::Time::Format::FormatTime<Counts> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const Counts& x, String& out) {
    // The || tries the day letters only after the month letters have declined, so one format can
    // mix both counts.
    return detail::monthsLetter(c, o, x.months, out) || detail::daysLetter(c, o, x.days, out);
  }
};
template <>
struct Data::Time::Format::FormatTime<Offset> {
  static bool formatCharacter(bool e, Char c, const FormatOptions& o, const Offset& x, String& out) {
    if (c != U'z') return false;
    // The default width counts what follows the sign: 4 for 0530, and 5 for 05:30 because the
    // colon is included.
    detail::zoneOffsetText(e, padOptionOf(false, true, e ? 5 : 4, U'0', o), x.minutes, out);
    return true;
  }
};
template <>
struct Data::Time::Format::FormatTime<YearMonth> {
  static bool formatCharacter(bool, Char c, const FormatOptions& o, const YearMonth& x, String& out) {
    // The month number also serves as week day, modulo 7, so one probe reaches both name tables:
    // month 11 gives week day 4.
    return detail::monthLetter(c, o, x.year, x.month, out) || detail::weekDayLetter(c, o, x.month % 7, out);
  }
};

namespace {

// The product is taken in Integer, since INT64_MAX seconds in picoseconds would overflow 64 bits.
Dur seconds(std::int64_t s, std::int64_t picoPart = 0) {
  return Dur{Integer(s) * Integer(std::int64_t(1000000000000)) + Integer(picoPart)};
}

}  // namespace

TEST(FormatLetters, DurationTotalsAndRemainders) {
  // 100000 s is 1 day, 3 h, 46 min and 40 s. The letters h, m and s give totals (27, 1666,
  // 100000), while H, M and S give what the next larger unit leaves (3, 46, 40).
  const Case big[] = {{U"%w", "0"},   {U"%d", "1"},   {U"%D", "1"},      {U"%h", "27"},     {U"%H", "3"},
                      {U"%0H", "03"}, {U"%m", "1666"}, {U"%M", "46"},    {U"%s", "100000"}, {U"%S", "40"},
                      {U"%Es", "100000"}, {U"%ES", "40"}, {U"%q%Z", ""}};
  expectAll(seconds(100000), big);
  // E adds the fraction that plain %s drops. Zero padding fills it to twelve places, a width sets
  // the number of places, and otherwise trailing zeros are cut.
  const Case ninety[] = {{U"%s", "90"},   {U"%S", "30"},      {U"%Es", "90.5"},   {U"%0Es", "90.500000000000"},
                         {U"%3Es", "90.500"}, {U"%ES", "30.5"}, {U"%-ES", "30.5"}};
  expectAll(seconds(90, 500000000000), ninety);
  // For %ES padding works on both sides of the point: two places before it, and twelve or the
  // given width after it.
  const Case small[] = {{U"%ES", "5.25"}, {U"%0ES", "05.250000000000"}, {U"%4ES", "05.2500"}, {U"%_ES", " 5.25          "}};
  expectAll(seconds(5, 250000000000), small);
  // Negative lengths are cut towards zero, so -90 s is -1 min and -30 s. Rounding down would give
  // -2 min and 30 s instead.
  const Case negative[] = {{U"%s", "-90"}, {U"%S", "-30"}, {U"%m", "-1"}, {U"%M", "-1"}, {U"%Es", "-90"}, {U"%ES", "-30"}};
  expectAll(seconds(-90), negative);
  // The whole part is 0 and has no sign of its own, so %Es must take the minus from the full
  // value.
  const Case half[] = {{U"%s", "0"}, {U"%S", "0"}, {U"%Es", "-0.5"}};
  expectAll(seconds(0, -500000000000), half);
  const Case seven[] = {{U"%5s", "00007"}, {U"%_5s", "    7"}, {U"%-5s", "    7"}};
  expectAll(seconds(7), seven);
  // %D counts days modulo 7, so exactly one week leaves 0.
  const Case week[] = {{U"%w", "1"}, {U"%d", "7"}, {U"%D", "0"}};
  expectAll(seconds(604800), week);
  // Lengths far beyond 64 bits of picoseconds.
  const Case huge[] = {{U"%d", "106751991167300"}, {U"%Es", "9223372036854775807"}, {U"%H", "15"}};
  // INT64_MAX seconds is 106751991167300 days and 55807 s, and those seconds hold 15 full hours.
  expectAll(seconds(INT64_MAX), huge);
}

TEST(FormatLetters, MonthAndDayCounts) {
  const Case c[] = {{U"%y", "1"}, {U"%b", "14"}, {U"%B", "2"}, {U"%0B", "02"}, {U"%w", "1"}, {U"%d", "10"}, {U"%D", "3"},
                    {U"%Y%H", ""}};
  expectAll(Counts{Integer(14), Integer(10)}, c);
  // Months split towards zero as well: -14 is -1 year and -2 months, not -2 years and 10 months.
  const Case neg[] = {{U"%y", "-1"}, {U"%b", "-14"}, {U"%B", "-2"}};
  expectAll(Counts{Integer(-14), Integer(0)}, neg);
}

TEST(FormatLetters, ZoneOffsets) {
  // The sign stands before the padding and outside the width. A width below the default changes
  // nothing (%3z), and a larger one adds zeros after the sign (%6z).
  const Case c[] = {{U"%z", "+0530"},   {U"%Ez", "+05:30"},  {U"%-z", "+530"},   {U"%-Ez", "+5:30"},
                    {U"%_z", "+ 530"},  {U"%_Ez", "+ 5:30"}, {U"%3z", "+0530"},  {U"%6z", "+000530"},
                    {U"%7Ez", "+0005:30"}};
  expectAll(Offset{330}, c);
  // The hour part is 0 here, so the minus has to come from the whole offset.
  const Case west[] = {{U"%z", "-0030"}, {U"%Ez", "-00:30"}};
  expectAll(Offset{-30}, west);
  const Case zero[] = {{U"%z", "+0000"}, {U"%Ez", "+00:00"}};
  expectAll(Offset{0}, zero);
  // INT64_MIN has no positive counterpart in 64 bits. Its size, 9223372036854775808 minutes, is
  // 153722867280912930 hours and 8 minutes, and both texts must show that exactly.
  const Case extreme[] = {{U"%z", "-15372286728091293008"}, {U"%Ez", "-153722867280912930:08"}};
  expectAll(Offset{INT64_MIN}, extreme);
}

TEST(FormatLetters, MonthNamesNumbersAndShortLocales) {
  const Case nov[] = {{U"%B", "November"}, {U"%b", "Nov"}, {U"%h", "Nov"}, {U"%m", "11"}, {U"%Y", "2000"},
                      {U"%10B", "  November"}, {U"%^B", "NOVEMBER"}, {U"%d", ""}};
  expectAll(YearMonth{Integer(2000), 11}, nov);
  // Century and two-digit year round down so that %y stays within 0 to 99: -5 is -1 * 100 + 95.
  const Case years[] = {{U"%Y", "-5"}, {U"%4Y", "-0005"}, {U"%_4Y", "-   5"}, {U"%y", "95"}, {U"%C", "-1"}};
  expectAll(YearMonth{Integer(-5), 1}, years);
  const Case large[] = {{U"%Y", "12345"}, {U"%C", "123"}, {U"%y", "45"}};
  expectAll(YearMonth{Integer(12345), 1}, large);
  const Case seven[] = {{U"%Y", "7"}, {U"%0Y", "0007"}, {U"%_Y", "   7"}};
  expectAll(YearMonth{Integer(7), 1}, seven);
  // A caller's locale with short lists: the names past the end give nothing,
  // the other letters are unaffected.
  TimeLocale shortOne = defaultTimeLocale();
  // Two names remain, so month 11 lies past the end of the list. The numeric %m and %w below do
  // not depend on the lists and still give 11 and 4.
  shortOne.months.resize(2);
  shortOne.wDays.clear();
  const Case cut[] = {{U"[%B|%b|%m|%A|%a|%w]", "[||11|||4]"}};
  expectAll(YearMonth{Integer(2000), 11}, cut, shortOne);
}
