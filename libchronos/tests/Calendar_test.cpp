#include <chrono>
#include <limits>

#include <Data/Time/Calendar/Easter.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Julian.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Data/Time/Calendar/Types.hpp>
#include <Data/Time/Calendar/WeekDate.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using ChronosTest::mjd;
using ChronosTest::ymd;
using Kern::Num::Integer;

namespace {
using Ymd = std::tuple<Integer, std::int64_t, std::int64_t>;
Ymd Y(std::int64_t y, std::int64_t m, std::int64_t d) { return {Integer(y), m, d}; }
std::string text(const Kern::String& s) { return KernTest::utf8(s); }
}  // namespace

TEST(OrdinalDate, ConversionsAndLeapYears) {
  struct Case {
    std::int64_t n, year, yd;
  } cases[] = {{0, 1858, 321}, {-678575, 1, 1}, {-678576, 0, 366}, {51543, 1999, 365}, {51909, 2000, 366}};
  for (const Case& c : cases) {
    EXPECT_EQ(toOrdinalDate(mjd(c.n)), std::pair(Integer(c.year), c.yd)) << c.n;
    EXPECT_EQ(fromOrdinalDate(Integer(c.year), c.yd), mjd(c.n));
  }
  EXPECT_EQ(fromOrdinalDate(Integer(2001), 366), fromOrdinalDate(Integer(2001), 365));
  EXPECT_EQ(fromOrdinalDate(Integer(2001), 0), ymd(2001, 1, 1));
  EXPECT_EQ(fromOrdinalDate(Integer(2001), -5), ymd(2001, 1, 1));
  EXPECT_TRUE(fromOrdinalDateValid(Integer(2000), 366));
  EXPECT_FALSE(fromOrdinalDateValid(Integer(2001), 366));
  EXPECT_FALSE(fromOrdinalDateValid(Integer(2001), 0));
  for (auto [y, leap] : {std::pair{1900, false}, {2000, true}, {2024, true}, {0, true}, {-1, false}, {-4, true},
                         {-100, false}, {-400, true}})
    EXPECT_EQ(isLeapYear(Integer(y)), leap) << y;
  EXPECT_EQ(text(showOrdinalDate(mjd(0))), "1858-321");
  EXPECT_EQ(text(showOrdinalDate(ymd(5, 1, 1))), "0005-001");
  EXPECT_EQ(text(showOrdinalDate(ymd(-5, 3, 1))).substr(0, 6), "-0005-");
  EXPECT_EQ(text(showOrdinalDate(ymd(12345, 3, 1))).substr(0, 6), "12345-");
}

TEST(OrdinalDate, SimpleWeeks) {
  EXPECT_EQ(mondayStartWeek(mjd(0)).second, 3);
  EXPECT_EQ(sundayStartWeek(mjd(0)).second, 3);
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2001), 1, 8), std::nullopt);
  EXPECT_EQ(fromSundayStartWeekValid(Integer(2001), 1, 7), std::nullopt);
  EXPECT_EQ(fromMondayStartWeekValid(Integer(2001), 53, 7), std::nullopt);
  EXPECT_EQ(fromMondayStartWeek(Integer(2001), 53, 7), ymd(2002, 1, 6));
  // Each numbering is inverted by its builder over a few years.
  for (std::int64_t n = 50000; n < 52000; n += 7 * 13 + 3) {
    Day d = mjd(n);
    Integer y = toOrdinalDate(d).first;
    auto [mw, md] = mondayStartWeek(d);
    auto [sw, sd] = sundayStartWeek(d);
    EXPECT_EQ(fromMondayStartWeek(y, mw, md), d);
    EXPECT_EQ(fromMondayStartWeekValid(y, mw, md), d);
    EXPECT_EQ(fromSundayStartWeek(y, sw, sd), d);
    EXPECT_EQ(fromSundayStartWeekValid(y, sw, sd), d);
  }
}

