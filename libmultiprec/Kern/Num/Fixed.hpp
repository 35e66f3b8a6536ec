// Fixed-point decimals: an Integer count of 1/Res units.
//
// Fixed<Res> holds the value times its resolution Res (a count of steps;
// `MkFixed` takes it, `raw()` gives it). The resolutions have names:
// E0 (Uni) ... E12 (Pico), E14, E16. Sums and differences are exact;
// products, quotients, reciprocals and conversions from rationals round
// once toward negative infinity to a whole step:
//   a * b = floor(a.raw * b.raw / Res), a / b = floor(a.raw * Res / b.raw).
// floor, ceiling, truncate and round (halves to even) give Integers.
//
// Text: showFixed(chop, x) writes "-", the whole units, then "." and the
// fraction with as many digits as Res needs (ceiling of log10 Res); with chop
// set the trailing zeros are cut and a zero fraction writes no point
// ("5.5", "10"). Show is showFixed without chopping ("5.500000000000" for a
// Pico), a negative value in parentheses above precedence 6.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Show.hpp>

namespace Kern::Num {

inline constexpr std::uint64_t E0 = 1;
inline constexpr std::uint64_t E1 = 10;
inline constexpr std::uint64_t E2 = 100;
inline constexpr std::uint64_t E3 = 1000;
inline constexpr std::uint64_t E6 = 1000000;
inline constexpr std::uint64_t E9 = 1000000000;
inline constexpr std::uint64_t E12 = 1000000000000;
inline constexpr std::uint64_t E14 = 100000000000000;
inline constexpr std::uint64_t E16 = 10000000000000000;

namespace detail {
// Appends the fixed-point text of raw / res (see showFixed).
void appendFixed(bool chop, const Integer& raw, std::uint64_t res, String& out);
// The decimals of a fraction at resolution res (the least k with 10^k >= res), and 10^k.
[[nodiscard]] std::pair<int, Integer> fractionDigits(std::uint64_t res);
// Reads a Fixed of resolution res as its step count into raw (Fixed/Read.cpp).
std::istream& readFixedRaw(std::istream& is, std::uint64_t res, Integer& raw);
// The step count of an optional "-", decimal digits and optionally "." and
// decimal digits, as the reader takes it; other text raises ErrorCall.
[[nodiscard]] Integer fixedRawFromDecimal(std::string_view s, std::uint64_t res);
}  // namespace detail

template <std::uint64_t Res>
requires(Res > 0 && Res <= std::uint64_t(INT64_MAX)) class Fixed {
 public:
  static constexpr std::uint64_t resolution = Res;
  [[nodiscard]] static Integer resolutionInteger() noexcept { return Integer::IS(std::int64_t(Res)); }

  Fixed() noexcept = default;
  // A whole number of units (fromInteger).
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Fixed(T n) : raw_(integerMul(Integer(n), resolutionInteger())) {}
  [[nodiscard]] static Fixed fromInteger(const Integer& n) { return MkFixed(integerMul(n, resolutionInteger())); }
  // The value of raw steps.
  [[nodiscard]] static Fixed MkFixed(Integer raw) noexcept {
    Fixed f;
    f.raw_ = std::move(raw);
    return f;
  }
  // The exact value of d floored to a step (fixedFromDouble); infinities and
  // NaN raise overflow.
  explicit Fixed(double d) : Fixed(fromRational(rationalFromDouble(d))) {}
  // "-1.25", "007", "3.14159": what the reader reads, without its spaces
  // and parentheses; decimals past Res are cut, as the reader cuts them
  // (toward zero). Other text raises ErrorCall.
  explicit Fixed(std::string_view decimal) : raw_(detail::fixedRawFromDecimal(decimal, Res)) {}
  // The nearest double, ties to even (fixedToDouble).
  explicit operator double() const { return rationalToDouble(toRational()); }

  // floor(r * Res) steps.
  [[nodiscard]] static Fixed fromRational(const Rational& r) {
    return MkFixed(integerDiv(integerMul(r.numerator(), resolutionInteger()), r.denominator()));
  }

  [[nodiscard]] const Integer& raw() const noexcept { return raw_; }
  // raw / Res, reduced.
  [[nodiscard]] Rational toRational() const { return Rational::ratio(raw_, resolutionInteger()); }

  Fixed& operator+=(const Fixed& o) {
    raw_ += o.raw_;
    return *this;
  }
  Fixed& operator-=(const Fixed& o) {
    raw_ -= o.raw_;
    return *this;
  }
  Fixed& operator*=(const Fixed& o) { return *this = *this * o; }
  Fixed& operator/=(const Fixed& o) { return *this = *this / o; }

  [[nodiscard]] friend Fixed operator+(const Fixed& a, const Fixed& b) { return MkFixed(integerAdd(a.raw_, b.raw_)); }
  [[nodiscard]] friend Fixed operator-(const Fixed& a, const Fixed& b) { return MkFixed(integerSub(a.raw_, b.raw_)); }
  [[nodiscard]] friend Fixed operator-(const Fixed& a) { return MkFixed(integerNegate(a.raw_)); }
  [[nodiscard]] friend Fixed operator*(const Fixed& a, const Fixed& b) {
    return MkFixed(integerDiv(integerMul(a.raw_, b.raw_), resolutionInteger()));
  }
  // A zero divisor raises divide by zero before any arithmetic.
  [[nodiscard]] friend Fixed operator/(const Fixed& a, const Fixed& b) {
    if (integerIsZero(b.raw_)) Kern::raiseDivZero();
    return MkFixed(integerDiv(integerMul(a.raw_, resolutionInteger()), b.raw_));
  }
  [[nodiscard]] friend bool operator==(const Fixed& a, const Fixed& b) noexcept { return a.raw_ == b.raw_; }
  [[nodiscard]] friend std::strong_ordering operator<=>(const Fixed& a, const Fixed& b) noexcept {
    return a.raw_ <=> b.raw_;
  }
  // Writes the text form (Show).
  friend std::ostream& operator<<(std::ostream& os, const Fixed& x) { return Kern::showTo(os, x); }
  // Reads a decimal literal through its reader (Kern/Num/Fixed/Read.hpp);
  // failbit and x unchanged when none reads.
  friend std::istream& operator>>(std::istream& is, Fixed& x) { return detail::readFixedRaw(is, Res, x.raw_); }

 private:
  Integer raw_;
};

using Uni = Fixed<E0>;
using Deci = Fixed<E1>;
using Centi = Fixed<E2>;
using Milli = Fixed<E3>;
using Micro = Fixed<E6>;
using Nano = Fixed<E9>;
using Pico = Fixed<E12>;

template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedAbs(const Fixed<R>& x) {
  return Fixed<R>::MkFixed(integerAbs(x.raw()));
}
// -1, 0 or 1 units.
template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedSignum(const Fixed<R>& x) {
  return Fixed<R>::MkFixed(Integer::IS(integerSignumRaw(x.raw()) * std::int64_t(R)));
}
// floor(Res^2 / raw) steps; zero raises divide by zero.
template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedRecip(const Fixed<R>& x) {
  Integer r = Fixed<R>::resolutionInteger();
  return Fixed<R>::MkFixed(integerDiv(integerMul(r, r), x.raw()));
}
template <std::uint64_t R>
[[nodiscard]] Rational fixedToRational(const Fixed<R>& x) {
  return x.toRational();
}
template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedFromRational(const Rational& r) {
  return Fixed<R>::fromRational(r);
}
// The value at another resolution, rounded toward negative infinity.
template <std::uint64_t To, std::uint64_t From>
[[nodiscard]] Fixed<To> fixedConvert(const Fixed<From>& x) {
  if constexpr (To == From) {
    return x;
  } else if constexpr (To % From == 0) {
    return Fixed<To>::MkFixed(integerMul(x.raw(), Integer::IS(std::int64_t(To / From))));
  } else if constexpr (From % To == 0) {
    return Fixed<To>::MkFixed(integerDiv(x.raw(), Integer::IS(std::int64_t(From / To))));
  } else {
    return Fixed<To>::fromRational(x.toRational());
  }
}

// ---- rounding to an Integer ----

template <std::uint64_t R>
[[nodiscard]] Integer fixedFloor(const Fixed<R>& x) {
  return integerDiv(x.raw(), Fixed<R>::resolutionInteger());
}
template <std::uint64_t R>
[[nodiscard]] Integer fixedCeiling(const Fixed<R>& x) {
  return integerNegate(integerDiv(integerNegate(x.raw()), Fixed<R>::resolutionInteger()));
}
template <std::uint64_t R>
[[nodiscard]] Integer fixedTruncate(const Fixed<R>& x) {
  return integerQuot(x.raw(), Fixed<R>::resolutionInteger());
}
// To the nearest integer, halves to the even one.
template <std::uint64_t R>
[[nodiscard]] Integer fixedRound(const Fixed<R>& x) {
  auto [q, r] = integerDivMod(x.raw(), Fixed<R>::resolutionInteger());
  Kern::Ordering c = integerCompare(integerShiftL(r, 1), Fixed<R>::resolutionInteger());
  if (c == Kern::Ordering::LT || (c == Kern::Ordering::EQ && !integerTestBit(q, 0))) return q;
  return integerAdd(q, Integer::IS(1));
}
// (truncate x, x - truncate x): the remainder has x's sign.
template <std::uint64_t R>
[[nodiscard]] std::pair<Integer, Fixed<R>> fixedProperFraction(const Fixed<R>& x) {
  auto [q, r] = integerQuotRem(x.raw(), Fixed<R>::resolutionInteger());
  return {std::move(q), Fixed<R>::MkFixed(std::move(r))};
}

// Floored division of reals (div', mod', divMod'): floor(x / y) and
// x - y * floor(x / y); a zero y raises divide by zero.
template <std::uint64_t R>
[[nodiscard]] Integer fixedDivPrime(const Fixed<R>& x, const Fixed<R>& y) {
  return integerDiv(x.raw(), y.raw());
}
template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedModPrime(const Fixed<R>& x, const Fixed<R>& y) {
  return Fixed<R>::MkFixed(integerMod(x.raw(), y.raw()));
}
template <std::uint64_t R>
[[nodiscard]] std::pair<Integer, Fixed<R>> fixedDivModPrime(const Fixed<R>& x, const Fixed<R>& y) {
  auto [q, r] = integerDivMod(x.raw(), y.raw());
  return {std::move(q), Fixed<R>::MkFixed(std::move(r))};
}

// ---- floating point ----

template <std::uint64_t R>
[[nodiscard]] double fixedToDouble(const Fixed<R>& x) {
  return rationalToDouble(x.toRational());
}
// The exact value of d rounded toward negative infinity to a step.
template <std::uint64_t R>
[[nodiscard]] Fixed<R> fixedFromDouble(double d) {
  return Fixed<R>::fromRational(rationalFromDouble(d));
}

// ---- text ----

template <std::uint64_t R>
[[nodiscard]] String showFixed(bool chopTrailingZeros, const Fixed<R>& x) {
  String out;
  detail::appendFixed(chopTrailingZeros, x.raw(), R, out);
  return out;
}

}  // namespace Kern::Num

namespace Kern {

template <std::uint64_t R>
struct Show<Num::Fixed<R>> : ShowDefaults<Num::Fixed<R>> {
  static void showsPrec(int d, const Num::Fixed<R>& x, String& out) {
    showParen(d > 6 && Num::integerIsNegative(x.raw()), out,
              [&] { Num::detail::appendFixed(false, x.raw(), R, out); });
  }
};

// As the raw Integer: values of different resolutions with the same raw
// count hash alike.
template <std::uint64_t R>
struct Hashable<Num::Fixed<R>> : HashableBase<Num::Fixed<R>, Hashable<Num::Fixed<R>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Num::Fixed<R>& x) noexcept {
    return Hashable<Num::Integer>::hashWithSalt(salt, x.raw());
  }
};

}  // namespace Kern

template <std::uint64_t R>
struct std::hash<Kern::Num::Fixed<R>> : Kern::StdHash<Kern::Num::Fixed<R>> {};
#if defined(__cpp_lib_format)
template <std::uint64_t R>
struct std::formatter<Kern::Num::Fixed<R>> : Kern::ShowFormatter<Kern::Num::Fixed<R>> {};
#endif
