// Ordinal dates (year and day of the year) in the proleptic Gregorian
// calendar, the leap-year rule and the simple week numberings.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Kern/Char.hpp>

namespace Data::Time {

namespace detail {
// Day numbers and years whose calendar arithmetic cannot leave a machine word.
inline constexpr std::int64_t smallDayLimit = std::int64_t(1) << 60;
inline constexpr std::int64_t smallYearLimit = std::int64_t(1) << 50;
[[nodiscard]] inline bool smallDay(const Integer& n) noexcept {
  return n.isIS() && n.smallValue() > -smallDayLimit && n.smallValue() < smallDayLimit;
}
[[nodiscard]] inline bool smallYear(const Integer& y) noexcept {
  return y.isIS() && y.smallValue() > -smallYearLimit && y.smallValue() < smallYearLimit;
}
[[nodiscard]] constexpr bool isLeapYearSmall(std::int64_t y) noexcept {
  return (y & 3) == 0 && (y % 100 != 0 || floorMod(y, 400) == 0);
}
[[nodiscard]] bool isLeapYearBig(const Integer& y);
}  // namespace detail

// Divisible by 4, and by 400 or not by 100 (floored: 0 and -4 are leap years).
[[nodiscard]] inline bool isLeapYear(const Integer& y) {
  if (y.isIS()) [[likely]]
    return detail::isLeapYearSmall(y.smallValue());
  return detail::isLeapYearBig(y);
}

[[nodiscard]] std::pair<Integer, std::int64_t> toOrdinalDate(const Day& d);
// The day of the year clipped to 1 .. 365 (366 in a leap year).
[[nodiscard]] Day fromOrdinalDate(const Integer& year, std::int64_t day);
[[nodiscard]] std::optional<Day> fromOrdinalDateValid(const Integer& year, std::int64_t day);
// "1858-321": the year padded to 4 digits, the day to 3.
[[nodiscard]] Kern::String showOrdinalDate(const Day& d);

// (week, day of week 1 = Monday .. 7); days before the first Monday are in week 0.
[[nodiscard]] std::pair<std::int64_t, std::int64_t> mondayStartWeek(const Day& d);
// (week, day of week 0 = Sunday .. 6); days before the first Sunday are in week 0.
[[nodiscard]] std::pair<std::int64_t, std::int64_t> sundayStartWeek(const Day& d);
[[nodiscard]] Day fromMondayStartWeek(const Integer& year, std::int64_t week, std::int64_t day);
[[nodiscard]] std::optional<Day> fromMondayStartWeekValid(const Integer& year, std::int64_t week, std::int64_t day);
[[nodiscard]] Day fromSundayStartWeek(const Integer& year, std::int64_t week, std::int64_t day);
[[nodiscard]] std::optional<Day> fromSundayStartWeekValid(const Integer& year, std::int64_t week, std::int64_t day);

// The pattern YearDay: building is fromOrdinalDate, matching toOrdinalDate.
[[nodiscard]] inline Day YearDay(const Integer& year, std::int64_t day) { return fromOrdinalDate(year, day); }
template <class K>
decltype(auto) matchYearDay(const Day& d, K&& k) {
  auto [y, yd] = toOrdinalDate(d);
  return k(std::move(y), yd);
}

}  // namespace Data::Time
