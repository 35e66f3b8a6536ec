#include <ranges>

#include <Data/Time/Calendar/Read.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Calendar/WeekDate.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using enum Data::Time::DayOfWeek;
using ChronosTest::mjd;
using ChronosTest::ymd;
using Kern::Num::Integer;

static_assert(std::ranges::forward_range<Enumeration<DayOfWeek>>);

namespace {
using Days = std::vector<DayOfWeek>;
}

TEST(DayOfWeek, OfDaysAndNumbers) {
  for (auto [n, w] : {std::pair{0, Wednesday}, {-1, Tuesday}, {-3, Sunday}, {4, Sunday}, {5, Monday}})
    EXPECT_EQ(dayOfWeek(mjd(n)), w) << n;
  // Beyond a word: the low 64 bits of n + 3.
  Integer big = Kern::Num::integerShiftL(Integer(1), 64);
  EXPECT_EQ(dayOfWeek(Day(big)), dayOfWeekFromInt(3));
  EXPECT_EQ(dayOfWeek(mjd(INT64_MAX)), dayOfWeekFromInt(INT64_MIN + 2));
  // The last exact day, and the first that wraps (exactly it would be Monday).
  EXPECT_EQ(dayOfWeek(mjd(INT64_MAX - 3)), Sunday);
  EXPECT_EQ(dayOfWeek(mjd(INT64_MAX - 2)), Saturday);
  for (auto [n, w] : {std::pair{0, Sunday}, {7, Sunday}, {-1, Saturday}, {8, Monday}}) EXPECT_EQ(toEnum<DayOfWeek>(n), w);
  EXPECT_EQ(fromEnum(Sunday), 7);
  EXPECT_EQ(succ(Sunday), Monday);
  EXPECT_EQ(pred(Monday), Sunday);
  EXPECT_EQ(dayOfWeekDiff(Monday, Sunday), 1);
  EXPECT_EQ(dayOfWeekDiff(Sunday, Monday), 6);
  EXPECT_EQ(dayOfWeekDiff(Friday, Friday), 0);
}

TEST(DayOfWeek, WeeksOfADay) {
  EXPECT_EQ(firstDayOfWeekOnAfter(Wednesday, mjd(0)), mjd(0));
  EXPECT_EQ(firstDayOfWeekOnAfter(Thursday, mjd(0)), mjd(1));
  EXPECT_EQ(firstDayOfWeekOnAfter(Tuesday, mjd(0)), mjd(6));
  EXPECT_EQ(weekFirstDay(Monday, mjd(0)), mjd(-2));
  EXPECT_EQ(weekLastDay(Monday, mjd(0)), mjd(4));
  std::vector<Day> all = weekAllDays(Monday, mjd(0));
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all.front(), mjd(-2));
  EXPECT_EQ(all.back(), mjd(4));
  EXPECT_EQ(weekFirstDay(Wednesday, mjd(0)), mjd(0));
  EXPECT_EQ(weekLastDay(Wednesday, mjd(0)), mjd(6));
}

TEST(DayOfWeek, CyclicEnumerationsAndPlainIndexing) {
  EXPECT_EQ(enumFromTo(Saturday, Tuesday).toVector(), (Days{Saturday, Sunday, Monday, Tuesday}));
  EXPECT_EQ(enumFromTo(Tuesday, Monday).toVector().size(), 7u);
  EXPECT_EQ(enumFromTo(Friday, Friday).toVector(), Days{Friday});
  Days eight = enumFromThenTo(Monday, Tuesday, Monday).toVector();
  EXPECT_EQ(eight.size(), 8u);
  EXPECT_EQ(eight.back(), Monday);
  EXPECT_EQ(enumFromThenTo(Monday, Monday, Monday).toVector(), (Days{Monday, Monday}));
  EXPECT_EQ(enumFromThenTo(Monday, Wednesday, Tuesday).toVector(), (Days{Monday, Wednesday, Friday, Sunday, Tuesday}));
  EXPECT_EQ(enumFromThenTo(Monday, Monday, Tuesday).take(4), (Days{Monday, Monday, Monday, Monday}));
  EXPECT_EQ(enumFrom(Saturday).take(4), (Days{Saturday, Sunday, Monday, Tuesday}));
  EXPECT_EQ(enumFromThen(Sunday, Monday).take(3), (Days{Sunday, Monday, Tuesday}));
  EXPECT_EQ(enumFromThen(Monday, Wednesday).take(5), (Days{Monday, Wednesday, Friday, Sunday, Tuesday}));
  using Ix = Kern::Ix<DayOfWeek>;
  EXPECT_TRUE(Ix::range({Saturday, Tuesday}).empty());
  EXPECT_EQ(Ix::rangeSize({Sunday, Monday}), 0);
  EXPECT_EQ(Ix::index({Monday, Sunday}, Wednesday), 2);
  EXPECT_FALSE(KernTest::errorText([] { (void)Ix::index({Tuesday, Friday}, Monday); }).empty());
}

