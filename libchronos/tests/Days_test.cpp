/*
 * Checks days as numbers, as enumerations, as array indices and as periods, then the padding,
 * clipping and division helpers behind the calendars, and last the month-and-day differences. Day
 * numbers have no size limit, so several cases go past 64 bits to show where a value is narrowed
 * and where it is not. Results are mostly turned into plain integers or UTF-8 text before
 * comparison, which keeps failures readable.
 */
#include <ranges>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Private.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using ChronosTest::mjd;
using Kern::Num::Integer;

// Fails the build if an Enumeration cannot be walked more than once, as a forward range requires.
static_assert(std::ranges::forward_range<Enumeration<Day>>);

namespace {
// Narrows each day to 64 bits, so it suits the small day numbers used in these tests.
std::vector<std::int64_t> numbers(const std::vector<Day>& ds) {
  std::vector<std::int64_t> out;
  for (const Day& d : ds) out.push_back(Kern::Num::integerToInt(d.toModifiedJulianDay()));
  return out;
}
}  // namespace

TEST(Days, ArithmeticAndEnumeration) {
  EXPECT_EQ(addDays(Integer(0), mjd(7)), mjd(7));
  EXPECT_EQ(addDays(Integer(-1), mjd(0)), mjd(-1));
  EXPECT_EQ(diffDays(mjd(3), mjd(10)), Integer(-7));
  EXPECT_EQ(diffDays(mjd(10), mjd(3)), Integer(7));
  Day far(Kern::Num::integerShiftL(Integer(1), 64) + Integer(5));
  // fromEnum keeps the low 64 bits, so 2^64 + 5 gives 5, while succ works on the full number and
  // stays far out.
  EXPECT_EQ(fromEnum(far), 5);
  EXPECT_EQ(succ(far), Day(far.toModifiedJulianDay() + Integer(1)));

  using V = std::vector<std::int64_t>;
  // The second day sets the step, here -2. The limit need not be hit: after 6 comes 4, which is
  // past 5, so the list ends.
  EXPECT_EQ(numbers(enumFromThenTo(mjd(10), mjd(8), mjd(5)).toVector()), (V{10, 8, 6}));
  // With an upward step and a limit below the start there is nothing to list, not even the first
  // day.
  EXPECT_EQ(numbers(enumFromThenTo(mjd(10), mjd(12), mjd(9)).toVector()), V{});
  // A step of zero never reaches the limit, so the enumeration is endless and has to be cut with
  // take; toVector would not return.
  EXPECT_EQ(numbers(enumFromThenTo(mjd(10), mjd(10), mjd(12)).take(5)), (V{10, 10, 10, 10, 10}));
  EXPECT_EQ(numbers(enumFromTo(mjd(3), mjd(5)).toVector()), (V{3, 4, 5}));
  EXPECT_TRUE(enumFromTo(mjd(5), mjd(4)).empty());
  EXPECT_EQ(numbers(enumFrom(mjd(-1)).take(3)), (V{-1, 0, 1}));
  EXPECT_EQ(numbers(enumFromThen(mjd(0), mjd(-3)).take(3)), (V{0, -3, -6}));
}

TEST(Days, IndexOnDayNumbers) {
  using Ix = Kern::Ix<Day>;
  EXPECT_EQ(Ix::rangeSize({mjd(5), mjd(4)}), 0);
  EXPECT_EQ(Ix::rangeSize({mjd(5), mjd(9)}), 5);
  EXPECT_EQ(Ix::index({mjd(5), mjd(9)}, mjd(9)), 4);
  EXPECT_EQ(KernTest::errorText([] { (void)Ix::index({mjd(5), mjd(9)}, mjd(10)); }),
            "Ix{Integer}.index: Index (10) out of range ((5,9))");
  // unsafeRangeSize finds the size from the index of the upper bound, so an empty range raises,
  // where rangeSize gives 0.
  EXPECT_EQ(KernTest::errorText([] { (void)Ix::unsafeRangeSize({mjd(5), mjd(4)}); }),
            "Ix{Integer}.index: Index (4) out of range ((5,4))");
  EXPECT_EQ(numbers(Ix::range({mjd(-1), mjd(1)})), (std::vector<std::int64_t>{-1, 0, 1}));
}

