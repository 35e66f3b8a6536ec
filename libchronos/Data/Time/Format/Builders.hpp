// Building values from the specifiers of one parse: the day components and
// the year rule, the time-of-day, zone and duration folds. These work on
// plain numbers; the ParseTime implementations of the types resolve them
// through the calendar's checked constructors.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include <Data/Time/Format/Locale.hpp>
#include <Data/Time/Format/ParseClass.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::Format {

using Kern::Num::Integer;

enum class WeekType { ISOWeek, SundayWeek, MondayWeek };

struct DCCentury {
  Integer century;
};
struct DCCenturyYear {
  Integer year;
};
struct DCYearMonth {
  std::int64_t month;
};
struct DCMonthDay {
  std::int64_t day;
};
struct DCYearDay {
  std::int64_t day;
};
struct DCWeekDay {
  std::int64_t day;  // 1 = Monday to 7 = Sunday
};
struct DCYearWeek {
  WeekType type;
  std::int64_t week;
};
using DayComponent = std::variant<DCCentury, DCCenturyYear, DCYearMonth, DCMonthDay, DCYearDay, DCWeekDay, DCYearWeek>;

// The components of every date letter in order; absent as soon as one text
// does not read, is out of its range or names no name of the locale.
[[nodiscard]] std::optional<std::vector<DayComponent>> makeDayComponents(const TimeLocale& l, const Specifiers& s);

// 100 × (the last century, else 19 or 20 by the year within it) + the last
// year within the century (else 70).
[[nodiscard]] Integer resolveYear(const std::vector<DayComponent>& cs);

// How a Day is to be made: from a month and day, a day of the year, or a week.
struct DayPlan {
  enum Kind { MonthAndDay, YearDay, Week } kind = MonthAndDay;
  Integer year;
  std::int64_t month = 1, day = 1;  // MonthAndDay; YearDay uses day
  WeekType weekType = WeekType::ISOWeek;
  std::int64_t week = 0, weekDay = 4;  // Week
};
[[nodiscard]] DayPlan dayPlan(const std::vector<DayComponent>& cs);
// The first month of the components, if any (for Month).
[[nodiscard]] std::optional<std::int64_t> firstMonth(const std::vector<DayComponent>& cs);

// The time of day the pairs make from midnight (seconds in picoseconds).
struct TimeFields {
  std::int64_t hour = 0, minute = 0;
  Integer pico;
};
[[nodiscard]] std::optional<TimeFields> timeOfDayFields(const TimeLocale& l, const Specifiers& s);

// "±hh:mm" or "±hhmm" to minutes; hours and minutes are not range-checked.
[[nodiscard]] std::optional<std::int64_t> readZoneOffset(StringView t);
// The military zone of one letter ('J' has none).
[[nodiscard]] std::optional<TimeZone> militaryZone(Char c);
// The zone the pairs make from offset 0 with no name.
[[nodiscard]] std::optional<TimeZone> timeZoneOf(const TimeLocale& l, const Specifiers& s);

// The sums of the duration letters: months, days, picoseconds.
[[nodiscard]] std::optional<Integer> specifierMonths(const Specifiers& s);
[[nodiscard]] std::optional<Integer> specifierDays(const Specifiers& s);
[[nodiscard]] std::optional<Integer> specifierPicos(const Specifiers& s);

// Machine and unbounded integer reads of "[-]digits": exactly that, and a
// machine integer that does not fit is no number.
[[nodiscard]] std::optional<std::int64_t> readInt(StringView t);
[[nodiscard]] std::optional<Integer> readInteger(StringView t);
// "[-]digits[.digits]" seconds to picoseconds; decimals past twelve dropped.
[[nodiscard]] std::optional<Integer> readPicoSeconds(StringView t);

}  // namespace ::Data::Time::Format
