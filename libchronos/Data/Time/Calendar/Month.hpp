// Months as one running count: year * 12 + (month of year - 1).
//
// Number 0 is January of year 0, -1 December of year -1. The text form is
// "2024-03" ("-0001-12" before year 0); reading clips the month of year
// ("2024-13" is December 2024).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

class Month {
 public:
  Month() noexcept = default;
  explicit Month(Integer n) noexcept : n_(std::move(n)) {}
  // The running count (the field of MkMonth).
  [[nodiscard]] const Integer& number() const noexcept { return n_; }

  friend bool operator==(const Month& a, const Month& b) noexcept { return a.n_ == b.n_; }
  friend std::strong_ordering operator<=>(const Month& a, const Month& b) noexcept { return a.n_ <=> b.n_; }

 private:
  Integer n_;
};

[[nodiscard]] inline Month MkMonth(Integer n) noexcept { return Month(std::move(n)); }

// The month of year clipped to 1 .. 12.
[[nodiscard]] Month YearMonth(const Integer& year, std::int64_t monthOfYear);
// (year, month of year 1 .. 12), floored.
[[nodiscard]] std::pair<Integer, std::int64_t> monthYearMonth(const Month& m);
template <class K>
decltype(auto) matchYearMonth(const Month& m, K&& k) {
  auto [y, my] = monthYearMonth(m);
  return k(std::move(y), my);
}
[[nodiscard]] std::optional<Month> fromYearMonthValid(const Integer& year, std::int64_t monthOfYear);

// The month's first day plus (day - 1) days: any day is accepted.
[[nodiscard]] Day MonthDay(const Month& m, std::int64_t day);
// (the month of the day, the day's position in it from 1).
[[nodiscard]] std::pair<Month, std::int64_t> dayMonthDay(const Day& d);
template <class K>
decltype(auto) matchMonthDay(const Day& d, K&& k) {
  auto [m, md] = dayMonthDay(d);
  return k(std::move(m), md);
}
[[nodiscard]] std::optional<Day> fromMonthDayValid(const Month& m, std::int64_t day);

[[nodiscard]] inline Month addMonths(const Integer& n, const Month& m) { return Month(m.number() + n); }
[[nodiscard]] inline Integer diffMonths(const Month& a, const Month& b) { return a.number() - b.number(); }

template <>
struct DayPeriod<Month> {
  [[nodiscard]] static Day periodFirstDay(const Month& m);
  [[nodiscard]] static Day periodLastDay(const Month& m);
  [[nodiscard]] static Month dayPeriod(const Day& d);
};

template <>
struct Counted<Month> {
  [[nodiscard]] static const Integer& number(const Month& m) noexcept { return m.number(); }
  [[nodiscard]] static Month make(Integer n) noexcept { return Month(std::move(n)); }
};

}  // namespace Data::Time

namespace Kern {

// "2024-03" at every precedence.
template <>
struct Show<::Data::Time::Month> : ShowDefaults<::Data::Time::Month> {
  static void showsPrec(int d, const ::Data::Time::Month& x, String& out);
};

template <>
struct Hashable<::Data::Time::Month> : HashableBase<::Data::Time::Month, Hashable<::Data::Time::Month>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::Month& x) noexcept {
    return Hashable<Num::Integer>::hashWithSalt(salt, x.number());
  }
};

}  // namespace Kern

namespace Data::Time {
std::ostream& operator<<(std::ostream& os, const Month& x);
// Reads the text form through its reader (Data/Time/Calendar/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, Month& x);
}  // namespace Data::Time

KERN_STD_HASH(Data::Time::Month);
KERN_STD_FORMATTER(Data::Time::Month);