TEST(DayOfWeek, TextAndReading) {
  EXPECT_EQ(KernTest::showAt(11, Thursday), "Thursday");
  EXPECT_EQ(KernTest::shown(Days{Monday, Sunday}), "[Monday,Sunday]");
  for (const char* t : {"Thursday", " ( Thursday ) ", "((Thursday))"})
    EXPECT_EQ(Kern::readMaybe<DayOfWeek>(std::string_view(t)), Thursday) << t;
  EXPECT_EQ(Kern::readMaybe<DayOfWeek>(std::string_view("thursday")), std::nullopt);
  EXPECT_EQ(Kern::readMaybe<std::vector<DayOfWeek>>(std::string_view("[Monday,Sunday]")), (Days{Monday, Sunday}));
}

TEST(WeekDate, IsoWeekDates) {
  using T = std::tuple<Integer, std::int64_t, std::int64_t>;
  struct Case {
    std::int64_t n, y, w, d;
  } cases[] = {{54829, 2009, 1, 1}, {55199, 2009, 53, 7}, {53371, 2004, 53, 6},
               {59214, 2020, 53, 4}, {60674, 2025, 1, 1}, {61041, 2026, 1, 4}};
  for (const Case& c : cases) EXPECT_EQ(toWeekDate(mjd(c.n)), T(Integer(c.y), c.w, c.d)) << c.n;
  EXPECT_EQ(fromWeekDate(Integer(2021), 53, 1), ymd(2021, 12, 27));
  EXPECT_EQ(fromWeekDateValid(Integer(2021), 53, 1), std::nullopt);
  EXPECT_EQ(fromWeekDate(Integer(2020), 53, 7), ymd(2021, 1, 3));
  EXPECT_EQ(fromWeekDateValid(Integer(2020), 53, 1), ymd(2020, 12, 28));
  EXPECT_EQ(fromWeekDate(Integer(2020), 0, 1), ymd(2019, 12, 30));
  EXPECT_EQ(fromWeekDate(Integer(2020), 60, 1), ymd(2020, 12, 28));
  EXPECT_EQ(dayOfWeek(fromWeekDate(Integer(2020), 10, 0)), Monday);
  EXPECT_EQ(dayOfWeek(fromWeekDate(Integer(2020), 10, 9)), Sunday);
  EXPECT_EQ(fromWeekDateValid(Integer(2020), 1, 8), std::nullopt);
  EXPECT_EQ(fromWeekDateValid(Integer(2020), 0, 1), std::nullopt);
  EXPECT_EQ(KernTest::utf8(showWeekDate(mjd(0))), "1858-W46-3");
  EXPECT_EQ(KernTest::utf8(showWeekDate(ymd(2021, 1, 3))), "2020-W53-7");
  EXPECT_EQ(KernTest::utf8(showWeekDate(ymd(5, 6, 1))).substr(0, 6), "0005-W");
  EXPECT_EQ(KernTest::utf8(showWeekDate(ymd(-12, 6, 1))).substr(0, 6), "-0012-");
  EXPECT_EQ(YearWeekDay(Integer(2020), 53, Sunday), ymd(2021, 1, 3));
}

TEST(WeekDate, WeekCalendars) {
  using T = std::tuple<Integer, std::int64_t, DayOfWeek>;
  using FirstWeekType::FirstMostWeek;
  using FirstWeekType::FirstWholeWeek;
  EXPECT_EQ(toWeekCalendar(FirstWholeWeek, Sunday, ymd(2023, 1, 1)), T(Integer(2023), 1, Sunday));
  EXPECT_EQ(toWeekCalendar(FirstWholeWeek, Sunday, ymd(2022, 1, 1)), T(Integer(2021), 52, Saturday));
  EXPECT_EQ(firstDayOfWeekCalendar(FirstWholeWeek, Monday, Integer(2018)), ymd(2018, 1, 1));
  EXPECT_EQ(firstDayOfWeekCalendar(FirstWholeWeek, Monday, Integer(2019)), ymd(2019, 1, 7));
  EXPECT_TRUE(fromWeekCalendarValid(FirstWholeWeek, Monday, Integer(2018), 53, Monday));
  // Every calendar inverts itself over a few years.
  for (FirstWeekType t : {FirstWholeWeek, FirstMostWeek})
    for (DayOfWeek s : enumFromTo(Monday, Sunday))
      for (std::int64_t n = 58000; n < 60000; n += 3) {
        auto [y, w, e] = toWeekCalendar(t, s, mjd(n));
        ASSERT_EQ(fromWeekCalendar(t, s, y, w, e), mjd(n));
        ASSERT_EQ(fromWeekCalendarValid(t, s, y, w, e), mjd(n));
        ASSERT_TRUE(w >= 1 && w <= 53);
      }
}
