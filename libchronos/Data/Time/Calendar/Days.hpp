// Days: dates as modified Julian day numbers, and periods of days.
//
// A Day is an unbounded Integer count of days; day 0 is 17 November 1858
// (proleptic Gregorian). Realistic dates are one-word Integers, so their
// arithmetic never reaches GMP.
//
// DayPeriod<P> is the trait of the period types (a day, a Gregorian year as
// an Integer, Month, Quarter): periodFirstDay, periodLastDay, dayPeriod.
// The counted types (Day, Month, Quarter) share their enumerations and
// index interface through Counted<T>: the value's Integer number and back.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <Data/Time/Calendar/Enumeration.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Ix.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

using Kern::Num::Integer;

class Day {
 public:
  Day() noexcept = default;
  explicit Day(Integer mjd) noexcept : n_(std::move(mjd)) {}
  [[nodiscard]] const Integer& toModifiedJulianDay() const noexcept { return n_; }

  friend bool operator==(const Day& a, const Day& b) noexcept { return a.n_ == b.n_; }
  friend std::strong_ordering operator<=>(const Day& a, const Day& b) noexcept { return a.n_ <=> b.n_; }

 private:
  Integer n_;
};

[[nodiscard]] inline Day ModifiedJulianDay(Integer mjd) noexcept { return Day(std::move(mjd)); }
[[nodiscard]] inline const Integer& toModifiedJulianDay(const Day& d) noexcept { return d.toModifiedJulianDay(); }
// The count comes first.
[[nodiscard]] inline Day addDays(const Integer& n, const Day& d) { return Day(d.toModifiedJulianDay() + n); }
// a - b: positive when a is later.
[[nodiscard]] inline Integer diffDays(const Day& a, const Day& b) {
  return a.toModifiedJulianDay() - b.toModifiedJulianDay();
}

// ---- checked machine-integer steps ----

namespace detail {
// Floored division and its remainder (the sign of the divisor).
[[nodiscard]] constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
[[nodiscard]] constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r = a % b;
  return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}
[[noreturn]] void succIntError();
[[noreturn]] void predIntError();
// The index error of the counted types: "Ix{Integer}.index: Index (i) out of range ((l,h))".
[[noreturn]] void integerIndexError(const Integer& l, const Integer& h, const Integer& i);
}  // namespace detail
[[nodiscard]] inline std::int64_t succInt(std::int64_t i) {
  if (i == INT64_MAX) [[unlikely]]
    detail::succIntError();
  return i + 1;
}
[[nodiscard]] inline std::int64_t predInt(std::int64_t i) {
  if (i == INT64_MIN) [[unlikely]]
    detail::predIntError();
  return i - 1;
}

// ---- periods ----

template <class P, class = void>
struct DayPeriod;

template <class P>
concept DayPeriodType = requires(const P& p, const Day& d) {
  { DayPeriod<P>::periodFirstDay(p) } -> std::convertible_to<Day>;
  { DayPeriod<P>::periodLastDay(p) } -> std::convertible_to<Day>;
  { DayPeriod<P>::dayPeriod(d) } -> std::convertible_to<P>;
};

template <>
struct DayPeriod<Day> {
  [[nodiscard]] static Day periodFirstDay(const Day& d) { return d; }
  [[nodiscard]] static Day periodLastDay(const Day& d) { return d; }
  [[nodiscard]] static Day dayPeriod(const Day& d) { return d; }
};

template <DayPeriodType P>
[[nodiscard]] Day periodFirstDay(const P& p) {
  return DayPeriod<P>::periodFirstDay(p);
}
template <DayPeriodType P>
[[nodiscard]] Day periodLastDay(const P& p) {
  return DayPeriod<P>::periodLastDay(p);
}
template <DayPeriodType P>
[[nodiscard]] P dayPeriod(const Day& d) {
  return DayPeriod<P>::dayPeriod(d);
}

// Every day of the period, ascending; empty when the first is after the last.
template <DayPeriodType P>
[[nodiscard]] std::vector<Day> periodAllDays(const P& p) {
  Day last = periodLastDay(p);
  std::vector<Day> out;
  for (Day d = periodFirstDay(p); d <= last; d = addDays(Integer::IS(1), d)) out.push_back(d);
  return out;
}
template <DayPeriodType P>
[[nodiscard]] std::int64_t periodLength(const P& p) {
  return succInt(Kern::Num::integerToInt(diffDays(periodLastDay(p), periodFirstDay(p))));
}
// (the period of d, d's position in it from 1).
template <DayPeriodType P>
[[nodiscard]] std::pair<P, std::int64_t> periodFromDay(const Day& d) {
  P q = dayPeriod<P>(d);
  std::int64_t i = succInt(Kern::Num::integerToInt(diffDays(d, periodFirstDay(q))));
  return {std::move(q), i};
}
// The first day moved by i - 1 days; i is not limited to the period.
template <DayPeriodType P>
[[nodiscard]] Day periodToDay(const P& p, std::int64_t i) {
  return addDays(Integer(predInt(i)), periodFirstDay(p));
}
template <DayPeriodType P>
[[nodiscard]] std::optional<Day> periodToDayValid(const P& p, std::int64_t i) {
  Day d = periodToDay(p, i);
  if (periodFromDay<P>(d).first == p) return d;
  return std::nullopt;
}

// ---- the counted types: Integer enumerations and indexing ----