TEST(Days, PeriodHelpers) {
  Day d = mjd(100);
  EXPECT_EQ(periodLength(d), 1);
  EXPECT_EQ(periodFromDay<Day>(d), std::pair(d, std::int64_t(1)));
  EXPECT_EQ(periodToDay(d, 1), d);
  // Days in a period count from 1. periodToDay does not check the bounds, so 0 is the day before
  // the period; periodToDayValid refuses anything outside it.
  EXPECT_EQ(periodToDay(d, 0), mjd(99));
  EXPECT_EQ(periodToDayValid(d, 1), d);
  EXPECT_EQ(periodToDayValid(d, 2), std::nullopt);
  // The offset from the first day is the number less one, which INT64_MIN cannot give within 64
  // bits; it must raise and not wrap.
  EXPECT_FALSE(KernTest::errorText([&] { (void)periodToDay(d, INT64_MIN); }).empty());
  // A Gregorian year as a period.
  EXPECT_EQ(periodFirstDay(Integer(2024)), ChronosTest::ymd(2024, 1, 1));
  EXPECT_EQ(periodLastDay(Integer(2024)), ChronosTest::ymd(2024, 12, 31));
  EXPECT_EQ(periodLength(Integer(2024)), 366);
  EXPECT_EQ(periodLength(Integer(2023)), 365);
  EXPECT_EQ(periodAllDays(Integer(2023)).size(), 365u);
}

