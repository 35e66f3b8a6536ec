// Quarters as one running count: year * 4 + (quarter of year - 1), and the
// four quarters of a year.
//
// QuarterOfYear's toEnum takes any Int modulo 4 (0 is Q4); its succ, pred
// and enumFrom/enumFromThen wrap, while enumFromTo and enumFromThenTo count
// the numbers 1 .. 4 without wrapping. Text: "2024-Q1", "-0001-Q4".
#pragma once

#include <compare>
#include <cstdint>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Enumeration.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/OrdinalDate.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Ix.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

// The values 1 .. 4 are relied on below: fromEnum, the index positions, the hash and the shown
// digit are all taken straight from them.
enum class QuarterOfYear : std::uint8_t { Q1 = 1, Q2, Q3, Q4 };

[[nodiscard]] constexpr QuarterOfYear quarterOfYearFromInt(std::int64_t n) noexcept {
  // The floored remainder is 0 .. 3, and 0 stands for Q4 because the quarters count from 1: 4
  // gives Q4, 5 gives Q1 and -1 gives Q3.
  std::int64_t r = detail::floorMod(n, 4);
  return QuarterOfYear(r == 0 ? 4 : r);
}
// T cannot be deduced from the argument, so callers name it, as in toEnum<QuarterOfYear>(5); the
// constraint lets other types have their own toEnum.
template <class T>
requires std::same_as<T, QuarterOfYear> [[nodiscard]] constexpr QuarterOfYear toEnum(std::int64_t n) noexcept {
  return quarterOfYearFromInt(n);
}
[[nodiscard]] constexpr std::int64_t fromEnum(QuarterOfYear q) noexcept { return std::int64_t(q); }
// Wraps through quarterOfYearFromInt: Q4 gives 5, which is Q1, and pred turns Q1 into 0, which is
// Q4.
[[nodiscard]] constexpr QuarterOfYear succ(QuarterOfYear q) noexcept { return quarterOfYearFromInt(fromEnum(q) + 1); }
[[nodiscard]] constexpr QuarterOfYear pred(QuarterOfYear q) noexcept { return quarterOfYearFromInt(fromEnum(q) - 1); }
inline constexpr QuarterOfYear minBoundQuarterOfYear = QuarterOfYear::Q1;
inline constexpr QuarterOfYear maxBoundQuarterOfYear = QuarterOfYear::Q4;
[[nodiscard]] Enumeration<QuarterOfYear> enumFrom(QuarterOfYear a);
[[nodiscard]] Enumeration<QuarterOfYear> enumFromThen(QuarterOfYear a, QuarterOfYear b);
[[nodiscard]] Enumeration<QuarterOfYear> enumFromTo(QuarterOfYear a, QuarterOfYear b);
[[nodiscard]] Enumeration<QuarterOfYear> enumFromThenTo(QuarterOfYear a, QuarterOfYear b, QuarterOfYear c);

// Holds nothing but the running count, so every Integer is a valid quarter, comparison follows
// time order, and adding or subtracting quarters needs no carry between year and quarter.
class Quarter {
 public:
  Quarter() noexcept = default;
  explicit Quarter(Integer n) noexcept : n_(std::move(n)) {}
  // The reference points into this object, so it must not outlive it; copy the number when the
  // Quarter is a temporary.
  [[nodiscard]] const Integer& number() const noexcept { return n_; }

  friend bool operator==(const Quarter& a, const Quarter& b) noexcept { return a.n_ == b.n_; }
  friend std::strong_ordering operator<=>(const Quarter& a, const Quarter& b) noexcept { return a.n_ <=> b.n_; }

 private:
  Integer n_;
};

[[nodiscard]] inline Quarter MkQuarter(Integer n) noexcept { return Quarter(std::move(n)); }

// Nothing needs clipping because q is already one of four values. (2024, Q3) gives 8096 + 2 =
// 8098, and (-1, Q4) gives -4 + 3 = -1.
[[nodiscard]] inline Quarter YearQuarter(const Integer& year, QuarterOfYear q) {
  return Quarter(year * Integer::IS(4) + Integer::IS(fromEnum(q) - 1));
}
[[nodiscard]] std::pair<Integer, QuarterOfYear> quarterYearQuarter(const Quarter& q);
template <class K>
decltype(auto) matchYearQuarter(const Quarter& q, K&& k) {
  // The year is a local of this call, so k must not return a reference to it: decltype(auto) would
  // pass that reference on to the caller.
  auto [y, qy] = quarterYearQuarter(q);
  return k(std::move(y), qy);
}

// Up to 3 is Q1, up to 6 Q2, up to 9 Q3, else Q4.
[[nodiscard]] constexpr QuarterOfYear monthOfYearQuarter(std::int64_t m) noexcept {
  return m <= 3 ? QuarterOfYear::Q1 : m <= 6 ? QuarterOfYear::Q2 : m <= 9 ? QuarterOfYear::Q3 : QuarterOfYear::Q4;
}
[[nodiscard]] Quarter monthQuarter(const Month& m);
// Goes through the day's month, so the calendar conversion happens in DayPeriod<Month>.
[[nodiscard]] Quarter dayQuarter(const Day& d);

