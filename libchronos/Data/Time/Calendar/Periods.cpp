// Week calendars, months and quarters.
#include <ostream>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Calendar/WeekDate.hpp>

namespace Data::Time {

using Kern::Num::integerDiv;
using Kern::Num::integerToInt;

// ---- week calendars ----

Day firstDayOfWeekCalendar(FirstWeekType t, DayOfWeek s, const Integer& year) {
  Day j = fromOrdinalDate(year, 1);
  if (t == FirstWeekType::FirstWholeWeek) return firstDayOfWeekOnAfter(s, j);
  // Starting the search on 29 December puts the first s between 29 December and 4 January, so at
  // least four days of week 1 fall in the year. With Monday weeks, 2025 (1 January is a Wednesday)
  // starts on 30 December 2024.
  return firstDayOfWeekOnAfter(s, addDays(Integer::IS(-3), j));
}

// Near New Year a day can belong to the week year before or after its calendar year, so the starts
// of the neighbouring years decide. With Monday weeks and FirstMostWeek, 2024-12-30 is week 1 of
// 2025, and 2021-01-01 is 368 days after the 2020 start, 2019-12-30, hence week 53 of 2020.
std::tuple<Integer, std::int64_t, DayOfWeek> toWeekCalendar(FirstWeekType t, DayOfWeek s, const Day& d) {
  Integer y0 = toOrdinalDate(d).first;
  Day j1 = firstDayOfWeekCalendar(t, s, y0);
  Integer year;
  Day start;
  if (d < j1) {
    year = y0 - Integer::IS(1);
    start = firstDayOfWeekCalendar(t, s, year);
  } else {
    Day jn = firstDayOfWeekCalendar(t, s, y0 + Integer::IS(1));
    if (d < jn) {
      year = y0;
      start = j1;
    } else {
      year = y0 + Integer::IS(1);
      start = jn;
    }
  }
  // The chosen start is never after d and lies about a year back at most, so the difference fits a
  // machine word.
  std::int64_t week = detail::floorDiv(integerToInt(diffDays(d, start)), 7) + 1;
  return {std::move(year), week, dayOfWeek(d)};
}

Day fromWeekCalendar(FirstWeekType t, DayOfWeek s, const Integer& year, std::int64_t week, DayOfWeek e) {
  std::int64_t w = week < 1 ? 1 : week > 53 ? 53 : week;
  std::int64_t k = dayOfWeekDiff(e, s);
  Day j1 = firstDayOfWeekCalendar(t, s, year);
  if (w != 53) return addDays(Integer::IS(7 * (w - 1) + k), j1);
  // Not every year has a week 53. If the day 52 weeks on already reaches the next year's first
  // week, the same weekday of week 52 (51 * 7 = 357) is taken: Monday of week 53 of 2024 would be
  // 2024-12-30, so the result is 2024-12-23.
  Day c = addDays(Integer::IS(364 + k), j1);
  if (c < firstDayOfWeekCalendar(t, s, year + Integer::IS(1))) return c;
  return addDays(Integer::IS(357 + k), j1);
}

std::optional<Day> fromWeekCalendarValid(FirstWeekType t, DayOfWeek s, const Integer& year, std::int64_t week,
                                         DayOfWeek e) {
  Day d = fromWeekCalendar(t, s, year, week, e);
  // fromWeekCalendar clips the week, so converting back exposes bad input: week 60, or week 53 of
  // a 52-week year, returns as another week number.
  auto [y, w, f] = toWeekCalendar(t, s, d);
  if (y == year && w == week && f == e) return d;
  return std::nullopt;
}

std::tuple<Integer, std::int64_t, std::int64_t> toWeekDate(const Day& d) {
  // ISO 8601 weeks: they start on Monday and belong to the year that holds most of their days.
  auto [y, w, e] = toWeekCalendar(FirstWeekType::FirstMostWeek, DayOfWeek::Monday, d);
  return {std::move(y), w, fromEnum(e)};
}
Day fromWeekDate(const Integer& year, std::int64_t week, std::int64_t day) {
  DayOfWeek e = day < 1 ? DayOfWeek::Monday : day > 7 ? DayOfWeek::Sunday : dayOfWeekFromInt(day);
  return fromWeekCalendar(FirstWeekType::FirstMostWeek, DayOfWeek::Monday, year, week, e);
}
std::optional<Day> fromWeekDateValid(const Integer& year, std::int64_t week, std::int64_t day) {
  // The day must be checked as a number, because the round trip compares only DayOfWeek values.
  if (day < 1 || day > 7) return std::nullopt;
  return fromWeekCalendarValid(FirstWeekType::FirstMostWeek, DayOfWeek::Monday, year, week, dayOfWeekFromInt(day));
}
Kern::String showWeekDate(const Day& d) {
  auto [y, w, n] = toWeekDate(d);
  Kern::String out;
  appendPaddedNum(Pad(4, U'0'), y, out);
  out.append(U"-W");
  appendPaddedNum(Pad(2, U'0'), w, out);
  out.push_back(U'-');
  appendPaddedNum(NoPad, n, out);
  return out;
}

// ---- months ----

Month YearMonth(const Integer& year, std::int64_t monthOfYear) {
  // Clipping keeps k in 0 .. 11, so the count cannot spill into another year: (2024, 13) gives
  // 24288 + 11 = 24299.
  std::int64_t k = monthOfYear < 1 ? 0 : monthOfYear > 12 ? 11 : monthOfYear - 1;
  return Month(year * Integer::IS(12) + Integer::IS(k));
}
std::pair<Integer, std::int64_t> monthYearMonth(const Month& m) {
  // Floored division keeps the remainder in 0 .. 11 before year 0 too: number -1 gives year -1 and
  // remainder 11, which is December.
  Integer y = integerDiv(m.number(), Integer::IS(12));
  std::int64_t r = integerToInt(m.number() - Integer::IS(12) * y);
  return {std::move(y), r + 1};
}
std::optional<Month> fromYearMonthValid(const Integer& year, std::int64_t monthOfYear) {
  // Checked first, since YearMonth would clip a bad month instead of refusing it.
  if (monthOfYear < 1 || monthOfYear > 12) return std::nullopt;
  return YearMonth(year, monthOfYear);
}
namespace {
Day monthEdge(const Month& m, std::int64_t day) {
  auto [y, my] = monthYearMonth(m);
  return fromOrdinalDate(y, monthAndDayToDayOfYear(isLeapYear(y), my, day));
}
}  // namespace
Day DayPeriod<Month>::periodFirstDay(const Month& m) { return monthEdge(m, 1); }
// Day 31 relies on monthAndDayToDayOfYear clipping to the month's length: February 2023 gives the
// 28th.
Day DayPeriod<Month>::periodLastDay(const Month& m) { return monthEdge(m, 31); }
Month DayPeriod<Month>::dayPeriod(const Day& d) {
  auto [y, m, md] = toGregorian(d);
  return YearMonth(y, m);
}
// Days outside the month run into its neighbours: day 0 of March 2024 is 29 February, day 32 is 1
// April.
Day MonthDay(const Month& m, std::int64_t day) { return periodToDay(m, day); }
std::pair<Month, std::int64_t> dayMonthDay(const Day& d) { return periodFromDay<Month>(d); }
std::optional<Day> fromMonthDayValid(const Month& m, std::int64_t day) { return periodToDayValid(m, day); }
std::ostream& operator<<(std::ostream& os, const Month& x) { return Kern::showTo(os, x); }

// ---- quarters ----

std::pair<Integer, QuarterOfYear> quarterYearQuarter(const Quarter& q) {
  // Floored as in monthYearMonth: number -1 is year -1 with remainder 3, so Q4.
  Integer y = integerDiv(q.number(), Integer::IS(4));
  std::int64_t k = integerToInt(q.number() - Integer::IS(4) * y);
  return {std::move(y), quarterOfYearFromInt(succInt(k))};
}
Quarter monthQuarter(const Month& m) {
  auto [y, my] = monthYearMonth(m);
  return YearQuarter(y, monthOfYearQuarter(my));
}
Quarter dayQuarter(const Day& d) { return monthQuarter(DayPeriod<Month>::dayPeriod(d)); }
Day DayPeriod<Quarter>::periodFirstDay(const Quarter& q) {
  auto [y, qy] = quarterYearQuarter(q);
  // Quarters 1 .. 4 start in months 1, 4, 7 and 10, and end in months 3, 6, 9 and 12.
  return DayPeriod<Month>::periodFirstDay(YearMonth(y, fromEnum(qy) * 3 - 2));
}
Day DayPeriod<Quarter>::periodLastDay(const Quarter& q) {
  auto [y, qy] = quarterYearQuarter(q);
  return DayPeriod<Month>::periodLastDay(YearMonth(y, fromEnum(qy) * 3));
}
Day QuarterDay(const Quarter& q, std::int64_t day) { return periodToDay(q, day); }
std::pair<Quarter, std::int64_t> dayQuarterDay(const Day& d) { return periodFromDay<Quarter>(d); }

Enumeration<QuarterOfYear> enumFrom(QuarterOfYear a) {
  // The step never gives nullopt, so the sequence has no end and runs Q4, Q1, Q2 and on.
  return Enumeration<QuarterOfYear>(a, [](QuarterOfYear x, std::int64_t) { return std::optional(succ(x)); });
}
Enumeration<QuarterOfYear> enumFromThen(QuarterOfYear a, QuarterOfYear b) {
  // The step may be negative or zero: Q3 then Q2 goes on to Q1 and Q4, and equal arguments repeat
  // one quarter forever.
  std::int64_t step = fromEnum(b) - fromEnum(a);
  return Enumeration<QuarterOfYear>(
      a, [step](QuarterOfYear x, std::int64_t) { return std::optional(quarterOfYearFromInt(fromEnum(x) + step)); });
}
namespace {
// The numbers from a by step up to (or, for a negative step, down to) c, not wrapping.
Enumeration<QuarterOfYear> quarterRun(QuarterOfYear a, std::int64_t step, QuarterOfYear c) {
  const std::int64_t last = fromEnum(c);
  // A zero step counts as upward, so it repeats a without end when a is not above c, and gives
  // nothing otherwise.
  auto past = [step, last](std::int64_t n) { return step >= 0 ? n > last : n < last; };
  if (past(fromEnum(a))) return Enumeration<QuarterOfYear>();
  return Enumeration<QuarterOfYear>(a, [step, past](QuarterOfYear x, std::int64_t) -> std::optional<QuarterOfYear> {
    std::int64_t n = fromEnum(x) + step;
    // The plain number is tested before quarterOfYearFromInt, which would wrap it: after Q4 a step
    // of 1 gives 5, past any limit, not Q1.
    if (past(n)) return std::nullopt;
    return quarterOfYearFromInt(n);
  });
}
}  // namespace
Enumeration<QuarterOfYear> enumFromTo(QuarterOfYear a, QuarterOfYear b) { return quarterRun(a, 1, b); }
// Q1, Q3, Q4 gives Q1 and Q3, since 5 is past 4; Q4, Q2, Q1 gives Q4 and Q2, since 0 is past 1.
Enumeration<QuarterOfYear> enumFromThenTo(QuarterOfYear a, QuarterOfYear b, QuarterOfYear c) {
  return quarterRun(a, fromEnum(b) - fromEnum(a), c);
}
std::ostream& operator<<(std::ostream& os, QuarterOfYear x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const Quarter& x) { return Kern::showTo(os, x); }

}  // namespace Data::Time

namespace Kern {

void Show<::Data::Time::Month>::showsPrec(int, const ::Data::Time::Month& x, String& out) {
  // The precedence is ignored, so a negative year gets no parentheses.
  auto [y, m] = ::Data::Time::monthYearMonth(x);
  ::Data::Time::appendPaddedNum(::Data::Time::Pad(4, U'0'), y, out);
  out.push_back(U'-');
  ::Data::Time::appendPaddedNum(::Data::Time::Pad(2, U'0'), m, out);
}
void Show<::Data::Time::Quarter>::showsPrec(int, const ::Data::Time::Quarter& x, String& out) {
  auto [y, q] = ::Data::Time::quarterYearQuarter(x);
  ::Data::Time::appendPaddedNum(::Data::Time::Pad(4, U'0'), y, out);
  out.push_back(U'-');
  Show<::Data::Time::QuarterOfYear>::showsPrec(0, q, out);
}

}  // namespace Kern
