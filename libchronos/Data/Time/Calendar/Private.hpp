// Number helpers and padding shared by the calendars, clocks and formats.
//
// PadOption: Pad(width, character) or NoPad. showPaddedNum pads the digits
// of a number (the sign is written before the padding and not counted);
// show2/show3/show4 pad with '0' to 2, 3 and 4 digits. quotBy/remBy divide
// exactly as rationals, truncating toward zero, the divisor first.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <Kern/Char.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>

namespace Data::Time {

using Kern::Num::Integer;
using Kern::Num::Pico;
using Kern::Num::Rational;

struct PadOption {
  enum class Kind : std::uint8_t { Pad, NoPad };
  Kind kind = Kind::NoPad;
  std::int64_t width = 0;
  Kern::Char padChar = 0;
  [[nodiscard]] bool isPad() const noexcept { return kind == Kind::Pad; }
};
[[nodiscard]] constexpr PadOption Pad(std::int64_t width, Kern::Char c) noexcept {
  return PadOption{PadOption::Kind::Pad, width, c};
}
inline constexpr PadOption NoPad{PadOption::Kind::NoPad, 0, 0};

// NoPad: s. Pad n c: n - length copies of c, then s (never cut).
void appendPadded(const PadOption& p, Kern::StringView s, Kern::String& out);
[[nodiscard]] Kern::String showPadded(const PadOption& p, Kern::StringView s);

// The padded decimal of v; for the smallest Int a Pad gives the plain digits.
void appendPaddedNum(const PadOption& p, std::int64_t v, Kern::String& out);
void appendPaddedNum(const PadOption& p, const Integer& v, Kern::String& out);
[[nodiscard]] Kern::String showPaddedNum(const PadOption& p, std::int64_t v);
[[nodiscard]] Kern::String showPaddedNum(const PadOption& p, const Integer& v);
template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) [[nodiscard]] Kern::String
    showPaddedNum(const PadOption& p, T v) {
  return showPaddedNum(p, std::int64_t(v));
}

template <class N>
[[nodiscard]] Kern::String show2(const N& v) {
  return showPaddedNum(Pad(2, U'0'), v);
}
template <class N>
[[nodiscard]] Kern::String show3(const N& v) {
  return showPaddedNum(Pad(3, U'0'), v);
}
template <class N>
[[nodiscard]] Kern::String show4(const N& v) {
  return showPaddedNum(Pad(4, U'0'), v);
}

// Seconds with the trailing fraction zeros cut, '0' in front below 10
// ("05.5", "10", "0-1").
void appendShow2Fixed(const Pico& x, Kern::String& out);
[[nodiscard]] Kern::String show2Fixed(const Pico& x);

// Floored.
[[nodiscard]] constexpr std::int64_t mod100(std::int64_t x) noexcept {
  std::int64_t r = x % 100;
  return r < 0 ? r + 100 : r;
}
[[nodiscard]] constexpr std::int64_t div100(std::int64_t x) noexcept { return (x - mod100(x)) / 100; }
[[nodiscard]] inline Integer mod100(const Integer& x) { return Kern::Num::integerMod(x, Integer::IS(100)); }
[[nodiscard]] inline Integer div100(const Integer& x) { return Kern::Num::integerDiv(x, Integer::IS(100)); }

// a below a, b above b, else x.
template <class T>
[[nodiscard]] T clip(const T& a, const T& b, const T& x) {
  if (x < a) return a;
  if (x > b) return b;
  return x;
}
template <class T>
[[nodiscard]] std::optional<T> clipValid(const T& a, const T& b, const T& x) {
  if (x < a || x > b) return std::nullopt;
  return x;
}

// ---- exact division of reals ----

// The exact value of the number types the time values divide.
[[nodiscard]] inline Rational toRationalOf(std::int64_t x) { return Rational(x); }
[[nodiscard]] inline Rational toRationalOf(const Integer& x) { return Rational(x); }
template <std::uint64_t R>
[[nodiscard]] Rational toRationalOf(const Kern::Num::Fixed<R>& x) {
  return x.toRational();
}
// x times a whole number q, exactly.
[[nodiscard]] inline std::int64_t scaleByInteger(std::int64_t x, const Integer& q) {
  return x * Kern::Num::integerToInt(q);
}
[[nodiscard]] inline Integer scaleByInteger(const Integer& x, const Integer& q) { return x * q; }
template <std::uint64_t R>
[[nodiscard]] Kern::Num::Fixed<R> scaleByInteger(const Kern::Num::Fixed<R>& x, const Integer& q) {
  return Kern::Num::Fixed<R>::MkFixed(x.raw() * q);
}

// n / d truncated toward zero; a zero d raises the ratio-zero-denominator error.
template <class R>
[[nodiscard]] Integer quotBy(const R& d, const R& n) {
  return Kern::Num::rationalTruncate(toRationalOf(n) / toRationalOf(d));
}
// n - quotBy(d, n) * d: the sign of n, below d in magnitude.
template <class R>
[[nodiscard]] R remBy(const R& d, const R& n) {
  return n - scaleByInteger(d, quotBy(d, n));
}
template <class R>
[[nodiscard]] std::pair<Integer, R> quotRemBy(const R& d, const R& n) {
  Integer q = quotBy(d, n);
  R r = n - scaleByInteger(d, q);
  return {std::move(q), std::move(r)};
}

}  // namespace Data::Time
