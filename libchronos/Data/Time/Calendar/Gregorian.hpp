// The proleptic Gregorian calendar over Day: dates, text, month lengths,
// month and year arithmetic (Clip: a day past the month's end becomes its
// last day; RollOver: the surplus runs into the next month) and durations.
//
// toGregorian, fromGregorian and dayOfWeek of realistic dates run inline on
// machine words; years and day numbers beyond 2^50 take the Integer path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/MonthDay.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Kern/Char.hpp>

namespace Data::Time {

namespace detail {
// Day 0 is 678881 days after 1 March of year 0; counting years from March
// puts the leap day last, so the month follows from the day by a formula.
inline constexpr std::int64_t marchZeroOffset = 678881;

struct SmallYmd {
  std::int64_t y, m, d;
};
// Any day number below 2^60 in size: counted by 400-year eras in 64 bits.
[[nodiscard]] constexpr SmallYmd toGregorianWord(std::int64_t n) noexcept {
  const std::int64_t z = n + marchZeroOffset;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::uint32_t doe = std::uint32_t(z - era * 146097);
  const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint32_t mp = (5 * doy + 2) / 153;
  const std::uint32_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::uint32_t m = mp < 10 ? mp + 3 : mp - 9;
  return {std::int64_t(yoe) + era * 400 + (m <= 2), std::int64_t(m), std::int64_t(d)};
}
// Month and day already valid; a year below 2^50 in size.
[[nodiscard]] constexpr std::int64_t fromGregorianWord(std::int64_t y, std::int64_t m, std::int64_t d) noexcept {
  const std::int64_t ym = y - (m <= 2);
  const std::int64_t era = (ym >= 0 ? ym : ym - 399) / 400;
  const std::uint32_t yoe = std::uint32_t(ym - era * 400);
  const std::uint32_t doy = (153 * std::uint32_t(m > 2 ? m - 3 : m + 9) + 2) / 5 + std::uint32_t(d) - 1;
  const std::uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - marchZeroOffset;
}

// Years -32800 .. about 2.9 million, day numbers in a 32-bit window: days
// are counted from 1 March of year -32800 (82 eras before year 0), so every
// quantity is an unsigned 32-bit word, and the divisions become
// multiplications by fixed-point reciprocals.
inline constexpr std::uint32_t shiftedEras = 82;
inline constexpr std::int64_t shiftedYears = 400 * shiftedEras;
// Days from 1 March of year -32800 to day 0.
inline constexpr std::int64_t shiftedDayZero = 146097 * std::int64_t(shiftedEras) + marchZeroOffset;
inline constexpr std::int64_t narrowDayMin = -12000000;
inline constexpr std::int64_t narrowDayMax = 1000000000;
inline constexpr std::int64_t narrowYearMin = -32000;
inline constexpr std::int64_t narrowYearMax = 2800000;
[[nodiscard]] constexpr SmallYmd toGregorianNarrow(std::int64_t n) noexcept {
  const std::uint32_t days = std::uint32_t(n + shiftedDayZero);
  const std::uint32_t n1 = 4 * days + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t n2 = (n1 % 146097) | 3;
  const std::uint64_t p2 = std::uint64_t(2939745) * n2;
  const std::uint32_t yearOfCentury = std::uint32_t(p2 >> 32);
  const std::uint32_t dayOfYear = std::uint32_t(p2) / 2939745 / 4;
  const std::uint32_t n3 = 2141 * dayOfYear + 197913;
  const std::uint32_t m = n3 >> 16;
  const std::uint32_t d = (n3 & 0xffff) / 2141;
  const bool janFeb = dayOfYear >= 306;
  return {std::int64_t(100 * century + yearOfCentury) - shiftedYears + janFeb, std::int64_t(janFeb ? m - 12 : m),
          std::int64_t(d) + 1};
}
// Per month 1 .. 12, for a year counted from 1 March: whether the month
// belongs to the year before (January, February), and the days from 1 March
// to the month, less the days from 1 March of year -32800 to day 0 and the
// one of the first day of the month.
struct MarchMonth {
  std::int64_t offset;
  std::uint32_t janFeb;
};
inline constexpr std::array<MarchMonth, 13> marchMonths = [] {
  std::array<MarchMonth, 13> t{};
  for (std::uint32_t m = 1; m <= 12; ++m) {
    const std::uint32_t fromMarch = m <= 2 ? m + 12 : m;
    t[m] = {std::int64_t((979 * fromMarch - 2919) / 32) - shiftedDayZero - 1, m <= 2};
  }
  return t;
}();
// Month and day already valid; the month's part comes from a table, which
// is cheaper than its formula.
[[nodiscard]] constexpr std::int64_t fromGregorianNarrow(std::int64_t y, std::int64_t m, std::int64_t d) noexcept {
  const MarchMonth& mm = marchMonths[std::size_t(m)];
  const std::uint32_t year = std::uint32_t(y + shiftedYears) - mm.janFeb;
  const std::uint32_t century = year / 100;
  const std::uint32_t yearDays = 1461 * year / 4 - century + century / 4;
  return std::int64_t(yearDays + std::uint32_t(d)) + mm.offset;
}
// Per leap flag and month 1 .. 12: the month's length in the high half and
// the days of the year before it in the low half.
struct MonthTable {
  std::uint32_t entry[2][13];
};
inline constexpr MonthTable monthTable = [] {
  MonthTable t{};
  for (int leap = 0; leap < 2; ++leap) {
    std::uint32_t before = 0;
    for (int m = 1; m <= 12; ++m) {
      const std::uint32_t len = std::uint32_t(monthLengths[leap][m - 1]);
      t.entry[leap][m] = len << 16 | before;
      before += len;
    }
  }
  return t;
}();
// Any month and day, clipped, without a branch: the clips are conditional
// moves, the leap-year test is by the shifted year (a multiple of 400 years
// from the true one, so it leaps alike; a century year leaps when it is a
// multiple of 16 too), and the days are counted from 1 January.
[[nodiscard]] constexpr std::int64_t fromGregorianNarrowClip(std::int64_t y, std::int64_t month,
                                                             std::int64_t day) noexcept {
  const std::int64_t m = month < 1 ? 1 : month > 12 ? 12 : month;
  const std::uint32_t year = std::uint32_t(y + shiftedYears);
  const bool leap = (year & (year % 100 == 0 ? 15u : 3u)) == 0;
  const std::uint32_t e = monthTable.entry[leap][m];
  const std::int64_t len = e >> 16;
  const std::int64_t d = day < 1 ? 1 : day > len ? len : day;
  const std::uint32_t before = year - 1;
  const std::uint32_t century = before / 100;
  const std::uint32_t yearDays = 365 * before + before / 4 - century + century / 4;
  // 1 January of the shifted year 1 is day 306 of the count from March.
  return std::int64_t(yearDays + (e & 0xffff) + std::uint32_t(d)) - (shiftedDayZero - 306 + 1);
}
[[nodiscard]] std::tuple<Integer, std::int64_t, std::int64_t> toGregorianBig(const Day& d);
[[nodiscard]] Day fromGregorianBig(const Integer& y, std::int64_t m, std::int64_t d);
}  // namespace detail

// (year, month 1 .. 12, day 1 .. 31).
[[nodiscard]] inline std::tuple<Integer, std::int64_t, std::int64_t> toGregorian(const Day& day) {
  const Integer& n = day.toModifiedJulianDay();
  if (n.isIS()) [[likely]] {
    const std::int64_t v = n.smallValue();
    if (v >= detail::narrowDayMin && v <= detail::narrowDayMax) [[likely]] {
      detail::SmallYmd r = detail::toGregorianNarrow(v);
      return {Integer::IS(r.y), r.m, r.d};
    }
    if (detail::smallDay(n)) {
      detail::SmallYmd r = detail::toGregorianWord(v);
      return {Integer::IS(r.y), r.m, r.d};
    }
  }
  return detail::toGregorianBig(day);
}
// The month clipped to 1 .. 12 and the day to 1 .. the month's length.
[[nodiscard]] inline Day fromGregorian(const Integer& year, std::int64_t month, std::int64_t day) {
  if (year.isIS()) [[likely]] {
    const std::int64_t y = year.smallValue();
    // Unsigned differences, so that no extreme argument overflows.
    if (std::uint64_t(y) - std::uint64_t(detail::narrowYearMin) <=
        std::uint64_t(detail::narrowYearMax - detail::narrowYearMin)) [[likely]] {
      // Days 1 to 28 of a month need neither clipping nor the leap-year test.
      if ((std::uint64_t(month) - 1 < 12) & (std::uint64_t(day) - 1 < 28)) [[likely]]
        return Day(Integer::IS(detail::fromGregorianNarrow(y, month, day)));
      return Day(Integer::IS(detail::fromGregorianNarrowClip(y, month, day)));
    }
    if (y > -detail::smallYearLimit && y < detail::smallYearLimit) {
      std::int64_t m = detail::clipMonth(month);
      std::int64_t len = monthLength(detail::isLeapYearSmall(y), m);
      std::int64_t d = day < 1 ? 1 : day > len ? len : day;
      return Day(Integer::IS(detail::fromGregorianWord(y, m, d)));
    }
    // A fresh copy, so that the caller's year need not be kept in memory
    // for the common paths.
    return detail::fromGregorianBig(Integer::IS(y), month, day);
  }
  return detail::fromGregorianBig(year, month, day);
}
[[nodiscard]] std::optional<Day> fromGregorianValid(const Integer& year, std::int64_t month, std::int64_t day);
// "2024-03-05": the year padded to 4 digits (never cut), month and day to 2.
void appendGregorian(const Day& d, Kern::String& out);
[[nodiscard]] Kern::String showGregorian(const Day& d);
// The month clipped to 1 .. 12.
[[nodiscard]] std::int64_t gregorianMonthLength(const Integer& year, std::int64_t month);

[[nodiscard]] Day addGregorianMonthsClip(const Integer& n, const Day& d);
[[nodiscard]] Day addGregorianMonthsRollOver(const Integer& n, const Day& d);
[[nodiscard]] Day addGregorianYearsClip(const Integer& n, const Day& d);
[[nodiscard]] Day addGregorianYearsRollOver(const Integer& n, const Day& d);
// The months first, then the days.
[[nodiscard]] Day addGregorianDurationClip(const CalendarDiffDays& x, const Day& d);
[[nodiscard]] Day addGregorianDurationRollOver(const CalendarDiffDays& x, const Day& d);
// From start to end: the end comes first.
[[nodiscard]] CalendarDiffDays diffGregorianDurationClip(const Day& end, const Day& start);
[[nodiscard]] CalendarDiffDays diffGregorianDurationRollOver(const Day& end, const Day& start);

// The pattern YearMonthDay: building is fromGregorian, matching toGregorian.
[[nodiscard]] inline Day YearMonthDay(const Integer& y, std::int64_t m, std::int64_t d) { return fromGregorian(y, m, d); }
template <class K>
decltype(auto) matchYearMonthDay(const Day& day, K&& k) {
  auto [y, m, d] = toGregorian(day);
  return k(std::move(y), m, d);
}

// An Integer as a Gregorian year.
template <>
struct DayPeriod<Integer> {
  [[nodiscard]] static Day periodFirstDay(const Integer& y) { return fromGregorian(y, 1, 1); }
  [[nodiscard]] static Day periodLastDay(const Integer& y) { return fromGregorian(y, 12, 31); }
  [[nodiscard]] static Integer dayPeriod(const Day& d) { return std::get<0>(toGregorian(d)); }
};

}  // namespace Data::Time
