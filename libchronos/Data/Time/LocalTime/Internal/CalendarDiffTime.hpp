// Calendar durations of whole months and a nominal length, never normalised.
#pragma once

#include <Data/Time/Calendar/CalendarDiffDays.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct CalendarDiffTime {
  Integer ctMonths;
  NominalDiffTime ctTime;
  friend bool operator==(const CalendarDiffTime&, const CalendarDiffTime&) = default;
};

[[nodiscard]] inline CalendarDiffTime operator+(const CalendarDiffTime& a, const CalendarDiffTime& b) {
  return {a.ctMonths + b.ctMonths, a.ctTime + b.ctTime};
}
// The days become that many times 86400 s.
[[nodiscard]] inline CalendarDiffTime calendarTimeDays(const CalendarDiffDays& x) {
  return {x.cdMonths, NominalDiffTime::fromPicoseconds(x.cdDays * nominalDay().picoseconds())};
}
[[nodiscard]] inline CalendarDiffTime calendarTimeTime(const NominalDiffTime& t) { return {Integer(), t}; }
// Both fields times k, exactly.
[[nodiscard]] inline CalendarDiffTime scaleCalendarDiffTime(const Integer& k, const CalendarDiffTime& x) {
  return {k * x.ctMonths, NominalDiffTime::fromPicoseconds(k * x.ctTime.picoseconds())};
}
// x combined with itself n times; n of 0 or below raises an error.
[[nodiscard]] inline CalendarDiffTime stimes(const Integer& n, const CalendarDiffTime& x) {
  if (Kern::Num::integerLe(n, Integer())) detail::stimesError();
  return scaleCalendarDiffTime(n, x);
}

std::ostream& operator<<(std::ostream& os, const CalendarDiffTime& x);

}  // namespace Data::Time

namespace Kern {
template <>
struct Monoid<::Data::Time::CalendarDiffTime> {
  static ::Data::Time::CalendarDiffTime mempty() { return {}; }
  static ::Data::Time::CalendarDiffTime mappend(const ::Data::Time::CalendarDiffTime& a,
                                                const ::Data::Time::CalendarDiffTime& b) {
    return a + b;
  }
};
// "P<months>MT<seconds>S" at every precedence.
template <>
struct Show<::Data::Time::CalendarDiffTime> : ShowDefaults<::Data::Time::CalendarDiffTime> {
  static void showsPrec(int d, const ::Data::Time::CalendarDiffTime& x, String& out);
};
}  // namespace Kern
