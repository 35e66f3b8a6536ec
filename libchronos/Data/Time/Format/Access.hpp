// What the letter tables and the builders take from the calendar types, in
// one place: fields of days, months and days of the week.
#pragma once

#include <cstdint>
#include <utility>

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/MonthDay.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Calendar/WeekDate.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Time::Format {

using ::Data::Time::CalendarDiffDays;
using ::Data::Time::Day;
using ::Data::Time::DayOfWeek;
using ::Data::Time::Month;

namespace access {

struct Ymd {
  Kern::Num::Integer year;
  std::int64_t month, day;
};
// The last day split on this thread is kept: the letters of one format
// (%Y-%m-%d) ask for the same day several times.
[[nodiscard]] inline const Ymd& gregorian(const Day& d) {
  thread_local std::int64_t lastDay = INT64_MIN;
  thread_local Ymd last{Kern::Num::Integer(), 0, 0};
  const Kern::Num::Integer& n = d.toModifiedJulianDay();
  if (n.isIS() && n.smallValue() == lastDay && lastDay != INT64_MIN) return last;
  auto [y, m, dd] = ::Data::Time::toGregorian(d);
  last = Ymd{std::move(y), m, dd};
  lastDay = n.isIS() ? n.smallValue() : INT64_MIN;
  return last;
}
[[nodiscard]] inline std::pair<Kern::Num::Integer, std::int64_t> ordinal(const Day& d) {
  return ::Data::Time::toOrdinalDate(d);
}
struct Ywd {
  Kern::Num::Integer year;
  std::int64_t week, day;
};
[[nodiscard]] inline Ywd week(const Day& d) {
  auto [y, w, dd] = ::Data::Time::toWeekDate(d);
  return {std::move(y), w, dd};
}
// (week, day of the week from 0 = Sunday) and (week, day from 1 = Monday).
[[nodiscard]] inline std::pair<std::int64_t, std::int64_t> sundayWeek(const Day& d) {
  return ::Data::Time::sundayStartWeek(d);
}
[[nodiscard]] inline std::pair<std::int64_t, std::int64_t> mondayWeek(const Day& d) {
  return ::Data::Time::mondayStartWeek(d);
}
[[nodiscard]] inline std::pair<Kern::Num::Integer, std::int64_t> yearMonth(const Month& m) {
  return ::Data::Time::monthYearMonth(m);
}
[[nodiscard]] inline std::int64_t fromSunday(DayOfWeek d) { return std::int64_t(d) % 7; }

}  // namespace access

}  // namespace ::Data::Time::Format
