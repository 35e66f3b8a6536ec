// Days, time lengths and UTC times to and from std::chrono.
//
// Precision: a length or time given to a coarser integral duration is
// floored, toward negative infinity (std::chrono::floor, not duration_cast,
// which truncates toward zero), so -1 ps is -1 ns and -1 s; a floating-point
// duration gets the nearest double. From a duration the value is floored to
// a picosecond (a tick of 1/3 s is 333333333333 ps); a floating-point count
// converts exactly first, and an infinity or NaN raises the overflow
// ArithException.
//
// Range: a result that the target cannot hold (a count beyond the
// duration's representation, a year beyond std::chrono::year's -32767 to
// 32767) raises ErrorCall naming the function, never wraps. An invalid
// year_month_day (2023-02-29, month 13, day 0) raises too: `sys_days(ymd)`
// followed by fromSysDays gives the standard's own reading of one.
//
// UTC times are POSIX times on the system clock, which has no leap seconds:
// toSysTime is utcTimeToPOSIXSeconds, so every instant of a leap second
// (a time of day of 86400 s or more) is the midnight that follows it.
//
// Opt-in: the common headers do not include <chrono>.
#pragma once

#include <chrono>
#include <limits>
#include <type_traits>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Kern/Num/Rational.hpp>

namespace Data::Time {

namespace detail {
template <class T>
inline constexpr bool isDuration = false;
template <class R, class P>
inline constexpr bool isDuration<std::chrono::duration<R, P>> = true;
template <class T>
inline constexpr bool isTimeLength = false;
template <class Tag>
inline constexpr bool isTimeLength<TimeLength<Tag>> = true;

// Raises ErrorCall "<fn>: <before><n><after> out of the range of <target>".
[[noreturn]] void chronoRangeError(const char* fn, const char* before, const Integer& n, const char* after,
                                   const char* target);

template <class Rep>
[[nodiscard]] Rep fitRep(const Integer& n, const char* fn, const char* unit, const char* target) {
  static_assert(std::is_integral_v<Rep> && sizeof(Rep) <= 8, "an integral representation of at most 64 bits");
  if (n < Integer(std::numeric_limits<Rep>::min()) || n > Integer(std::numeric_limits<Rep>::max()))
    chronoRangeError(fn, "", n, unit, target);
  return static_cast<Rep>(n);
}

// ps picoseconds as a D.
template <class D>
[[nodiscard]] D durationOf(const Integer& ps, const char* fn) {
  using P = typename D::period;
  using Rep = typename D::rep;
  const Integer num = ps * Integer(P::den);
  const Integer den = Integer(P::num) * picosPerSecond();
  if constexpr (std::is_floating_point_v<Rep>) {
    return D(static_cast<Rep>(Kern::Num::rationalToDouble(Kern::Num::Rational::ratio(num, den))));
  } else {
    return D(fitRep<Rep>(Kern::Num::integerDiv(num, den), fn, " ticks", "the duration's representation"));
  }
}
}  // namespace detail

// ---- lengths of time (DiffTime and NominalDiffTime alike) ----

// toDuration<std::chrono::milliseconds>(t): floored to a tick.
template <class D, class Tag>
requires detail::isDuration<D>
[[nodiscard]] D toDuration(const TimeLength<Tag>& t) {
  return detail::durationOf<D>(t.picoseconds(), "Data.Time.toDuration");
}

// fromDuration<NominalDiffTime>(1500ms): floored to a picosecond.
template <class T, class Rep, class Period>
requires detail::isTimeLength<T>
[[nodiscard]] T fromDuration(std::chrono::duration<Rep, Period> d) {
  const Kern::Num::Rational tick = Kern::Num::Rational::ratio(Integer(Period::num), Integer(Period::den));
  if constexpr (std::is_floating_point_v<Rep>) {
    return T::fromRational(Kern::Num::rationalFromDouble(static_cast<double>(d.count())) * tick);
  } else {
    return T::fromRational(Kern::Num::Rational(Integer(d.count())) * tick);
  }
}

// ---- days ----

// Day 40587 (1970-01-01) is the system clock's day 0.
[[nodiscard]] std::chrono::sys_days toSysDays(const Day& d);
[[nodiscard]] inline Day fromSysDays(std::chrono::sys_days d) {
  return Day(Integer(d.time_since_epoch().count()) + Integer::IS(40587));
}
[[nodiscard]] std::chrono::year_month_day toYearMonthDay(const Day& d);
[[nodiscard]] Day fromYearMonthDay(const std::chrono::year_month_day& ymd);

// ---- UTC times ----

template <class D>
requires detail::isDuration<D>
[[nodiscard]] std::chrono::sys_time<D> toSysTime(const UTCTime& u) {
  return std::chrono::sys_time<D>(detail::durationOf<D>(utcTimeToPOSIXSeconds(u).picoseconds(), "Data.Time.toSysTime"));
}
template <class D>
[[nodiscard]] UTCTime fromSysTime(std::chrono::sys_time<D> t) {
  return posixSecondsToUTCTime(fromDuration<NominalDiffTime>(t.time_since_epoch()));
}

}  // namespace Data::Time