TEST(MonthDay, Tables) {
  EXPECT_EQ(monthAndDayToDayOfYear(false, 3, 1), 60);
  EXPECT_EQ(monthAndDayToDayOfYear(true, 3, 1), 61);
  EXPECT_EQ(monthAndDayToDayOfYear(false, 2, 30), 59);
  EXPECT_EQ(monthAndDayToDayOfYear(true, 13, 40), 366);
  EXPECT_EQ(monthAndDayToDayOfYear(false, 0, 0), 1);
  EXPECT_EQ(monthAndDayToDayOfYearValid(false, 2, 29), std::nullopt);
  EXPECT_EQ(monthAndDayToDayOfYearValid(true, 2, 29), 60);
  using MD = std::pair<std::int64_t, std::int64_t>;
  EXPECT_EQ(dayOfYearToMonthAndDay(false, 60), MD(3, 1));
  EXPECT_EQ(dayOfYearToMonthAndDay(true, 60), MD(2, 29));
  EXPECT_EQ(dayOfYearToMonthAndDay(false, 400), MD(12, 31));
  EXPECT_EQ(dayOfYearToMonthAndDay(true, 0), MD(1, 1));
  EXPECT_EQ(monthLength(true, 2), 29);
  EXPECT_EQ(monthLength(false, 2), 28);
  EXPECT_EQ(monthLength(false, 0), 31);
  EXPECT_EQ(monthLength(false, 13), 31);
}

TEST(Gregorian, DatesAndText) {
  EXPECT_EQ(toGregorian(mjd(0)), Y(1858, 11, 17));
  EXPECT_EQ(toGregorian(mjd(-678575)), Y(1, 1, 1));
  EXPECT_EQ(toGregorian(mjd(-678576)), Y(0, 12, 31));
  EXPECT_EQ(ymd(2023, 2, 29), ymd(2023, 2, 28));
  EXPECT_EQ(ymd(2023, 13, 5), ymd(2023, 12, 5));
  EXPECT_EQ(ymd(2023, 0, 0), ymd(2023, 1, 1));
  EXPECT_EQ(fromGregorianValid(Integer(2023), 2, 29), std::nullopt);
  EXPECT_EQ(fromGregorianValid(Integer(2024), 2, 29), ymd(2024, 2, 29));
  EXPECT_EQ(fromGregorianValid(Integer(2024), 13, 1), std::nullopt);
  EXPECT_EQ(text(showGregorian(mjd(0))), "1858-11-17");
  EXPECT_EQ(KernTest::shown(ymd(5, 1, 1)), "0005-01-01");
  EXPECT_EQ(KernTest::showAt(11, ymd(-5, 1, 1)), "-0005-01-01");
  EXPECT_EQ(KernTest::shown(ymd(12345, 6, 7)), "12345-06-07");
  EXPECT_EQ(KernTest::shown(std::vector<Day>{mjd(0), mjd(1)}), "[1858-11-17,1858-11-18]");
  EXPECT_EQ(gregorianMonthLength(Integer(1900), 2), 28);
  EXPECT_EQ(gregorianMonthLength(Integer(2000), 14), 31);
  // Years and days beyond a machine word take the exact path.
  Integer big = Kern::Num::integerShiftL(Integer(1), 80);
  Day far = fromGregorian(big, 2, 29);  // 2^80 is a leap year
  EXPECT_EQ(toGregorian(far), Ymd(big, 2, 29));
  EXPECT_EQ(toGregorian(addDays(Integer(1), far)), Ymd(big, 3, 1));
  EXPECT_EQ(KernTest::shown(fromGregorian(-big, 12, 31)), "-1208925819614629174706176-12-31");
}

