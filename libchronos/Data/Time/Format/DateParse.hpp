// The ParseTime implementations of the calendar types: days and months from
// their day components, calendar durations from their sums.
#pragma once

#include <Data/Time/Format/Access.hpp>
#include <Data/Time/Format/Builders.hpp>
#include <Data/Time/Format/ParseClass.hpp>

namespace Data::Time::Format {

// The Day of the components (absent for a date the calendar rejects).
[[nodiscard]] std::optional<Day> buildDay(const TimeLocale& l, const Specifiers& s);

template <>
struct ParseTime<Day> : TimeSpecifiers {
  [[nodiscard]] static std::optional<Day> buildTime(const TimeLocale& l, const Specifiers& s) { return buildDay(l, s); }
};

template <>
struct ParseTime<Month> : TimeSpecifiers {
  [[nodiscard]] static std::optional<Month> buildTime(const TimeLocale& l, const Specifiers& s);
};

template <>
struct ParseTime<CalendarDiffDays> : DurationSpecifiers {
  [[nodiscard]] static std::optional<CalendarDiffDays> buildTime(const TimeLocale& l, const Specifiers& s);
};

}  // namespace ::Data::Time::Format
