// Exact lengths of time: an unbounded Integer count of picoseconds.
//
// DiffTime counts leap seconds (it is the time of day inside a UTCTime);
// NominalDiffTime counts every day as 86400 s. The two are distinct types
// over one template, TimeLength<Tag>, with the same arithmetic: + and - are
// exact; *, / and recip work on the counts and round once toward negative
// infinity (a * b = floor(a * b / 10^12) ps, a / b = floor(a * 10^12 / b) ps).
// A machine integer or an Integer converts as whole seconds (fromInteger).
//
// Text: "-", the whole seconds, "." and the fraction without trailing zeros
// when there is one, then "s": "0s", "1.5s", "-0.25s", "0.000000000001s".
// The precedence is ignored. Reading (Data/Time/Clock/Internal/DiffTime/Read.hpp)
// takes a Pico number directly followed by "s".
#pragma once

#include <compare>
#include <cstdint>
#include <utility>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

namespace detail {
inline Integer picosPerSecond() noexcept { return Integer::IS(1000000000000); }
// Feeds picoseconds / 10^12, reduced: its numerator, then its denominator.
[[nodiscard]] std::int64_t hashSecondsFraction(std::int64_t salt, const Integer& picoseconds);
// Reads a time length's text form as its count of picoseconds into ps (Clock.cpp).
std::istream& readPicoseconds(std::istream& is, Integer& ps);
}  // namespace detail

template <class Tag>
class TimeLength {
 public:
  TimeLength() noexcept = default;
  // Whole seconds.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) explicit TimeLength(T seconds)
      : ps_(Integer(seconds) * detail::picosPerSecond()) {}
  explicit TimeLength(const Integer& seconds) : ps_(seconds * detail::picosPerSecond()) {}
  [[nodiscard]] static TimeLength fromPicoseconds(Integer ps) noexcept {
    TimeLength t;
    t.ps_ = std::move(ps);
    return t;
  }
  // floor(r * 10^12) picoseconds: toward negative infinity, never to nearest.
  [[nodiscard]] static TimeLength fromRational(const Rational& r) {
    return fromPicoseconds(Kern::Num::integerDiv(r.numerator() * detail::picosPerSecond(), r.denominator()));
  }
  // The exact value of d, rounded down to a picosecond.
  [[nodiscard]] static TimeLength fromDouble(double d) { return fromRational(Kern::Num::rationalFromDouble(d)); }
  [[nodiscard]] static TimeLength fromPico(const Kern::Num::Pico& p) noexcept { return fromPicoseconds(p.raw()); }

  [[nodiscard]] const Integer& picoseconds() const noexcept { return ps_; }
  // The same count as seconds with twelve decimals.
  [[nodiscard]] Kern::Num::Pico toPico() const noexcept { return Kern::Num::Pico::MkFixed(ps_); }
  [[nodiscard]] Rational toRational() const { return Rational::ratio(ps_, detail::picosPerSecond()); }
  [[nodiscard]] double toDouble() const { return Kern::Num::rationalToDouble(toRational()); }
  // The same count in the other type.
  template <class Other>
  [[nodiscard]] TimeLength<Other> as() const noexcept {
    return TimeLength<Other>::fromPicoseconds(ps_);
  }

  TimeLength& operator+=(const TimeLength& o) {
    ps_ += o.ps_;
    return *this;
  }
  TimeLength& operator-=(const TimeLength& o) {
    ps_ -= o.ps_;
    return *this;
  }

  [[nodiscard]] friend TimeLength operator+(const TimeLength& a, const TimeLength& b) {
    return fromPicoseconds(a.ps_ + b.ps_);
  }
  [[nodiscard]] friend TimeLength operator-(const TimeLength& a, const TimeLength& b) {
    return fromPicoseconds(a.ps_ - b.ps_);
  }
  [[nodiscard]] friend TimeLength operator-(const TimeLength& a) { return fromPicoseconds(-a.ps_); }
  [[nodiscard]] friend TimeLength operator*(const TimeLength& a, const TimeLength& b) {
    return fromPicoseconds(Kern::Num::integerDiv(a.ps_ * b.ps_, detail::picosPerSecond()));
  }
  // A zero divisor raises divide by zero before any arithmetic.
  [[nodiscard]] friend TimeLength operator/(const TimeLength& a, const TimeLength& b) {
    if (Kern::Num::integerIsZero(b.ps_)) Kern::raiseDivZero();
    return fromPicoseconds(Kern::Num::integerDiv(a.ps_ * detail::picosPerSecond(), b.ps_));
  }
  [[nodiscard]] friend bool operator==(const TimeLength& a, const TimeLength& b) noexcept { return a.ps_ == b.ps_; }
  [[nodiscard]] friend std::strong_ordering operator<=>(const TimeLength& a, const TimeLength& b) noexcept {
    return a.ps_ <=> b.ps_;
  }
  friend std::ostream& operator<<(std::ostream& os, const TimeLength& x) { return Kern::showTo(os, x); }
  // Reads the text form through its reader (Data/Time/Clock/Internal/DiffTime/Read.hpp);
  // failbit and x unchanged when none reads.
  friend std::istream& operator>>(std::istream& is, TimeLength& x) { return detail::readPicoseconds(is, x.ps_); }

 private:
  Integer ps_;
};

