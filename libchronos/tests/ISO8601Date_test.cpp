// The ISO 8601 date forms.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::shown;
using KernTest::utf8;

namespace {

const auto ext = FormatExtension::ExtendedFormat;
const auto basic = FormatExtension::BasicFormat;

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }

// Tells only whether the text is accepted; cases that care about the day read compare the value
// themselves.
bool reads(const Format<Day>& f, const char32_t* s) { return formatParseM(f, s).isRight(); }

}  // namespace

TEST(ISO8601Date, TheFormsOfOneDay) {
  const Day d = ymd(2024, 3, 5);
  // A form and its text for the same day, used in both directions: d must give the text, and the
  // text must give d.
  struct Case {
    Format<Day> f;
    const char* text;
  };
  // 5 March is day 31 + 29 + 5 = 65 of the leap year 2024, and the Tuesday of week 10. An expanded
  // form always carries a sign and here pads the year to five digits. That fixed width lets the
  // basic forms be read back without separators.
  const Case cases[] = {{calendarFormat(ext), "2024-03-05"},
                        {calendarFormat(basic), "20240305"},
                        {ordinalDateFormat(ext), "2024-065"},
                        {ordinalDateFormat(basic), "2024065"},
                        {weekDateFormat(ext), "2024-W10-2"},
                        {weekDateFormat(basic), "2024W102"},
                        {expandedCalendarFormat(5, ext), "+02024-03-05"},
                        {expandedCalendarFormat(5, basic), "+020240305"},
                        {expandedWeekDateFormat(5, ext), "+02024-W10-2"},
                        {expandedOrdinalDateFormat(5, ext), "+02024-065"}};
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.f, d), c.text);
    auto back = formatParseM(c.f, Kern::fromUtf8(c.text));
    ASSERT_TRUE(back.isRight()) << c.text;
    EXPECT_EQ(back.fromRight(), d) << c.text;
  }
  // The shorter forms name no single day, so their value is the year with a bare month or week
  // number.
  EXPECT_EQ(shown(yearMonthFormat(), YearAnd{Integer(2024), 3}), "2024-03");
  EXPECT_EQ(shown(yearWeekFormat(ext), YearAnd{Integer(2024), 10}), "2024-W10");
  EXPECT_EQ(shown(yearWeekFormat(basic), YearAnd{Integer(2024), 10}), "2024W10");
  EXPECT_EQ(shown(yearFormat(), Integer(2024)), "2024");
  EXPECT_EQ(shown(centuryFormat(), Integer(20)), "20");
  EXPECT_EQ(shown(expandedYearFormat(5), Integer(2024)), "+02024");
  EXPECT_EQ(shown(expandedCenturyFormat(3), Integer(20)), "+020");
  EXPECT_EQ(utf8(iso8601Show(d)), "2024-03-05");
  EXPECT_EQ(iso8601ParseM<Day>(U"2024-03-05").fromRight(), d);
}

