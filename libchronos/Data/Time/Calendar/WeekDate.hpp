// Week calendars (the rule for week 1 and the day weeks start on) and the
// ISO 8601 week date (FirstMostWeek, weeks from Monday).
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Kern/Char.hpp>

namespace Data::Time {

// FirstWholeWeek: week 1 is the first week wholly in the year.
// FirstMostWeek: week 1 is the first week with four or more days in the year.
enum class FirstWeekType : std::uint8_t { FirstWholeWeek, FirstMostWeek };

[[nodiscard]] Day firstDayOfWeekCalendar(FirstWeekType t, DayOfWeek s, const Integer& year);
// (week-year, week 1 .. 53, day of week).
[[nodiscard]] std::tuple<Integer, std::int64_t, DayOfWeek> toWeekCalendar(FirstWeekType t, DayOfWeek s, const Day& d);
// The week clipped to 1 .. 53; week 53 of a 52-week year is week 52.
[[nodiscard]] Day fromWeekCalendar(FirstWeekType t, DayOfWeek s, const Integer& year, std::int64_t week, DayOfWeek e);
[[nodiscard]] std::optional<Day> fromWeekCalendarValid(FirstWeekType t, DayOfWeek s, const Integer& year,
                                                       std::int64_t week, DayOfWeek e);

// (year, week, day of week 1 = Monday .. 7).
[[nodiscard]] std::tuple<Integer, std::int64_t, std::int64_t> toWeekDate(const Day& d);
// The day of week clipped to 1 .. 7, the week as fromWeekCalendar clips it.
[[nodiscard]] Day fromWeekDate(const Integer& year, std::int64_t week, std::int64_t day);
[[nodiscard]] std::optional<Day> fromWeekDateValid(const Integer& year, std::int64_t week, std::int64_t day);
// "2020-W53-7".
[[nodiscard]] Kern::String showWeekDate(const Day& d);

// The pattern YearWeekDay (ISO): building is fromWeekDate, matching toWeekDate.
[[nodiscard]] inline Day YearWeekDay(const Integer& y, std::int64_t w, DayOfWeek d) {
  return fromWeekDate(y, w, fromEnum(d));
}
template <class K>
decltype(auto) matchYearWeekDay(const Day& day, K&& k) {
  auto [y, w, d] = toWeekCalendar(FirstWeekType::FirstMostWeek, DayOfWeek::Monday, day);
  return k(std::move(y), w, d);
}

}  // namespace Data::Time
