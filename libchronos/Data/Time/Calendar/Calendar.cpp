// Days, ordinal dates, the Gregorian and Julian calendars, Easter and the
// days of the week. The calendar algorithms are written once over the number
// type: machine words for realistic dates, Integer beyond them.
#include <algorithm>
#include <ostream>
#include <string>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Easter.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Julian.hpp>
#include <Data/Time/Calendar/MonthDay.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Kern/Exception.hpp>

namespace Data::Time {

using Kern::Num::integerDiv;
using Kern::Num::integerMod;
using Kern::Num::integerToInt;

namespace {

// The floored arithmetic the algorithms need, for both number types.
std::int64_t fdiv(std::int64_t a, std::int64_t b) { return detail::floorDiv(a, b); }
// The remainder takes the sign of the divisor, so fmod(-1, 7) is 6. Days before an epoch therefore
// still fall inside a cycle, where the built-in % would give -1.
std::int64_t fmod(std::int64_t a, std::int64_t b) { return detail::floorMod(a, b); }
Integer fdiv(const Integer& a, const Integer& b) { return integerDiv(a, b); }
Integer fmod(const Integer& a, const Integer& b) { return integerMod(a, b); }
std::int64_t minN(std::int64_t a, std::int64_t b) { return std::min(a, b); }
Integer minN(const Integer& a, const Integer& b) { return Kern::Num::min(a, b); }
std::int64_t toInt(std::int64_t a) { return a; }
std::int64_t toInt(const Integer& a) { return integerToInt(a); }
Integer toInteger(std::int64_t a) { return Integer::IS(a); }
Integer toInteger(Integer a) { return a; }

// Splits a day number into year and day of year by peeling off 400-year, 100-year, 4-year and
// single-year blocks in turn. Day 0 gives a = 678575, blocks 4, 2, 14 and 1, and so day 321 of
// 1858.
template <class N>
std::pair<Integer, std::int64_t> ordinalOf(const N& n) {
  // Shifts the origin so that a is 0 on 1 January of year 1. The block counts below are then
  // counts of completed years.
  N a = n + N(678575);
  N quadcent = fdiv(a, N(146097));
  N b = fmod(a, N(146097));
  // The last day of a 400-year cycle has b = 146096, which is exactly 4 * 36524. Without the cap
  // of 3 it would land in a fifth century that does not exist.
  N cent = minN(fdiv(b, N(36524)), N(3));
  N c = b - cent * N(36524);
  N quad = fdiv(c, N(1461));
  N d = fmod(c, N(1461));
  // The same cap for the leap day: the last day of a four-year block has d = 1460, and 1460 / 365
  // is 4. Held at 3, it becomes day 366 of the fourth year.
  N y = minN(fdiv(d, N(365)), N(3));
  std::int64_t yd = toInt(d - y * N(365) + N(1));
  // The counts are of whole years already passed, hence the final + 1.
  return {toInteger(quadcent * N(400) + cent * N(100) + quad * N(4) + y + N(1)), yd};
}

// The day number of day `day` (already valid) of `year`.
template <class N>
Integer fromOrdinalOf(const N& year, std::int64_t day) {
  // Works from the completed years before `year`: 365 days each, plus the leap days among them.
  // Year 1858, day 321 gives 321 + 677805 + 464 - 18 + 4 - 678576 = 0, the inverse of the split
  // above.
  N y = year - N(1);
  return toInteger(N(day) + N(365) * y + fdiv(y, N(4)) - fdiv(y, N(100)) + fdiv(y, N(400)) - N(678576));
}

// Forces the day into 1..365 or 1..366 instead of failing, so 0 becomes 1 and 400 becomes 365 in a
// common year.
std::int64_t clipDayOfYear(bool leap, std::int64_t day) {
  if (day < 1) return 1;
  std::int64_t last = leap ? 366 : 365;
  return day > last ? last : day;
}

// The same peeling for a calendar where every fourth year is leap, so a single cycle of 1461 days
// is enough. Day 0 gives 464 cycles and d = 673, which is day 309 of 1858.
template <class N>
std::pair<Integer, std::int64_t> julianOrdinalOf(const N& n) {
  N a = n + N(678577);
  N quad = fdiv(a, N(1461));
  N d = fmod(a, N(1461));
  N y = minN(fdiv(d, N(365)), N(3));
  return {toInteger(quad * N(4) + y + N(1)), toInt(d - y * N(365) + N(1))};
}
// The inverse of the split above, with no century terms. As there, the day must already be valid
// for the year.
template <class N>
Integer fromJulianOrdinalOf(const N& year, std::int64_t day) {
  N y = year - N(1);
  return toInteger(N(day) + N(365) * y + fdiv(y, N(4)) - N(678578));
}

// The sign of a negative year comes before the padding and is not counted in the width, so year -5
// is written -0005.
void appendYmd(const Integer& y, std::int64_t a, std::int64_t b, Kern::String& out) {
  appendPaddedNum(Pad(4, U'0'), y, out);
  out.push_back(U'-');
  appendPaddedNum(Pad(2, U'0'), a, out);
  out.push_back(U'-');
  appendPaddedNum(Pad(2, U'0'), b, out);
}
void appendYearDay(const Integer& y, std::int64_t d, Kern::String& out) {
  appendPaddedNum(Pad(4, U'0'), y, out);
  out.push_back(U'-');
  appendPaddedNum(Pad(3, U'0'), d, out);
}

// ---- month arithmetic, shared by the two calendars ----

struct GregorianCalendar {
  static std::tuple<Integer, std::int64_t, std::int64_t> to(const Day& d) { return toGregorian(d); }
  static Day from(const Integer& y, std::int64_t m, std::int64_t d) { return fromGregorian(y, m, d); }
};
struct JulianCalendar {
  static std::tuple<Integer, std::int64_t, std::int64_t> to(const Day& d) { return toJulian(d); }
  static Day from(const Integer& y, std::int64_t m, std::int64_t d) { return fromJulian(y, m, d); }
};

// A year and month after a shift by some months, with the day of the month carried over unchanged.
// That day may not exist in the new month, and the two callers differ in how they deal with it.
struct MonthStep {
  Integer year;
  std::int64_t month, day;
};
// Counts months from zero so that floored division carries into the year in both directions.
// January with n = -1 gives t = -1, hence one year back and remainder 11, which is December.
template <class Cal>
MonthStep monthStep(const Integer& n, const Day& day) {
  auto [y, m, d] = Cal::to(day);
  Integer t = Integer::IS(m) + n - Integer::IS(1);
  return {y + integerDiv(t, Integer::IS(12)), integerToInt(integerMod(t, Integer::IS(12))) + 1, d};
}
// Passes the old day of the month on as it is and leaves fitting it to the new month to Cal::from.
template <class Cal>
Day addMonthsClip(const Integer& n, const Day& day) {
  MonthStep s = monthStep<Cal>(n, day);
  return Cal::from(s.year, s.month, s.day);
}
// Starts from the first of the new month and adds the remaining days, so an excess spills into the
// month after. 31 January 2021 plus one month is 1 February plus 30 days, or 3 March.
template <class Cal>
Day addMonthsRollOver(const Integer& n, const Day& day) {
  MonthStep s = monthStep<Cal>(n, day);
  return addDays(Integer::IS(s.day - 1), Cal::from(s.year, s.month, 1));
}
// Finds the whole months from day1 to day2, moves day1 by them and counts the days left over. From
// 15 January to 10 March 2021 the months differ by 2, but 10 < 15 makes it 1; 15 February to 10
// March leaves 23 days.
template <class Cal, bool Clip>
CalendarDiffDays diffDuration(const Day& day2, const Day& day1) {
  auto [y1, m1, d1] = Cal::to(day1);
  auto [y2, m2, d2] = Cal::to(day2);
  Integer ymdiff = (y2 * Integer::IS(12) + Integer::IS(m2)) - (y1 * Integer::IS(12) + Integer::IS(m1));
  // An incomplete month is taken off towards zero, so the test on the day of the month is mirrored
  // when day2 comes first. From 10 March back to 15 January, -2 becomes -1.
  Integer months = day2 >= day1 ? (d2 >= d1 ? ymdiff : ymdiff - Integer::IS(1))
                                : (d2 <= d1 ? ymdiff : ymdiff + Integer::IS(1));
  Day moved = Clip ? addMonthsClip<Cal>(months, day1) : addMonthsRollOver<Cal>(months, day1);
  return {months, diffDays(day2, moved)};
}

}  // namespace

// ---- Days ----

namespace detail {
void succIntError() { Kern::errorWithoutStackTrace("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound"); }
void predIntError() { Kern::errorWithoutStackTrace("Prelude.Enum.pred{Int}: tried to take `pred' of minBound"); }
// Index 5 in the range 1 to 3 reads "Index (5) out of range ((1,3))".
void integerIndexError(const Integer& l, const Integer& h, const Integer& i) {
  using Kern::Num::integerToString;
  Kern::errorWithoutStackTrace("Ix{Integer}.index: Index (" + integerToString(i) + ") out of range ((" +
                               integerToString(l) + "," + integerToString(h) + "))");
}
void stimesError() { Kern::errorWithoutStackTrace("stimes: positive multiplier expected"); }
}  // namespace detail

std::ostream& operator<<(std::ostream& os, const Day& x) { return Kern::showTo(os, x); }

// ---- padding ----

void appendPadded(const PadOption& p, Kern::StringView s, Kern::String& out) {
  // The width is a minimum: text that is already longer is written whole, never cut.
  if (p.isPad())
    for (std::int64_t i = std::int64_t(s.size()); i < p.width; ++i) out.push_back(p.padChar);
  out.append(s);
}
Kern::String showPadded(const PadOption& p, Kern::StringView s) {
  Kern::String out;
  appendPadded(p, s, out);
  return out;
}

namespace {
void appendAscii(const std::string& s, Kern::String& out) {
  for (char c : s) out.push_back(Kern::Char(c));
}
// The digits of a non-negative word, padded.
void appendPaddedWord(const PadOption& p, std::uint64_t v, Kern::String& out) {
  // Twenty characters hold the largest 64-bit unsigned value, which has 20 digits.
  char buf[20];
  int n = 0;
  // The digits come out lowest first and are written back in reverse below. The loop body runs at
  // least once, so zero still yields one digit.
  do {
    buf[n++] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (p.isPad())
    for (std::int64_t i = n; i < p.width; ++i) out.push_back(p.padChar);
  while (n > 0) out.push_back(Kern::Char(buf[--n]));
}
}  // namespace

void appendPaddedNum(const PadOption& p, std::int64_t v, Kern::String& out) {
  if (v == INT64_MIN && p.isPad()) {
    appendAscii(std::to_string(v), out);
    return;
  }
  if (v < 0) {
    out.push_back(U'-');
    // Negating in unsigned arithmetic avoids signed overflow, since the magnitude of INT64_MIN
    // does not fit in a signed word.
    appendPaddedWord(p, 0 - std::uint64_t(v), out);
    return;
  }
  appendPaddedWord(p, std::uint64_t(v), out);
}
void appendPaddedNum(const PadOption& p, const Integer& v, Kern::String& out) {
  // Values held in a machine word skip the conversion to a string. Both paths write the sign first
  // and pad only the digits.
  if (v.isIS()) {
    std::int64_t x = v.smallValue();
    if (x < 0) out.push_back(U'-');
    appendPaddedWord(p, Kern::Num::detail::absWord(x), out);
    return;
  }
  if (Kern::Num::integerIsNegative(v)) out.push_back(U'-');
  std::string digits = Kern::Num::integerToString(Kern::Num::integerAbs(v));
  if (p.isPad())
    for (std::int64_t i = std::int64_t(digits.size()); i < p.width; ++i) out.push_back(p.padChar);
  appendAscii(digits, out);
}
Kern::String showPaddedNum(const PadOption& p, std::int64_t v) {
  Kern::String out;
  appendPaddedNum(p, v, out);
  return out;
}
Kern::String showPaddedNum(const PadOption& p, const Integer& v) {
  Kern::String out;
  appendPaddedNum(p, v, out);
  return out;
}

// Adds at most one leading zero, so 5 begins with 05 while 12 is left alone.
void appendShow2Fixed(const Pico& x, Kern::String& out) {
  if (x < Pico(10)) out.push_back(U'0');
  Kern::Num::detail::appendFixed(true, x.raw(), Kern::Num::E12, out);
}
Kern::String show2Fixed(const Pico& x) {
  Kern::String out;
  appendShow2Fixed(x, out);
  return out;
}

// ---- ordinal dates ----

bool detail::isLeapYearBig(const Integer& y) {
  // Most years leave at this test. Of the multiples of 4, 2000 passes on the 400 rule, while 1900
  // fails on the 100 rule.
  if (!Kern::Num::integerIsZero(integerMod(y, Integer::IS(4)))) return false;
  if (Kern::Num::integerIsZero(integerMod(y, Integer::IS(400)))) return true;
  return !Kern::Num::integerIsZero(integerMod(y, Integer::IS(100)));
}

std::pair<Integer, std::int64_t> toOrdinalDate(const Day& d) {
  const Integer& n = d.toModifiedJulianDay();
  // The machine-word version is used only when smallDay accepts the number; otherwise the same
  // algorithm runs on Integer and gives the same result more slowly.
  if (detail::smallDay(n)) return ordinalOf(n.smallValue());
  return ordinalOf(n);
}

Day fromOrdinalDate(const Integer& year, std::int64_t day) {
  // An out-of-range day is clipped, not rejected. The leap test is skipped when the day is below
  // 1, because the answer is 1 in either kind of year.
  std::int64_t yd = day < 1 ? 1 : clipDayOfYear(isLeapYear(year), day);
  if (detail::smallYear(year)) return Day(fromOrdinalOf(year.smallValue(), yd));
  return Day(fromOrdinalOf(year, yd));
}
std::optional<Day> fromOrdinalDateValid(const Integer& year, std::int64_t day) {
  // The range is checked first, so the clipping in fromOrdinalDate never alters an accepted day.
  if (day < 1 || day > (isLeapYear(year) ? 366 : 365)) return std::nullopt;
  return fromOrdinalDate(year, day);
}
Kern::String showOrdinalDate(const Day& d) {
  auto [y, yd] = toOrdinalDate(d);
  Kern::String out;
  appendYearDay(y, yd, out);
  return out;
}

namespace {
// (d div 7 - k div 7, d mod 7) with d = n + shift and k = d - day of year.
std::pair<std::int64_t, std::int64_t> simpleWeek(const Day& day, std::int64_t shift) {
  // Because k stands for the last day of the previous year, the difference of the two quotients
  // counts the week starts so far this year. Days before the first week start are therefore in
  // week 0.
  std::int64_t yd = toOrdinalDate(day).second;
  // The shift aligns multiples of 7 with the first day of the week. Day 0 is a Wednesday, so a
  // shift of 2 makes Mondays divisible by 7 and a shift of 3 does so for Sundays.
  Integer d = day.toModifiedJulianDay() + Integer::IS(shift);
  Integer k = d - Integer::IS(yd);
  return {integerToInt(integerDiv(d, Integer::IS(7)) - integerDiv(k, Integer::IS(7))),
          integerToInt(integerMod(d, Integer::IS(7)))};
}
// The zero-based day in the year of day d of week w, counted from the first
// day `firstShift` picks (a Monday or a Sunday).
Integer startWeekOffset(const Day& first, std::int64_t firstShift, std::int64_t w, std::int64_t dayOffset) {
  // The number of days from 1 January to the first Monday or Sunday, from 0 to 6. firstShift is
  // itself the number of such a day: day 5 is a Monday and day 4 a Sunday.
  Integer lead = integerMod(Integer::IS(firstShift) - first.toModifiedJulianDay(), Integer::IS(7));
  // The subtraction is unsigned so that the smallest possible w wraps instead of overflowing. The
  // rest is done in Integer, where the product cannot overflow.
  return lead + Integer::IS(7) * Integer(std::int64_t(std::uint64_t(w) - 1)) + Integer(dayOffset);
}
// Accepts only offsets that stay inside the year. Week numbers thus need no check of their own,
// and the part of week 0 or of the last week that belongs to a neighbouring year is refused.
std::optional<Day> startWeekValid(const Integer& year, const Day& first, const Integer& offset) {
  if (Kern::Num::integerIsNegative(offset) || offset > Integer::IS(isLeapYear(year) ? 365 : 364)) return std::nullopt;
  return addDays(offset, first);
}
}  // namespace

// Day 0 has d = 2 and k = -319, so the week is 0 + 46 = 46 and the weekday 2 + 1 = 3. Monday
// counts as 1 here, whereas Sunday counts as 0 in sundayStartWeek.
std::pair<std::int64_t, std::int64_t> mondayStartWeek(const Day& d) {
  auto [w, r] = simpleWeek(d, 2);
  return {w, r + 1};
}
std::pair<std::int64_t, std::int64_t> sundayStartWeek(const Day& d) { return simpleWeek(d, 3); }

// Nothing is clipped, so a week or day outside the year leads to a date in another year. Week 46,
// day 3 of 1858 has a lead of 3 and an offset of 3 + 315 + 2 = 320, which is day 321.
Day fromMondayStartWeek(const Integer& year, std::int64_t week, std::int64_t day) {
  Day first = fromOrdinalDate(year, 1);
  return addDays(startWeekOffset(first, 5, week, std::int64_t(std::uint64_t(day) - 1)), first);
}
std::optional<Day> fromMondayStartWeekValid(const Integer& year, std::int64_t week, std::int64_t day) {
  if (day < 1 || day > 7) return std::nullopt;
  Day first = fromOrdinalDate(year, 1);
  return startWeekValid(year, first, startWeekOffset(first, 5, week, day - 1));
}
Day fromSundayStartWeek(const Integer& year, std::int64_t week, std::int64_t day) {
  Day first = fromOrdinalDate(year, 1);
  return addDays(startWeekOffset(first, 4, week, day), first);
}
std::optional<Day> fromSundayStartWeekValid(const Integer& year, std::int64_t week, std::int64_t day) {
  // Weekdays run from 0 to 6 here, not 1 to 7, which is also why no 1 is taken off before the
  // offset is computed.
  if (day < 0 || day > 6) return std::nullopt;
  Day first = fromOrdinalDate(year, 1);
  return startWeekValid(year, first, startWeekOffset(first, 4, week, day));
}

// ---- Gregorian ----

std::tuple<Integer, std::int64_t, std::int64_t> detail::toGregorianBig(const Day& d) {
  // Goes through the ordinal date, because only the split of the year into months depends on the
  // leap rule.
  auto [y, yd] = toOrdinalDate(d);
  auto [m, md] = dayOfYearToMonthAndDay(isLeapYear(y), yd);
  return {std::move(y), m, md};
}
Day detail::fromGregorianBig(const Integer& y, std::int64_t m, std::int64_t d) {
  return fromOrdinalDate(y, monthAndDayToDayOfYear(isLeapYear(y), m, d));
}
std::optional<Day> fromGregorianValid(const Integer& year, std::int64_t month, std::int64_t day) {
  // Only the presence of a result matters here; the day of the year is worked out again by
  // fromGregorian.
  if (!monthAndDayToDayOfYearValid(isLeapYear(year), month, day)) return std::nullopt;
  return fromGregorian(year, month, day);
}
void appendGregorian(const Day& d, Kern::String& out) {
  auto [y, m, md] = toGregorian(d);
  appendYmd(y, m, md, out);
}
Kern::String showGregorian(const Day& d) {
  Kern::String out;
  appendGregorian(d, out);
  return out;
}
std::int64_t gregorianMonthLength(const Integer& year, std::int64_t month) {
  return monthLength(isLeapYear(year), month);
}

Day addGregorianMonthsClip(const Integer& n, const Day& d) { return addMonthsClip<GregorianCalendar>(n, d); }
Day addGregorianMonthsRollOver(const Integer& n, const Day& d) { return addMonthsRollOver<GregorianCalendar>(n, d); }
// A year is always twelve months, so the end-of-month handling is inherited from the month
// version.
Day addGregorianYearsClip(const Integer& n, const Day& d) { return addGregorianMonthsClip(n * Integer::IS(12), d); }
// 29 February 2020 plus one year is 1 February 2021 plus 28 days, which is 1 March 2021.
Day addGregorianYearsRollOver(const Integer& n, const Day& d) {
  return addGregorianMonthsRollOver(n * Integer::IS(12), d);
}
Day addGregorianDurationClip(const CalendarDiffDays& x, const Day& d) {
  return addDays(x.cdDays, addGregorianMonthsClip(x.cdMonths, d));
}
// Months are applied before days, and the order matters. One month and one day from 31 January
// 2021 gives 3 March and then 4 March; adding the day first would give 1 March.
Day addGregorianDurationRollOver(const CalendarDiffDays& x, const Day& d) {
  return addDays(x.cdDays, addGregorianMonthsRollOver(x.cdMonths, d));
}
CalendarDiffDays diffGregorianDurationClip(const Day& end, const Day& start) {
  return diffDuration<GregorianCalendar, true>(end, start);
}
CalendarDiffDays diffGregorianDurationRollOver(const Day& end, const Day& start) {
  return diffDuration<GregorianCalendar, false>(end, start);
}

// ---- Julian ----

std::pair<Integer, std::int64_t> toJulianYearAndDay(const Day& d) {
  const Integer& n = d.toModifiedJulianDay();
  if (detail::smallDay(n)) return julianOrdinalOf(n.smallValue());
  return julianOrdinalOf(n);
}
Day fromJulianYearAndDay(const Integer& year, std::int64_t day) {
  // Clips like fromOrdinalDate but by the Julian leap rule, under which 1900 has 366 days.
  std::int64_t yd = day < 1 ? 1 : clipDayOfYear(isJulianLeapYear(year), day);
  if (detail::smallYear(year)) return Day(fromJulianOrdinalOf(year.smallValue(), yd));
  return Day(fromJulianOrdinalOf(year, yd));
}
std::optional<Day> fromJulianYearAndDayValid(const Integer& year, std::int64_t day) {
  if (day < 1 || day > (isJulianLeapYear(year) ? 366 : 365)) return std::nullopt;
  return fromJulianYearAndDay(year, day);
}
Kern::String showJulianYearAndDay(const Day& d) {
  auto [y, yd] = toJulianYearAndDay(d);
  Kern::String out;
  appendYearDay(y, yd, out);
  return out;
}
std::tuple<Integer, std::int64_t, std::int64_t> toJulian(const Day& d) {
  auto [y, yd] = toJulianYearAndDay(d);
  // The month table is shared with the Gregorian calendar; only the leap flag passed in differs.
  auto [m, md] = dayOfYearToMonthAndDay(isJulianLeapYear(y), yd);
  return {std::move(y), m, md};
}
Day fromJulian(const Integer& year, std::int64_t month, std::int64_t day) {
  return fromJulianYearAndDay(year, monthAndDayToDayOfYear(isJulianLeapYear(year), month, day));
}
std::optional<Day> fromJulianValid(const Integer& year, std::int64_t month, std::int64_t day) {
  // The month and day are checked here, and the resulting day of the year is checked once more by
  // the call below.
  std::optional<std::int64_t> yd = monthAndDayToDayOfYearValid(isJulianLeapYear(year), month, day);
  if (!yd) return std::nullopt;
  return fromJulianYearAndDayValid(year, *yd);
}
Kern::String showJulian(const Day& d) {
  auto [y, m, md] = toJulian(d);
  Kern::String out;
  appendYmd(y, m, md, out);
  return out;
}
std::int64_t julianMonthLength(const Integer& year, std::int64_t month) {
  return monthLength(isJulianLeapYear(year), month);
}
Day addJulianMonthsClip(const Integer& n, const Day& d) { return addMonthsClip<JulianCalendar>(n, d); }
Day addJulianMonthsRollOver(const Integer& n, const Day& d) { return addMonthsRollOver<JulianCalendar>(n, d); }
Day addJulianYearsClip(const Integer& n, const Day& d) { return addJulianMonthsClip(n * Integer::IS(12), d); }
Day addJulianYearsRollOver(const Integer& n, const Day& d) { return addJulianMonthsRollOver(n * Integer::IS(12), d); }
Day addJulianDurationClip(const CalendarDiffDays& x, const Day& d) {
  return addDays(x.cdDays, addJulianMonthsClip(x.cdMonths, d));
}
Day addJulianDurationRollOver(const CalendarDiffDays& x, const Day& d) {
  return addDays(x.cdDays, addJulianMonthsRollOver(x.cdMonths, d));
}
CalendarDiffDays diffJulianDurationClip(const Day& end, const Day& start) {
  return diffDuration<JulianCalendar, true>(end, start);
}
CalendarDiffDays diffJulianDurationRollOver(const Day& end, const Day& start) {
  return diffDuration<JulianCalendar, false>(end, start);
}

// ---- Easter ----

Day sundayAfter(const Day& d) {
  const Integer& n = d.toModifiedJulianDay();
  return Day(n + (Integer::IS(7) - integerMod(n + Integer::IS(3), Integer::IS(7))));
}
// Finds how many days before 19 April the moon falls. For 2024, golden is 10 and century 21, so e
// = (14 + 110 - 15 + 6) mod 30 = 25 and the moon is 25 March. The Sunday after it is 31 March.
Day gregorianPaschalMoon(const Integer& year) {
  Integer golden = integerMod(year, Integer::IS(19));
  Integer century = integerDiv(year, Integer::IS(100)) + Integer::IS(1);
  Integer e = integerMod(Integer::IS(14) + Integer::IS(11) * golden - integerDiv(Integer::IS(3) * century, Integer::IS(4)) +
                             integerDiv(Integer::IS(5) + Integer::IS(8) * century, Integer::IS(25)),
                         Integer::IS(30));
  // Keeps e at 1 or more, so the moon is never later than 18 April. The test on golden uses the
  // remainder from 0 to 18, not a count from 1.
  if (Kern::Num::integerIsZero(e) || (e == Integer::IS(1) && golden > Integer::IS(10))) e = e + Integer::IS(1);
  return addDays(-e, fromGregorian(year, 4, 19));
}
Day gregorianEaster(const Integer& year) { return sundayAfter(gregorianPaschalMoon(year)); }
// Has no century corrections, and counts back from 19 April in the Julian calendar. For 2024, s =
// 124 mod 30 = 4 gives Julian 15 April, which is Gregorian 28 April, a Sunday; Easter is then 5
// May.
Day orthodoxPaschalMoon(const Integer& year) {
  Integer s = integerMod(Integer::IS(14) + Integer::IS(11) * integerMod(year, Integer::IS(19)), Integer::IS(30));
  Integer jy = year > Integer() ? year : year - Integer::IS(1);
  return addDays(-s, fromJulian(jy, 4, 19));
}
Day orthodoxEaster(const Integer& year) { return sundayAfter(orthodoxPaschalMoon(year)); }

// ---- days of the week ----

std::vector<Day> weekAllDays(DayOfWeek f, const Day& d) {
  Day last = weekLastDay(f, d);
  return enumFromTo(weekFirstDay(f, d), last).toVector();
}

// The step function never returns an empty value, so the sequence has no end and the caller must
// limit how much it takes.
Enumeration<DayOfWeek> enumFrom(DayOfWeek a) {
  return Enumeration<DayOfWeek>(a, [](DayOfWeek x, std::int64_t) { return std::optional(succ(x)); });
}
Enumeration<DayOfWeek> enumFromThen(DayOfWeek a, DayOfWeek b) {
  // The step may be negative, and adding it can leave the range 1 to 7, so each sum goes through
  // dayOfWeekFromInt.
  std::int64_t step = fromEnum(b) - fromEnum(a);
  return Enumeration<DayOfWeek>(
      a, [step](DayOfWeek x, std::int64_t) { return std::optional(dayOfWeekFromInt(fromEnum(x) + step)); });
}
Enumeration<DayOfWeek> enumFromTo(DayOfWeek a, DayOfWeek b) {
  return Enumeration<DayOfWeek>(a, [b](DayOfWeek x, std::int64_t) -> std::optional<DayOfWeek> {
    // The end is found by equality, not by order, so b may come earlier in the week than a. Equal
    // ends give just one day.
    if (x == b) return std::nullopt;
    return succ(x);
  });
}
Enumeration<DayOfWeek> enumFromThenTo(DayOfWeek a, DayOfWeek b, DayOfWeek c) {
  std::int64_t step = fromEnum(b) - fromEnum(a);
  // The first element is never compared with c.
  return Enumeration<DayOfWeek>(a, [step, c](DayOfWeek x, std::int64_t i) -> std::optional<DayOfWeek> {
    // Monday, Wednesday and an end of Tuesday give Monday, Wednesday, Friday, Sunday, Tuesday. As
    // 7 is prime, a non-zero step reaches every weekday; with b equal to a the step is 0, and a
    // different c is never met.
    if (i > 0 && x == c) return std::nullopt;
    return dayOfWeekFromInt(fromEnum(x) + step);
  });
}

const char* dayOfWeekName(DayOfWeek d) noexcept {
  static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  // The enumeration starts at 1 for Monday, so d must lie in 1 to 7 to stay within the table.
  return names[int(d) - 1];
}
std::ostream& operator<<(std::ostream& os, DayOfWeek x) { return Kern::showTo(os, x); }

// ---- calendar durations ----

std::ostream& operator<<(std::ostream& os, const CalendarDiffDays& x) { return Kern::showTo(os, x); }

}  // namespace Data::Time

namespace Kern {

void Show<::Data::Time::Day>::showsPrec(int, const ::Data::Time::Day& x, String& out) {
  ::Data::Time::appendGregorian(x, out);
}

// Both parts are written even when zero, and each carries its own sign: P0M0D, P1M23D or P-1M-26D.
void Show<::Data::Time::CalendarDiffDays>::showsPrec(int, const ::Data::Time::CalendarDiffDays& x, String& out) {
  out.push_back(U'P');
  showString(Num::integerToString(x.cdMonths), out);
  out.push_back(U'M');
  showString(Num::integerToString(x.cdDays), out);
  out.push_back(U'D');
}

}  // namespace Kern