TEST(Gregorian, MonthArithmetic) {
  Day jan31 = ymd(2023, 1, 31);
  EXPECT_EQ(addGregorianMonthsClip(Integer(1), jan31), ymd(2023, 2, 28));
  EXPECT_EQ(addGregorianMonthsRollOver(Integer(1), jan31), ymd(2023, 3, 3));
  EXPECT_EQ(addGregorianMonthsRollOver(Integer(1), ymd(2024, 1, 31)), ymd(2024, 3, 2));
  EXPECT_EQ(addGregorianMonthsClip(Integer(-1), ymd(2023, 3, 31)), ymd(2023, 2, 28));
  EXPECT_EQ(addGregorianMonthsClip(Integer(-13), ymd(2023, 1, 15)), ymd(2021, 12, 15));
  EXPECT_EQ(addGregorianYearsClip(Integer(1), ymd(2024, 2, 29)), ymd(2025, 2, 28));
  EXPECT_EQ(addGregorianYearsRollOver(Integer(1), ymd(2024, 2, 29)), ymd(2025, 3, 1));
  EXPECT_EQ(addGregorianDurationClip(CalendarDiffDays{Integer(1), Integer(1)}, jan31), ymd(2023, 3, 1));
  EXPECT_EQ(addGregorianDurationRollOver(CalendarDiffDays{Integer(1), Integer(-2)}, jan31), ymd(2023, 3, 1));
  Day mar1 = ymd(2023, 3, 1);
  EXPECT_EQ(diffGregorianDurationClip(mar1, jan31), (CalendarDiffDays{Integer(1), Integer(1)}));
  EXPECT_EQ(diffGregorianDurationRollOver(mar1, jan31), (CalendarDiffDays{Integer(1), Integer(-2)}));
  EXPECT_EQ(diffGregorianDurationClip(jan31, mar1), (CalendarDiffDays{Integer(-1), Integer(-1)}));
  EXPECT_EQ(diffGregorianDurationClip(jan31, jan31), CalendarDiffDays{});
  // Adding a difference back gives the end day.
  for (std::int64_t a = 59000; a < 60500; a += 37)
    for (std::int64_t b = 59000; b < 60500; b += 101) {
      EXPECT_EQ(addGregorianDurationClip(diffGregorianDurationClip(mjd(b), mjd(a)), mjd(a)), mjd(b));
      EXPECT_EQ(addGregorianDurationRollOver(diffGregorianDurationRollOver(mjd(b), mjd(a)), mjd(a)), mjd(b));
    }
}

TEST(Gregorian, ErasAndMonthNames) {
  EXPECT_EQ(BeforeCommonEra(Integer(1)), Integer(0));
  EXPECT_EQ(matchBeforeCommonEra(Integer(-44)), Integer(45));
  EXPECT_EQ(matchCommonEra(Integer(-44)), std::nullopt);
  EXPECT_EQ(matchCommonEra(Integer(1)), Integer(1));
  EXPECT_EQ(matchBeforeCommonEra(Integer(1)), std::nullopt);
  EXPECT_EQ(CommonEra(Integer(7)), Integer(7));
  EXPECT_EQ(YearMonthDay(Integer(2024), February, 29), ymd(2024, 2, 29));
  EXPECT_EQ(matchYearMonthDay(mjd(0), [](const Integer& y, std::int64_t m, std::int64_t d) {
              return y == Integer(1858) && m == November && d == 17;
            }),
            true);
}

TEST(Julian, DatesAndArithmetic) {
  EXPECT_EQ(toJulian(mjd(0)), Y(1858, 11, 5));
  EXPECT_EQ(toJulianYearAndDay(mjd(0)), std::pair(Integer(1858), std::int64_t(309)));
  EXPECT_EQ(toJulianYearAndDay(mjd(-678577)), std::pair(Integer(1), std::int64_t(1)));
  EXPECT_EQ(toJulianYearAndDay(mjd(-678578)), std::pair(Integer(0), std::int64_t(366)));
  EXPECT_EQ(fromJulian(Integer(1900), 2, 29), ymd(1900, 3, 13));
  EXPECT_EQ(fromJulianValid(Integer(1901), 2, 29), std::nullopt);
  EXPECT_EQ(fromJulian(Integer(1901), 2, 29), fromJulian(Integer(1901), 2, 28));
  EXPECT_TRUE(fromJulianYearAndDayValid(Integer(4), 366));
  EXPECT_FALSE(fromJulianYearAndDayValid(Integer(5), 366));
  EXPECT_EQ(fromJulianYearAndDay(Integer(5), 366), fromJulianYearAndDay(Integer(5), 365));
  for (auto [y, leap] : {std::pair{1900, true}, {-1, false}, {-4, true}, {0, true}, {2001, false}})
    EXPECT_EQ(isJulianLeapYear(Integer(y)), leap) << y;
  EXPECT_EQ(text(showJulian(mjd(0))), "1858-11-05");
  EXPECT_EQ(text(showJulianYearAndDay(mjd(0))), "1858-309");
  Day jan31 = fromJulian(Integer(1900), 1, 31);
  EXPECT_EQ(addJulianMonthsClip(Integer(1), jan31), fromJulian(Integer(1900), 2, 29));
  EXPECT_EQ(addJulianMonthsRollOver(Integer(1), jan31), fromJulian(Integer(1900), 3, 2));
  EXPECT_EQ(julianMonthLength(Integer(1900), 2), 29);
  EXPECT_EQ(diffJulianDurationRollOver(fromJulian(Integer(1900), 3, 2), jan31), (CalendarDiffDays{Integer(1), Integer(0)}));
  EXPECT_EQ(addJulianYearsClip(Integer(1), fromJulian(Integer(1900), 2, 29)), fromJulian(Integer(1901), 2, 28));
}

