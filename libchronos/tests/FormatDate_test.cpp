// The letters of days, months, days of the week and calendar durations.
#include <Data/Time/Format/DateInstances.hpp>

#include <gtest/gtest.h>

#include <ctime>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::Case;
using FormatTest::expectAll;
using KernTest::utf8;

namespace {

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }

}  // namespace

// 2 January 2000 separates the week rules. Weeks starting on Sunday have just begun week 1, weeks
// starting on Monday are still in week 0, and the ISO week is the 52nd of 1999, so %G, %g and %f
// follow 1999. Letters a day lacks, such as %H, write nothing.
TEST(FormatDay, TheLettersOfASunday) {
  const Case cases[] = {
      {U"%a", "Sun"},       {U"%A", "Sunday"},         {U"%b", "Jan"},          {U"%h", "Jan"},
      {U"%B", "January"},   {U"%d", "02"},             {U"%e", " 2"},           {U"%-d", "2"},
      {U"%_d", " 2"},       {U"%0e", "02"},            {U"%j", "002"},          {U"%m", "01"},
      {U"%Y", "2000"},      {U"%y", "00"},             {U"%C", "20"},           {U"%u", "7"},
      {U"%w", "0"},         {U"%U", "01"},             {U"%W", "00"},           {U"%G", "1999"},
      {U"%V", "52"},        {U"%g", "99"},             {U"%f", "19"},           {U"%D", "01/02/00"},
      {U"%F", "2000-01-02"}, {U"%x", "01/02/00"},      {U"%10B", "   January"}, {U"%^B", "JANUARY"},
      {U"%12D", "    01/02/00"}, {U"%Ey", "00"},       {U"%Ea", "Sun"},         {U"a%Hb", "ab"},
      {U"%c%Z", ""},
  };
  expectAll(ymd(2000, 1, 2), cases);
}

TEST(FormatDay, OtherYearsMonthsAndWeekDays) {
  // Century and year within it divide downward, keeping %y non-negative: -5 is -1 * 100 + 95.
  // Padding counts digits only, with the sign in front.
  const Case negative[] = {{U"%Y", "-5"}, {U"%4Y", "-0005"}, {U"%_4Y", "-   5"}, {U"%y", "95"}, {U"%C", "-1"}};
  expectAll(ymd(-5, 6, 1), negative);
  const Case big[] = {{U"%Y", "12345"}, {U"%C", "123"}, {U"%y", "45"}};
  expectAll(ymd(12345, 6, 1), big);
  const Case small[] = {{U"%Y", "7"}, {U"%0Y", "0007"}, {U"%_Y", "   7"}};
  expectAll(ymd(7, 6, 1), small);
  const Case month[] = {{U"%B", "November"}, {U"%m", "11"}, {U"%Y", "2000"}, {U"%d", ""}};
  // Months are counted from January of year 0: 24010 is 2000 * 12 + 10, and remainder 10, counted
  // from zero, is November.
  expectAll(Data::Time::MkMonth(Integer(24010)), month);
  const Case sunday[] = {{U"%u", "7"}, {U"%w", "0"}, {U"%a", "Sun"}, {U"%A", "Sunday"}};
  expectAll(DayOfWeek::Sunday, sunday);
  const Case monday[] = {{U"%u", "1"}, {U"%w", "1"}};
  expectAll(DayOfWeek::Monday, monday);
  // Lower-case letters give totals and upper-case ones remainders: 14 months are 1 year and 2
  // months, and 10 days are 1 week and 3 days.
  const Case diff[] = {{U"%y", "1"}, {U"%b", "14"}, {U"%B", "2"}, {U"%0B", "02"}, {U"%w", "1"}, {U"%d", "10"}, {U"%D", "3"},
                       {U"%Y%H", ""}};
  expectAll(CalendarDiffDays{Integer(14), Integer(10)}, diff);
}

TEST(FormatDay, WeekNumbersAgreeWithTheCLibraryOverManyDays) {
  // %U %W %V %G %j %u %w of glibc's strftime over 40 years of days.
  for (std::int64_t n = 40000; n < 40000 + 366 * 40; n += 1) {
    const Day d = Data::Time::ModifiedJulianDay(Integer(n));
    const auto g = access::gregorian(d);
    // strftime takes the week numbers from tm_wday and tm_yday, which are not set here; timegm
    // derives them from the date, without consulting the local zone. tm counts years from 1900 and
    // months from 0.
    std::tm tm{};
    tm.tm_year = int(g.year.smallValue() - 1900);
    tm.tm_mon = int(g.month - 1);
    tm.tm_mday = int(g.day);
    tm.tm_hour = 12;
    (void)timegm(&tm);
    char buf[64];
    // The names agree only while the process stays in the "C" locale, whose abbreviations are the
    // English ones.
    std::strftime(buf, sizeof buf, "%U %W %V %G %j %u %w %a %b %e %y %C %g", &tm);
    // ASSERT stops at the first day that differs, instead of reporting up to 14640 of them.
    ASSERT_EQ(utf8(formatTime(defaultTimeLocale(), U"%U %W %V %G %j %u %w %a %b %e %y %C %g", d)), buf) << n;
  }
}
