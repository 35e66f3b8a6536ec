// Parsing days, months and calendar durations with % formats.
#include <Data/Time/Format/DateInstances.hpp>
#include <Data/Time/Format/DateParse.hpp>
#include <Data/Time/Format/Parse.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }

// Folds every failure into nullopt, so "no parse" and "cannot construct" look alike here; a test
// that cares which one it was calls parseTimeM itself.
template <class T>
std::optional<T> parse(const char32_t* fmt, const char32_t* input) {
  auto r = parseTimeM<T>(false, defaultTimeLocale(), fmt, input);
  if (r.isLeft()) return std::nullopt;
  return r.fromRight();
}

}  // namespace

TEST(ParseDay, ComponentsResolveToDays) {
  // Parts the format leaves out come from 1970-01-01.
  EXPECT_EQ(parse<Day>(U"", U""), ymd(1970, 1, 1));
  // Two-digit years turn over between 68 and 69: 68 is 2068 and 69 is 1969.
  EXPECT_EQ(parse<Day>(U"%y", U"68"), ymd(2068, 1, 1));
  EXPECT_EQ(parse<Day>(U"%y", U"69"), ymd(1969, 1, 1));
  // A century alone keeps the 70 of the default year, which gives 2070.
  EXPECT_EQ(parse<Day>(U"%C", U"20"), ymd(2070, 1, 1));
  // A day outside its month is refused, not moved to the month's last day.
  EXPECT_EQ(parse<Day>(U"%Y-%m-%d", U"2023-02-29"), std::nullopt);
  EXPECT_EQ(parse<Day>(U"%Y-%m-%d", U"2024-02-29"), ymd(2024, 2, 29));
  EXPECT_EQ(parse<Day>(U"%Y %j", U"2023 366"), std::nullopt);
  EXPECT_EQ(parse<Day>(U"%Y %j", U"2023 365"), ymd(2023, 12, 31));
  // The day of the year wins over month and day: day 100 of 2023 is 10 April, since the first
  // three months have 90 days.
  EXPECT_EQ(parse<Day>(U"%Y %j %m %d", U"2023 100 01 01"), ymd(2023, 4, 10));
  // A week day that contradicts the date is ignored; 5 March 2024 was a Tuesday.
  EXPECT_EQ(parse<Day>(U"%Y %m %d %a", U"2024 03 05 Sun"), ymd(2024, 3, 5));
  // Without a week day the week formats settle on Thursday, the week day of 1970-01-01.
  EXPECT_EQ(parse<Day>(U"%G %V", U"2021 01"), ymd(2021, 1, 7));
  // %U weeks begin on Sunday, so %u 7 is the first day of week 10, not its last.
  EXPECT_EQ(parse<Day>(U"%Y %U %u", U"2024 10 7"), ymd(2024, 3, 10));
  EXPECT_EQ(parse<Day>(U"%d", U"09"), ymd(1970, 1, 9));
  EXPECT_EQ(parse<Day>(U"%Y-%m-%d", U"-0001-12-31"), ymd(-1, 12, 31));
  EXPECT_EQ(parse<Day>(U"%B %e, %Y", U"march  5, 2024"), ymd(2024, 3, 5));
  EXPECT_EQ(parse<Day>(U"%F", U"2024-03-05"), ymd(2024, 3, 5));
  // An overflowing machine integer is no day, not day 1.
  EXPECT_EQ(parse<Day>(U"%-d", U"18446744073709551617"), std::nullopt);
  // The number is 2^64 + 1, which would wrap to 1. Its digits do parse, so the failure belongs to
  // the building step and the message says so.
  EXPECT_EQ(parseTimeM<Day>(false, defaultTimeLocale(), U"%-d", U"18446744073709551617").fromLeft(),
            "parseTimeM: cannot construct");

  EXPECT_EQ(parse<Month>(U"%Y", U"2024"), Data::Time::YearMonth(Integer(2024), 1));
  EXPECT_EQ(parse<Month>(U"%Y %m", U"2024 12"), Data::Time::YearMonth(Integer(2024), 12));
  // A Month holds no day, yet an impossible day text still makes the whole input fail.
  EXPECT_EQ(parse<Month>(U"%Y %d", U"2024 40"), std::nullopt);
  EXPECT_EQ(parse<Month>(U"", U""), Data::Time::YearMonth(Integer(1970), 1));

  // In each pair of equal letters the first is the directive and the second a literal. Years fold
  // into months, 12 + 2 = 14, while days keep their own sign.
  auto diff = parse<CalendarDiffDays>(U"%yy %bm %dd", U"1y 2m -3d");
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->cdMonths, Integer(14));
  EXPECT_EQ(diff->cdDays, Integer(-3));
}

TEST(ParseDay, FormattedDaysParseBack) {
  // Each format fixes the day completely, if need be by pairing a two-digit year with its century,
  // so the parsed day must equal the one written.
  const char32_t* formats[] = {U"%Y-%m-%d", U"%F", U"%a %b %e %Y", U"%A, %d %B %Y", U"%G-W%V-%u", U"%Y %j",
                               U"%C%y/%m/%d", U"%Y %U %w", U"%Y %W %u", U"%D %C"};
  // The step 379 is 54 * 7 + 1, so each sample falls one week day after the last and all seven are
  // covered, on both sides of day 0 (1858-11-17).
  for (std::int64_t n = -200000; n < 200000; n += 379) {
    const Day d = Data::Time::ModifiedJulianDay(Integer(n));
    for (auto f : formats) {
      const String text = formatTime(defaultTimeLocale(), f, d);
      auto back = parseTimeM<Day>(false, defaultTimeLocale(), f, text);
      // ASSERT ends the test here, before fromRight is called on a failed parse; fromLeft is
      // evaluated only when the assertion fails.
      ASSERT_TRUE(back.isRight()) << utf8(f) << " " << utf8(text) << " " << back.fromLeft();
      EXPECT_EQ(back.fromRight(), d) << utf8(f) << " " << utf8(text);
    }
  }
}