// Over two million days around day 0, the calendars round-trip and agree
// with each other and with the standard library's civil calendar.
TEST(Calendars, RoundTripAndAgreeOverTwoMillionDays) {
  std::int64_t prevYear = 0, prevYd = 0;
  for (std::int64_t n = -1000000; n <= 1000000; ++n) {
    Day d = mjd(n);
    auto [y, m, md] = toGregorian(d);
    ASSERT_EQ(fromGregorian(y, m, md), d) << n;
    ASSERT_EQ(detail::toGregorianBig(d), Ymd(y, m, md)) << n;
    ASSERT_EQ(detail::fromGregorianBig(y, m, md), d) << n;
    auto [oy, yd] = toOrdinalDate(d);
    ASSERT_EQ(oy, y);
    ASSERT_EQ(fromOrdinalDate(oy, yd), d);
    if (n > -1000000) {
      ASSERT_TRUE((yd == prevYd + 1 && oy.smallValue() == prevYear) || (yd == 1 && oy.smallValue() == prevYear + 1)) << n;
    }
    prevYear = oy.smallValue();
    prevYd = yd;
    auto [jy, jm, jd] = toJulian(d);
    ASSERT_EQ(fromJulian(jy, jm, jd), d) << n;
    auto [wy, ww, wd] = toWeekDate(d);
    ASSERT_EQ(fromWeekDate(wy, ww, wd), d) << n;
    ASSERT_EQ(wd, fromEnum(dayOfWeek(d)));
    // The standard calendar counts days from 1970-01-01, day 40587.
    std::chrono::year_month_day c{std::chrono::sys_days{std::chrono::days{n - 40587}}};
    ASSERT_EQ(int(c.year()), y.smallValue()) << n;
    ASSERT_EQ(unsigned(c.month()), unsigned(m)) << n;
    ASSERT_EQ(unsigned(c.day()), unsigned(md)) << n;
    std::chrono::weekday w{std::chrono::sys_days{std::chrono::days{n - 40587}}};
    ASSERT_EQ(std::int64_t(w.iso_encoding()), fromEnum(dayOfWeek(d))) << n;
  }
}

namespace {
// An independent Gregorian Easter: the anonymous computus.
Day computus(std::int64_t y) {
  std::int64_t a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  std::int64_t h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  std::int64_t m = (a + 11 * h + 22 * l) / 451, month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return ymd(y, month, day);
}
// An independent Julian Easter (Meeus), as a Julian date.
Day julianComputus(std::int64_t y) {
  std::int64_t a = y % 4, b = y % 7, c = y % 19, d = (19 * c + 15) % 30, e = (2 * a + 4 * b - d + 34) % 7;
  std::int64_t month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
  return fromJulian(Integer(y), month, day);
}
}  // namespace