TEST(ISO8601Date, ValidationYearsAndWeeks) {
  const auto cal = calendarFormat(ext);
  EXPECT_TRUE(reads(cal, U"2024-02-29"));
  // The day is checked against its month and year: 2023 has no 29 February and April has no 31st.
  // The shape is exact as well: two digits for month and day, four for the year, no plus sign and
  // no space at either end.
  for (auto bad : {U"2023-02-29", U"2024-13-01", U"2024-00-10", U"2024-04-31", U"2024-3-5", U"20240305", U"12345-01-01",
                   U"+2024-01-01", U" 2024-01-02", U"2024-01-02 "})
    EXPECT_FALSE(reads(cal, bad)) << utf8(bad);
  EXPECT_TRUE(reads(calendarFormat(basic), U"20240305"));
  EXPECT_FALSE(reads(calendarFormat(basic), U"2024-03-05"));
  // The message quotes the text that was refused, even when that is empty.
  EXPECT_EQ(iso8601ParseM<Day>(U"").fromLeft(), "no parse of \"\"");

  // Four digits are a minimum when writing, and the sign does not count among them. So 12345 is
  // written in full, although the same form refuses to read it back; the expanded form both writes
  // and reads it.
  EXPECT_EQ(shown(cal, ymd(0, 1, 1)), "0000-01-01");
  EXPECT_EQ(shown(cal, ymd(-1, 1, 1)), "-0001-01-01");
  EXPECT_EQ(shown(cal, ymd(12345, 1, 1)), "12345-01-01");
  EXPECT_EQ(shown(expandedCalendarFormat(5, ext), ymd(12345, 1, 1)), "+12345-01-01");
  EXPECT_TRUE(reads(expandedCalendarFormat(5, ext), U"+12345-01-01"));
  EXPECT_EQ(formatParseM(cal, U"-0001-01-01").fromRight(), ymd(-1, 1, 1));

  // The width is a minimum when writing but exact when reading. With width 6 the sign is required
  // and the five digits of "+02024" are too few; with width 2 the year 2024 is written as "+2024",
  // which the same form then refuses.
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(2024)), "+002024");
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(0)), "+000000");
  EXPECT_EQ(shown(expandedYearFormat(6), Integer(-5)), "-000005");
  EXPECT_TRUE(formatParseM(expandedYearFormat(6), U"002024").isLeft());
  EXPECT_TRUE(formatParseM(expandedYearFormat(6), U"+02024").isLeft());
  EXPECT_EQ(shown(expandedYearFormat(2), Integer(2024)), "+2024");
  EXPECT_TRUE(formatParseM(expandedYearFormat(2), U"+2024").isLeft());

  // Day 366 exists only in a leap year, and the days count from 1.
  EXPECT_EQ(shown(ordinalDateFormat(ext), ymd(2024, 12, 31)), "2024-366");
  EXPECT_FALSE(reads(ordinalDateFormat(ext), U"2023-366"));
  EXPECT_FALSE(reads(ordinalDateFormat(ext), U"2024-000"));

  const auto week = weekDateFormat(ext);
  // A week belongs to the year that holds its Thursday. Sunday 3 January 2021 is therefore still
  // in week 53 of 2020, and Monday 30 December 2024 already starts week 1 of 2025.
  EXPECT_EQ(shown(week, ymd(2021, 1, 3)), "2020-W53-7");
  EXPECT_EQ(shown(week, ymd(2024, 12, 30)), "2025-W01-1");
  // Weekdays run from 1 to 7, and 2021 has only 52 weeks.
  for (auto bad : {U"2024-W01-0", U"2024-W01-8", U"2021-W53-1"}) EXPECT_FALSE(reads(week, bad)) << utf8(bad);

  // Without a day there is no calendar check, so the two digits are taken as they are, even week
  // 99 or month 0.
  EXPECT_EQ(formatParseM(yearWeekFormat(ext), U"2024-W99").fromRight(), (YearAnd{Integer(2024), 99}));
  EXPECT_EQ(formatParseM(yearMonthFormat(), U"2024-00").fromRight(), (YearAnd{Integer(2024), 0}));
  // The month field has no sign, so a negative number cannot be written and the form declines.
  EXPECT_EQ(shown(yearMonthFormat(), YearAnd{Integer(2024), -1}), "<declined>");
  // A century has at least two digits with the sign in front of them, and a longer one is written
  // in full.
  EXPECT_EQ(shown(centuryFormat(), Integer(-1)), "-01");
  EXPECT_EQ(shown(centuryFormat(), Integer(123)), "123");
  EXPECT_EQ(formatParseM(centuryFormat(), U"-01").fromRight(), Integer(-1));

  // The two dates are joined by a slash; a hyphen in its place is refused.
  EXPECT_EQ(utf8(formatShow(intervalFormat(cal, cal), std::pair<Day, Day>{ymd(2024, 1, 2), ymd(2024, 2, 3)})),
            "2024-01-02/2024-02-03");
  EXPECT_TRUE(formatParseM(intervalFormat(cal, cal), U"2024-01-02/2024-02-03").isRight());
  EXPECT_TRUE(formatParseM(intervalFormat(cal, cal), U"2024-01-02-2024-02-03").isLeft());
}

TEST(ISO8601Date, EveryFormReadsBackWhatItShows) {
  const Format<Day> forms[] = {calendarFormat(ext),   calendarFormat(basic),   ordinalDateFormat(ext),
                               ordinalDateFormat(basic), weekDateFormat(ext), weekDateFormat(basic),
                               expandedCalendarFormat(6, ext), expandedWeekDateFormat(6, basic),
                               expandedOrdinalDateFormat(6, ext)};
  // Years -9999 to 9999: wider years need more digits than the normal forms read.
  for (std::int64_t n = -4330000; n < 2973000; n += 997) {
    const Day d = Data::Time::ModifiedJulianDay(Integer(n));
    for (const auto& f : forms) {
      const String t = formatShow(f, d);
      auto back = formatParseM(f, t);
      // An ASSERT, so the value below is taken only from a text that was read; the first failure
      // ends the test.
      ASSERT_TRUE(back.isRight()) << utf8(t);
      EXPECT_EQ(back.fromRight(), d) << utf8(t);
    }
  }
}