template <class T>
struct Counted;
template <>
struct Counted<Day> {
  [[nodiscard]] static const Integer& number(const Day& d) noexcept { return d.toModifiedJulianDay(); }
  [[nodiscard]] static Day make(Integer n) noexcept { return Day(std::move(n)); }
};
template <class T>
concept CountedType = requires(const T& x, Integer n) {
  { Counted<T>::number(x) } -> std::convertible_to<Integer>;
  { Counted<T>::make(n) } -> std::same_as<T>;
};

namespace detail {
// The numbers from a by step, while they are not past the limit (above it for
// a step of zero or more, below it for a negative step).
template <CountedType T>
Enumeration<T> countedFrom(const T& a, Integer step, std::optional<Integer> limit) {
  const bool up = !Kern::Num::integerIsNegative(step);
  auto within = [limit, up](const Integer& n) { return !limit || (up ? n <= *limit : n >= *limit); };
  if (!within(Counted<T>::number(a))) return Enumeration<T>();
  return Enumeration<T>(a, [step, within](const T& x, std::int64_t) -> std::optional<T> {
    Integer n = Counted<T>::number(x) + step;
    if (!within(n)) return std::nullopt;
    return Counted<T>::make(std::move(n));
  });
}
}  // namespace detail

template <CountedType T>
[[nodiscard]] T succ(const T& x) {
  return Counted<T>::make(Counted<T>::number(x) + Integer::IS(1));
}
template <CountedType T>
[[nodiscard]] T pred(const T& x) {
  return Counted<T>::make(Counted<T>::number(x) - Integer::IS(1));
}
template <CountedType T>
[[nodiscard]] T toEnum(std::int64_t n) {
  return Counted<T>::make(Integer(n));
}
// The number's low 64 bits.
template <CountedType T>
[[nodiscard]] std::int64_t fromEnum(const T& x) {
  return Kern::Num::integerToInt(Counted<T>::number(x));
}
template <CountedType T>
[[nodiscard]] Enumeration<T> enumFrom(const T& a) {
  return detail::countedFrom(a, Integer::IS(1), std::nullopt);
}
template <CountedType T>
[[nodiscard]] Enumeration<T> enumFromThen(const T& a, const T& b) {
  return detail::countedFrom(a, Counted<T>::number(b) - Counted<T>::number(a), std::nullopt);
}
template <CountedType T>
[[nodiscard]] Enumeration<T> enumFromTo(const T& a, const T& c) {
  return detail::countedFrom(a, Integer::IS(1), Counted<T>::number(c));
}
template <CountedType T>
[[nodiscard]] Enumeration<T> enumFromThenTo(const T& a, const T& b, const T& c) {
  return detail::countedFrom(a, Counted<T>::number(b) - Counted<T>::number(a), Counted<T>::number(c));
}

}  // namespace Data::Time

namespace Kern {

// Indexing on the numbers; the unchecked index and range size are the
// checked ones, so reversed bounds raise there too.
template <class T>
struct Ix<T, std::enable_if_t<::Data::Time::CountedType<T>>> {
  using C = ::Data::Time::Counted<T>;
  [[nodiscard]] static bool inRange(const Bounds<T>& b, const T& i) noexcept {
    return C::number(b.first) <= C::number(i) && C::number(i) <= C::number(b.second);
  }
  [[nodiscard]] static std::int64_t index(const Bounds<T>& b, const T& i) {
    if (!inRange(b, i)) [[unlikely]]
      ::Data::Time::detail::integerIndexError(C::number(b.first), C::number(b.second), C::number(i));
    const Num::Integer d = C::number(i) - C::number(b.first);
    // An offset past the machine integers is an overflow, not a wrapped offset.
    if (d > Num::Integer(INT64_MAX)) [[unlikely]]
      Kern::detail::ixSizeOverflow();
    return Num::integerToInt(d);
  }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<T>& b, const T& i) { return index(b, i); }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<T>& b) {
    if (C::number(b.second) < C::number(b.first)) return 0;
    const Num::Integer d = C::number(b.second) - C::number(b.first);
    if (d >= Num::Integer(INT64_MAX)) [[unlikely]]
      Kern::detail::ixSizeOverflow();
    return Num::integerToInt(d) + 1;
  }
  [[nodiscard]] static std::int64_t unsafeRangeSize(const Bounds<T>& b) { return index(b, b.second) + 1; }
  [[nodiscard]] static std::vector<T> range(const Bounds<T>& b) {
    return ::Data::Time::enumFromTo(b.first, b.second).toVector();
  }
};

// The Gregorian date ("1858-11-17") at every precedence.
template <>
struct Show<::Data::Time::Day> : ShowDefaults<::Data::Time::Day> {
  static void showsPrec(int d, const ::Data::Time::Day& x, String& out);
};

template <>
struct Hashable<::Data::Time::Day> : HashableBase<::Data::Time::Day, Hashable<::Data::Time::Day>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::Day& x) noexcept {
    return Hashable<Num::Integer>::hashWithSalt(salt, x.toModifiedJulianDay());
  }
};

}  // namespace Kern

namespace Data::Time {
std::ostream& operator<<(std::ostream& os, const Day& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, Day& x);
}  // namespace Data::Time

KERN_STD_HASH(Data::Time::Day);
KERN_STD_FORMATTER(Data::Time::Day);
