// The proleptic Julian calendar over Day: dates, text, month lengths and the
// same month, year and duration arithmetic as the Gregorian calendar.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/JulianYearDay.hpp>
#include <Kern/Char.hpp>

namespace Data::Time {

// Goes through Day, the day count shared by the calendars, so a Julian date becomes a Gregorian
// one by building the Day with fromJulian and reading it with toGregorian. The add functions take
// the amount first, and the diff functions take the end before the start; both are Days, so a
// swapped pair still compiles.
[[nodiscard]] std::tuple<Integer, std::int64_t, std::int64_t> toJulian(const Day& d);
[[nodiscard]] Day fromJulian(const Integer& year, std::int64_t month, std::int64_t day);
[[nodiscard]] std::optional<Day> fromJulianValid(const Integer& year, std::int64_t month, std::int64_t day);
[[nodiscard]] Kern::String showJulian(const Day& d);
[[nodiscard]] std::int64_t julianMonthLength(const Integer& year, std::int64_t month);

[[nodiscard]] Day addJulianMonthsClip(const Integer& n, const Day& d);
[[nodiscard]] Day addJulianMonthsRollOver(const Integer& n, const Day& d);
[[nodiscard]] Day addJulianYearsClip(const Integer& n, const Day& d);
[[nodiscard]] Day addJulianYearsRollOver(const Integer& n, const Day& d);
[[nodiscard]] Day addJulianDurationClip(const CalendarDiffDays& x, const Day& d);
[[nodiscard]] Day addJulianDurationRollOver(const CalendarDiffDays& x, const Day& d);
[[nodiscard]] CalendarDiffDays diffJulianDurationClip(const Day& end, const Day& start);
[[nodiscard]] CalendarDiffDays diffJulianDurationRollOver(const Day& end, const Day& start);

[[nodiscard]] inline Day JulianYearMonthDay(const Integer& y, std::int64_t m, std::int64_t d) {
  return fromJulian(y, m, d);
}
// Returns exactly what k returns, references included, so k must not return a reference to its
// arguments: they are locals here and end with the call.
template <class K>
decltype(auto) matchJulianYearMonthDay(const Day& day, K&& k) {
  auto [y, m, d] = toJulian(day);
  // The year is moved because it is not used again, so k can take it by value without a copy.
  return k(std::move(y), m, d);
}

}  // namespace Data::Time