struct DiffTimeTag;
struct NominalDiffTimeTag;
using DiffTime = TimeLength<DiffTimeTag>;
using NominalDiffTime = TimeLength<NominalDiffTimeTag>;

[[nodiscard]] inline DiffTime secondsToDiffTime(const Integer& n) { return DiffTime(n); }
[[nodiscard]] inline DiffTime picosecondsToDiffTime(const Integer& p) { return DiffTime::fromPicoseconds(p); }
[[nodiscard]] inline Integer diffTimeToPicoseconds(const DiffTime& t) { return t.picoseconds(); }
[[nodiscard]] inline NominalDiffTime secondsToNominalDiffTime(const Kern::Num::Pico& s) {
  return NominalDiffTime::fromPico(s);
}
[[nodiscard]] inline Kern::Num::Pico nominalDiffTimeToSeconds(const NominalDiffTime& t) { return t.toPico(); }
// 86400 s.
[[nodiscard]] inline NominalDiffTime nominalDay() { return NominalDiffTime::fromPicoseconds(Integer::IS(86400000000000000)); }
// The same picosecond count in the other type.
[[nodiscard]] inline NominalDiffTime toNominalDiffTime(const DiffTime& t) { return t.as<NominalDiffTimeTag>(); }
[[nodiscard]] inline DiffTime toDiffTime(const NominalDiffTime& t) { return t.as<DiffTimeTag>(); }

template <class Tag>
[[nodiscard]] TimeLength<Tag> abs(const TimeLength<Tag>& t) {
  return TimeLength<Tag>::fromPicoseconds(Kern::Num::integerAbs(t.picoseconds()));
}
// -1 s, 0 or 1 s.
template <class Tag>
[[nodiscard]] TimeLength<Tag> signum(const TimeLength<Tag>& t) {
  return TimeLength<Tag>(Kern::Num::integerSignumRaw(t.picoseconds()));
}
// floor(10^24 / a) picoseconds; zero raises divide by zero.
template <class Tag>
[[nodiscard]] TimeLength<Tag> recip(const TimeLength<Tag>& t) {
  return TimeLength<Tag>::fromPicoseconds(
      Kern::Num::integerDiv(detail::picosPerSecond() * detail::picosPerSecond(), t.picoseconds()));
}

// Whole seconds: toward negative infinity, positive infinity, zero, and to
// the nearest with halves to even.
template <class Tag>
[[nodiscard]] Integer floor(const TimeLength<Tag>& t) {
  return Kern::Num::integerDiv(t.picoseconds(), detail::picosPerSecond());
}
template <class Tag>
[[nodiscard]] Integer ceiling(const TimeLength<Tag>& t) {
  return Kern::Num::fixedCeiling(t.toPico());
}
template <class Tag>
[[nodiscard]] Integer truncate(const TimeLength<Tag>& t) {
  return Kern::Num::integerQuot(t.picoseconds(), detail::picosPerSecond());
}
template <class Tag>
[[nodiscard]] Integer round(const TimeLength<Tag>& t) {
  return Kern::Num::fixedRound(t.toPico());
}
// (truncate t, t - that many seconds): the remainder has t's sign.
template <class Tag>
[[nodiscard]] std::pair<Integer, TimeLength<Tag>> properFraction(const TimeLength<Tag>& t) {
  auto [q, r] = Kern::Num::integerQuotRem(t.picoseconds(), detail::picosPerSecond());
  return {std::move(q), TimeLength<Tag>::fromPicoseconds(std::move(r))};
}

template <class Tag>
[[nodiscard]] Rational toRationalOf(const TimeLength<Tag>& t) {
  return t.toRational();
}
template <class Tag>
[[nodiscard]] TimeLength<Tag> scaleByInteger(const TimeLength<Tag>& t, const Integer& q) {
  return TimeLength<Tag>::fromPicoseconds(t.picoseconds() * q);
}

// The enumerations step by picoseconds: succ of 1 s is 1.000000000001 s.
template <class Tag>
struct Counted<TimeLength<Tag>> {
  [[nodiscard]] static const Integer& number(const TimeLength<Tag>& t) noexcept { return t.picoseconds(); }
  [[nodiscard]] static TimeLength<Tag> make(Integer n) noexcept { return TimeLength<Tag>::fromPicoseconds(std::move(n)); }
};

namespace detail {
void appendTimeLength(const Integer& ps, Kern::String& out);
}  // namespace detail

}  // namespace Data::Time

namespace Kern {

template <class Tag>
struct Show<::Data::Time::TimeLength<Tag>> : ShowDefaults<::Data::Time::TimeLength<Tag>> {
  static void showsPrec(int, const ::Data::Time::TimeLength<Tag>& x, String& out) {
    ::Data::Time::detail::appendTimeLength(x.picoseconds(), out);
  }
};

template <class Tag>
struct Hashable<::Data::Time::TimeLength<Tag>>
    : HashableBase<::Data::Time::TimeLength<Tag>, Hashable<::Data::Time::TimeLength<Tag>>> {
  // The seconds as a fraction in lowest terms, denominator positive: the
  // numerator, then the denominator (1.5 s feeds 3, then 2).
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::TimeLength<Tag>& x) {
    return ::Data::Time::detail::hashSecondsFraction(salt, x.picoseconds());
  }
};

}  // namespace Kern

template <class Tag>
struct std::hash<Data::Time::TimeLength<Tag>> : Kern::StdHash<Data::Time::TimeLength<Tag>> {};
