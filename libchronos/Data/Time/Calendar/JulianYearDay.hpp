// Ordinal dates in the proleptic Julian calendar.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Kern/Char.hpp>

namespace Data::Time {

// year mod 4 = 0 (floored).
[[nodiscard]] inline bool isJulianLeapYear(const Integer& y) { return !Kern::Num::integerTestBit(y, 0) && !Kern::Num::integerTestBit(y, 1); }
// The day of the year counts from 1, so it reaches 366 in a leap year.
[[nodiscard]] std::pair<Integer, std::int64_t> toJulianYearAndDay(const Day& d);
[[nodiscard]] Day fromJulianYearAndDay(const Integer& year, std::int64_t day);
// Day 366 exists only where isJulianLeapYear holds: 1900 has one here, though not in the Gregorian
// calendar.
[[nodiscard]] std::optional<Day> fromJulianYearAndDayValid(const Integer& year, std::int64_t day);
[[nodiscard]] Kern::String showJulianYearAndDay(const Day& d);

}  // namespace Data::Time
