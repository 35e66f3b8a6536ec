// Calendar durations of whole months and days, never normalised.
#pragma once

#include <cstdint>

#include <Kern/Monoid.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

using Kern::Num::Integer;

// Keeps a count of months and a count of days side by side and never converts one into the other,
// since a month has no fixed number of days. Addition, scaling and the Monoid instance all work on
// each field separately, so the two counts may differ in sign. Equality compares the fields too,
// so 1 month and 30 days are different values.
struct CalendarDiffDays {
  Integer cdMonths;
  Integer cdDays;
  friend bool operator==(const CalendarDiffDays&, const CalendarDiffDays&) = default;
};

[[nodiscard]] inline CalendarDiffDays calendarDay() { return {Integer(), Integer::IS(1)}; }
[[nodiscard]] inline CalendarDiffDays calendarWeek() { return {Integer(), Integer::IS(7)}; }
[[nodiscard]] inline CalendarDiffDays calendarMonth() { return {Integer::IS(1), Integer()}; }
// Held as 12 months, so it equals twelve calendarMonth() values added together.
[[nodiscard]] inline CalendarDiffDays calendarYear() { return {Integer::IS(12), Integer()}; }

// Field by field (<>).
[[nodiscard]] inline CalendarDiffDays operator+(const CalendarDiffDays& a, const CalendarDiffDays& b) {
  return {a.cdMonths + b.cdMonths, a.cdDays + b.cdDays};
}
// Takes a zero or negative k as well, unlike stimes: k = -2 on 1 month and 3 days gives -2 months
// and -6 days.
[[nodiscard]] inline CalendarDiffDays scaleCalendarDiffDays(const Integer& k, const CalendarDiffDays& x) {
  return {k * x.cdMonths, k * x.cdDays};
}

namespace detail {
[[noreturn]] void stimesError();
}  // namespace detail
// x combined with itself n times; n of 0 or below raises an error.
[[nodiscard]] inline CalendarDiffDays stimes(const Integer& n, const CalendarDiffDays& x) {
  // The check comes first because the scaling below would accept 0 or less. One multiplication
  // then replaces repeated addition: n = 3 on 1 month and 2 days gives 3 months and 6 days.
  if (Kern::Num::integerLe(n, Integer())) detail::stimesError();
  return scaleCalendarDiffDays(n, x);
}

}  // namespace Data::Time

namespace Kern {

template <>
struct Monoid<::Data::Time::CalendarDiffDays> {
  static ::Data::Time::CalendarDiffDays mempty() { return {}; }
  static ::Data::Time::CalendarDiffDays mappend(const ::Data::Time::CalendarDiffDays& a,
                                                const ::Data::Time::CalendarDiffDays& b) {
    return a + b;
  }
};

// "P<months>M<days>D" at every precedence.
template <>
struct Show<::Data::Time::CalendarDiffDays> : ShowDefaults<::Data::Time::CalendarDiffDays> {
  static void showsPrec(int d, const ::Data::Time::CalendarDiffDays& x, String& out);
};

}  // namespace Kern

namespace Data::Time {
std::ostream& operator<<(std::ostream& os, const CalendarDiffDays& x);
}  // namespace Data::Time