// The quarter's first day plus (day - 1) days: any day is accepted.
[[nodiscard]] Day QuarterDay(const Quarter& q, std::int64_t day);
// The inverse of QuarterDay, with positions from 1: 2024-02-01 is day 32 of 2024-Q1.
[[nodiscard]] std::pair<Quarter, std::int64_t> dayQuarterDay(const Day& d);
template <class K>
decltype(auto) matchQuarterDay(const Day& d, K&& k) {
  auto [q, qd] = dayQuarterDay(d);
  return k(std::move(q), qd);
}

// n may be negative. Adding diffQuarters(a, b) to b gives a back.
[[nodiscard]] inline Quarter addQuarters(const Integer& n, const Quarter& q) { return Quarter(q.number() + n); }
[[nodiscard]] inline Integer diffQuarters(const Quarter& a, const Quarter& b) { return a.number() - b.number(); }

template <>
struct DayPeriod<Quarter> {
  [[nodiscard]] static Day periodFirstDay(const Quarter& q);
  [[nodiscard]] static Day periodLastDay(const Quarter& q);
  // Forwards to dayQuarter, which therefore must not be written in terms of this function.
  [[nodiscard]] static Quarter dayPeriod(const Day& d) { return dayQuarter(d); }
};

// Gives access to the bare count; make(number(q)) equals q.
template <>
struct Counted<Quarter> {
  [[nodiscard]] static const Integer& number(const Quarter& q) noexcept { return q.number(); }
  [[nodiscard]] static Quarter make(Integer n) noexcept { return Quarter(std::move(n)); }
};

}  // namespace Data::Time

namespace Kern {

namespace detail {
// Positions count from 0, so Q1 .. Q4 are 0 .. 3. QuarterVal is the inverse.
struct QuarterPos {
  std::int64_t operator()(::Data::Time::QuarterOfYear q) const noexcept { return std::int64_t(q) - 1; }
};
// A plain cast without wrapping, so p must be in 0 .. 3.
struct QuarterVal {
  ::Data::Time::QuarterOfYear operator()(std::int64_t p) const noexcept { return ::Data::Time::QuarterOfYear(p + 1); }
};
}  // namespace detail

template <>
struct Ix<::Data::Time::QuarterOfYear>
    : detail::IxEnum<::Data::Time::QuarterOfYear, detail::QuarterPos, detail::QuarterVal> {
  // The order of the bounds is not checked: (Q2, Q4) gives 3, but (Q3, Q1) gives -1, so callers
  // must pass an ordered pair.
  [[nodiscard]] static std::int64_t unsafeRangeSize(const Bounds<::Data::Time::QuarterOfYear>& b) noexcept {
    return std::int64_t(b.second) - std::int64_t(b.first) + 1;
  }
};

// "Q1" .. "Q4" at every precedence.
template <>
struct Show<::Data::Time::QuarterOfYear> : ShowDefaults<::Data::Time::QuarterOfYear> {
  static void showsPrec(int, ::Data::Time::QuarterOfYear x, String& out) {
    out.push_back(U'Q');
    // One added digit is enough because the values stay within 1 .. 4.
    out.push_back(Char(U'0' + int(x)));
  }
};
// "2024-Q1" at every precedence.
template <>
struct Show<::Data::Time::Quarter> : ShowDefaults<::Data::Time::Quarter> {
  static void showsPrec(int d, const ::Data::Time::Quarter& x, String& out);
};

template <>
struct Hashable<::Data::Time::QuarterOfYear>
    : HashableBase<::Data::Time::QuarterOfYear, Hashable<::Data::Time::QuarterOfYear>> {
  static std::int64_t hashWithSalt(std::int64_t salt, ::Data::Time::QuarterOfYear x) noexcept {
    return hashInt(salt, std::int64_t(x));
  }
};
template <>
struct Hashable<::Data::Time::Quarter> : HashableBase<::Data::Time::Quarter, Hashable<::Data::Time::Quarter>> {
  // Hashes just the field that == compares, so equal quarters hash alike.
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::Quarter& x) noexcept {
    return Hashable<Num::Integer>::hashWithSalt(salt, x.number());
  }
};

}  // namespace Kern

namespace Data::Time {
std::ostream& operator<<(std::ostream& os, QuarterOfYear x);
std::ostream& operator<<(std::ostream& os, const Quarter& x);
// Reads the text form through its reader (Data/Time/Calendar/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, QuarterOfYear& x);
std::istream& operator>>(std::istream& is, Quarter& x);
}  // namespace Data::Time

KERN_STD_HASH(Data::Time::QuarterOfYear);
KERN_STD_HASH(Data::Time::Quarter);
KERN_STD_FORMATTER(Data::Time::Quarter);