TEST(Easter, AgainstIndependentComputations) {
  struct Case {
    std::int64_t y, m, d;
  } greg[] = {{2000, 4, 23}, {2019, 4, 21}, {2024, 3, 31}, {2025, 4, 20}, {1954, 4, 18}, {1981, 4, 19}, {2049, 4, 18}};
  for (const Case& c : greg) EXPECT_EQ(gregorianEaster(Integer(c.y)), ymd(c.y, c.m, c.d)) << c.y;
  EXPECT_EQ(gregorianPaschalMoon(Integer(2024)), ymd(2024, 3, 25));
  EXPECT_EQ(gregorianPaschalMoon(Integer(1981)), ymd(1981, 4, 18));
  EXPECT_EQ(orthodoxEaster(Integer(2019)), ymd(2019, 4, 28));
  EXPECT_EQ(orthodoxEaster(Integer(2024)), ymd(2024, 5, 5));
  EXPECT_EQ(orthodoxEaster(Integer(2025)), ymd(2025, 4, 20));
  EXPECT_EQ(sundayAfter(ymd(2024, 3, 31)), ymd(2024, 4, 7));
  EXPECT_EQ(sundayAfter(ymd(2024, 3, 30)), ymd(2024, 3, 31));
  for (std::int64_t y = 1583; y <= 2999; ++y) {
    Day e = gregorianEaster(Integer(y));
    ASSERT_EQ(e, computus(y)) << y;
    ASSERT_EQ(dayOfWeek(e), DayOfWeek::Sunday);
    ASSERT_TRUE(ymd(y, 3, 22) <= e && e <= ymd(y, 4, 25)) << y;
    ASSERT_EQ(orthodoxEaster(Integer(y)), julianComputus(y)) << y;
  }
}

// Clipping on the machine-word paths: any month and day, century and
// negative years, against the Integer algorithm.
TEST(Gregorian, ClippingAgreesWithTheIntegerPath) {
  const std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
  for (std::int64_t y : {detail::narrowYearMin, std::int64_t(-401), std::int64_t(-400), std::int64_t(-100),
                         std::int64_t(-1), std::int64_t(0), std::int64_t(1), std::int64_t(1900), std::int64_t(2000),
                         std::int64_t(2023), std::int64_t(2024), std::int64_t(2100), std::int64_t(2400),
                         detail::narrowYearMax, detail::narrowYearMax + 100, std::int64_t(1) << 40})
    for (std::int64_t m : {lo, std::int64_t(-1), std::int64_t(0), std::int64_t(1), std::int64_t(2), std::int64_t(3),
                           std::int64_t(11), std::int64_t(12), std::int64_t(13), hi})
      for (std::int64_t d : {lo, std::int64_t(-5), std::int64_t(0), std::int64_t(1), std::int64_t(28), std::int64_t(29),
                             std::int64_t(30), std::int64_t(31), std::int64_t(32), hi})
        ASSERT_EQ(fromGregorian(Integer(y), m, d), detail::fromGregorianBig(Integer(y), m, d)) << y << " " << m << " " << d;
  // 1900-02-28 is day 15078, 2000-02-29 day 51603, 2023-12-01 day 60279,
  // 2023-01-31 day 59975.
  EXPECT_EQ(fromGregorian(Integer(1900), 2, 29), mjd(15078));
  EXPECT_EQ(fromGregorian(Integer(2000), 2, 30), mjd(51603));
  EXPECT_EQ(fromGregorian(Integer(2023), 13, 0), mjd(60279));
  EXPECT_EQ(fromGregorian(Integer(2023), 0, 99), mjd(59975));
}

// The narrow, one-word and Integer paths meet at their limits and agree.
TEST(Gregorian, PathsAgreeAtTheirLimits) {
  std::vector<std::int64_t> days;
  for (std::int64_t edge : {detail::narrowDayMin, detail::narrowDayMax, -detail::smallDayLimit + 1,
                            detail::smallDayLimit - 1, std::int64_t(0)})
    for (std::int64_t k = -800; k <= 800; ++k) days.push_back(edge + k);
  for (std::int64_t n : days) {
    Day d = mjd(n);
    auto [y, m, md] = toGregorian(d);
    ASSERT_EQ(detail::toGregorianBig(d), Ymd(y, m, md)) << n;
    ASSERT_EQ(fromGregorian(y, m, md), d) << n;
  }
  for (std::int64_t edge : {detail::narrowYearMin, detail::narrowYearMax, -detail::smallYearLimit + 1,
                            detail::smallYearLimit - 1})
    for (std::int64_t k = -3; k <= 3; ++k)
      for (std::int64_t m = 1; m <= 12; ++m)
        for (std::int64_t md : {1, 28, 29, 31}) {
          Integer y(edge + k);
          ASSERT_EQ(fromGregorian(y, m, md), detail::fromGregorianBig(y, m, md)) << edge + k << "-" << m << "-" << md;
        }
}