TEST(CalendarHelpers, Padding) {
  // Padding counts digits and not the sign, which goes in front: width 4 makes -5 into -0005. Text
  // longer than the width is left whole, as in 123 with show2. For fixed-point values the width
  // covers the integer part, so 5.5 reads 05.5.
  struct Case {
    Kern::String got;
    const char* want;
  } cases[] = {
      {show2(7), "07"},
      {show2(123), "123"},
      {show2(-7), "-07"},
      {show4(12), "0012"},
      {show3(0), "000"},
      {showPaddedNum(NoPad, -42), "-42"},
      {showPaddedNum(Pad(0, U'x'), 5), "5"},
      {showPaddedNum(Pad(4, U'0'), -5), "-0005"},
      {showPaddedNum(Pad(2, U' '), -5), "- 5"},
      {showPaddedNum(Pad(25, U' '), INT64_MIN), "-9223372036854775808"},
      {showPaddedNum(Pad(25, U' '), Integer(INT64_MIN)), "-      9223372036854775808"},
      {showPaddedNum(Pad(4, U'0'), Kern::Num::integerShiftL(Integer(1), 70)), "1180591620717411303424"},
      {showPadded(Pad(3, U'*'), U"ab"), "*ab"},
      {showPadded(Pad(1, U'*'), U"abc"), "abc"},
      {show2Fixed(Pico::MkFixed(Integer(5500000000000))), "05.5"},
      {show2Fixed(Pico(10)), "10"},
      {show2Fixed(Pico()), "00"},
      {show2Fixed(Pico::MkFixed(Integer(59999000000000))), "59.999"},
      {show2Fixed(Pico(-1)), "0-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(KernTest::utf8(c.got), c.want);
}

TEST(CalendarHelpers, ClipAndExactDivision) {
  EXPECT_EQ(clip(1, 12, 0), 1);
  EXPECT_EQ(clip(1, 12, 13), 12);
  EXPECT_EQ(clip(1, 12, 5), 5);
  EXPECT_EQ(clipValid(1, 12, 13), std::nullopt);
  EXPECT_EQ(clipValid(1, 12, 12), 12);
  // These two floor, so the remainder is never negative: -1 is -1 * 100 + 99.
  EXPECT_EQ(mod100(-1), 99);
  EXPECT_EQ(div100(-1), -1);
  EXPECT_EQ(mod100(Integer(-1)), Integer(99));
  struct Case {
    // The divisor d comes first. The quotient is truncated toward zero and the remainder takes the
    // sign of n, so that d * q + r = n: for 3 and -7, 3 * -2 + -1.
    std::int64_t d, n, q, r;
  } cases[] = {{3, 7, 2, 1}, {3, -7, -2, -1}, {-3, 7, -2, 1}, {-3, -7, 2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(quotBy(c.d, c.n), Integer(c.q));
    EXPECT_EQ(remBy(c.d, c.n), c.r);
    EXPECT_EQ(quotRemBy(Integer(c.d), Integer(c.n)), std::pair(Integer(c.q), Integer(c.r)));
  }
  // The quotient is a whole number even for fixed-point operands: 7.5 holds 2 three times and
  // leaves 1.5.
  auto [q, r] = quotRemBy(Pico(2), Pico::MkFixed(Integer(7500000000000)));
  EXPECT_EQ(q, Integer(3));
  EXPECT_EQ(r, Pico::MkFixed(Integer(1500000000000)));
  EXPECT_EQ(KernTest::errorText([] { (void)quotBy(std::int64_t(0), std::int64_t(5)); }), "Ratio has zero denominator");
}

TEST(CalendarDiffDays, TextAndCombination) {
  // Months and days are both written even when zero, and each has its own sign.
  struct Case {
    CalendarDiffDays x;
    const char* text;
  } cases[] = {{calendarYear(), "P12M0D"},
               {calendarWeek(), "P0M7D"},
               {CalendarDiffDays{}, "P0M0D"},
               {CalendarDiffDays{Integer(1), Integer(-3)}, "P1M-3D"},
               {CalendarDiffDays{Integer(-1), Integer(-2)}, "P-1M-2D"}};
  for (const Case& c : cases) {
    EXPECT_EQ(KernTest::shown(c.x), c.text);
    // Unlike a record's text, this form takes no parentheses at precedence 11.
    EXPECT_EQ(KernTest::showAt(11, c.x), c.text);
  }
  EXPECT_EQ(KernTest::shown(std::vector<CalendarDiffDays>{calendarDay(), calendarMonth()}), "[P0M1D,P1M0D]");
  // Months and days are added separately; days never turn into months, since months differ in
  // length.
  EXPECT_EQ((CalendarDiffDays{Integer(1), Integer(2)} + CalendarDiffDays{Integer(3), Integer(4)}),
            (CalendarDiffDays{Integer(4), Integer(6)}));
  EXPECT_EQ(Kern::mappend(calendarMonth(), Kern::mappend(calendarDay(), calendarDay())),
            (CalendarDiffDays{Integer(1), Integer(2)}));
  EXPECT_EQ(Kern::mempty<CalendarDiffDays>(), CalendarDiffDays{});
  EXPECT_EQ(stimes(Integer(3), calendarWeek()), scaleCalendarDiffDays(Integer(3), calendarWeek()));
  EXPECT_EQ(stimes(Integer(3), calendarWeek()), (CalendarDiffDays{Integer(0), Integer(21)}));
  // stimes needs a positive count and raises on 0, while scaleCalendarDiffDays also takes negative
  // factors, as below.
  EXPECT_FALSE(KernTest::errorText([] { (void)stimes(Integer(0), calendarWeek()); }).empty());
  EXPECT_EQ(scaleCalendarDiffDays(Integer(-2), CalendarDiffDays{Integer(1), Integer(3)}),
            (CalendarDiffDays{Integer(-2), Integer(-6)}));
  EXPECT_EQ(calendarYear(), (CalendarDiffDays{Integer(12), Integer(0)}));
  // Equality compares the two fields, so one month is not 30 days.
  EXPECT_NE(calendarMonth(), (CalendarDiffDays{Integer(0), Integer(30)}));
}
