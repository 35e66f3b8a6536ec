// The text readers of the time types.
#include <Data/Time/Format/Read.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "KernTest.hpp"

using namespace Data::Time;

namespace {

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return fromGregorian(Integer(y), m, d); }

}  // namespace

TEST(FormatRead, DaysInParentheses) {
  // Parentheses may nest and have spaces around and inside them without changing the day.
  for (auto text : {U"2023-04-05", U"(2023-04-05)", U" ( 2023-04-05 ) ", U"((2023-04-05))", U" 2023-04-05 "})
    EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(text)), ymd(2023, 4, 5)) << KernTest::utf8(text);
  // An opening parenthesis without its partner fails the whole read, although a valid day stands
  // inside.
  EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(U"(2023-04-05")), std::nullopt);
  // A date that does not exist gives no value; it is not moved to 28 February.
  EXPECT_EQ(Kern::readMaybe<Day>(Kern::StringView(U"2023-02-30")), std::nullopt);
  // List elements go through the same reader, so each may have parentheses of its own.
  EXPECT_EQ(Kern::readMaybe<std::vector<Day>>(Kern::StringView(U"[2023-04-05,(2024-01-01)]")),
            (std::vector<Day>{ymd(2023, 4, 5), ymd(2024, 1, 1)}));
  std::istringstream is("2023-04-05 rest");
  // Starts from a different day, so an extraction that stored nothing would show in the comparison
  // below.
  Day d = ymd(1, 1, 1);
  is >> d;
  EXPECT_EQ(d, ymd(2023, 4, 5));
}

TEST(FormatRead, TimesZonesAndInstants) {
  EXPECT_EQ(KernTest::shown(Kern::read<TimeOfDay>(Kern::StringView(U"12:34:56.789"))), "12:34:56.789");
  EXPECT_EQ(KernTest::shown(Kern::read<TimeOfDay>(Kern::StringView(U"(12:34:56)"))), "12:34:56");
  EXPECT_EQ(KernTest::shown(Kern::read<LocalTime>(Kern::StringView(U" ( 2023-04-05 12:00:00 ) "))), "2023-04-05 12:00:00");
  EXPECT_EQ(KernTest::shown(Kern::read<TimeZone>(Kern::StringView(U"EST"))), "EST");
  // A UTC time reads with a zone (applied) or without one (taken as UTC);
  // a whole-input read keeps the one that uses all of it.
  auto rs = Kern::reads<UTCTime>(Kern::StringView(U"2023-04-05 12:00:00 +0100"));
  // The reading without a zone comes first and leaves " +0100" over; the second takes the zone and
  // moves 12:00 to 11:00 UTC.
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(KernTest::shown(rs[0].first), "2023-04-05 12:00:00 UTC");
  EXPECT_EQ(KernTest::utf8(rs[0].second), " +0100");
  EXPECT_EQ(KernTest::shown(rs[1].first), "2023-04-05 11:00:00 UTC");
  EXPECT_EQ(KernTest::utf8(rs[1].second), "");
  // Only the second of those readings uses all the text, so the result is 11:00 and not an
  // ambiguity.
  EXPECT_EQ(KernTest::shown(Kern::read<UTCTime>(Kern::StringView(U"2023-04-05 12:00:00 +0100"))), "2023-04-05 11:00:00 UTC");
  EXPECT_EQ(KernTest::shown(Kern::read<UTCTime>(Kern::StringView(U"2023-04-05 12:00:00"))), "2023-04-05 12:00:00 UTC");
  // A zoned time has no default zone: the text that reads as a UTC time above is refused here.
  EXPECT_FALSE(Kern::readMaybe<ZonedTime>(Kern::StringView(U"2023-04-05 12:00:00")));
  auto z = Kern::readMaybe<ZonedTime>(Kern::StringView(U"2023-04-05 12:00:00 +0100"));
  ASSERT_TRUE(z);
  // The offset is kept in minutes, so +0100 is 60.
  EXPECT_EQ(z->zonedTimeZone.timeZoneMinutes, 60);
  // Noon on modified Julian day 0 is the exact fraction 1/2.
  EXPECT_EQ(KernTest::shown(Kern::read<UniversalTime>(Kern::StringView(U"1858-11-17 12:00:00"))),
            KernTest::shown(ModJulianDate(Kern::Num::Rational::ratio(Integer(1), Integer(2)))));
}
