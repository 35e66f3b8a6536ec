// The proleptic Gregorian calendar over Day: dates, text, month lengths,
// month and year arithmetic (Clip: a day past the month's end becomes its
// last day; RollOver: the surplus runs into the next month) and durations.
//
// toGregorian, fromGregorian and dayOfWeek of realistic dates run inline on
// machine words; years and day numbers beyond 2^50 take the Integer path.
#pragma once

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
[[nodiscard]] constexpr SmallYmd toGregorianSmall(std::int64_t n) noexcept {
  const std::int64_t z = n + marchZeroOffset;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}
// Month and day already valid.
[[nodiscard]] constexpr std::int64_t fromGregorianSmall(std::int64_t y, std::int64_t m, std::int64_t d) noexcept {
  const std::int64_t ym = y - (m <= 2);
  const std::int64_t era = floorDiv(ym, 400);
  const std::int64_t yoe = ym - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - marchZeroOffset;
}
[[nodiscard]] std::tuple<Integer, std::int64_t, std::int64_t> toGregorianBig(const Day& d);
[[nodiscard]] Day fromGregorianBig(const Integer& y, std::int64_t m, std::int64_t d);
}  // namespace detail

// (year, month 1 .. 12, day 1 .. 31).
[[nodiscard]] inline std::tuple<Integer, std::int64_t, std::int64_t> toGregorian(const Day& day) {
  const Integer& n = day.toModifiedJulianDay();
  if (detail::smallDay(n)) [[likely]] {
    detail::SmallYmd r = detail::toGregorianSmall(n.smallValue());
    return {Integer::IS(r.y), r.m, r.d};
  }
  return detail::toGregorianBig(day);
}
// The month clipped to 1 .. 12 and the day to 1 .. the month's length.
[[nodiscard]] inline Day fromGregorian(const Integer& year, std::int64_t month, std::int64_t day) {
  if (detail::smallYear(year)) [[likely]] {
    std::int64_t y = year.smallValue();
    std::int64_t m = detail::clipMonth(month);
    std::int64_t len = monthLength(detail::isLeapYearSmall(y), m);
    std::int64_t d = day < 1 ? 1 : day > len ? len : day;
    return Day(Integer::IS(detail::fromGregorianSmall(y, m, d)));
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
