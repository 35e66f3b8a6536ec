// One channel of a colour, tagged at compile time by the channel it belongs
// to, and the channel trait: what the colour library needs of a channel's
// number type.
//
// Channel<T> is given for float, double and Kern::Num::Rational. Its
// constants are exact: fromRatio(n, d) is the exact rational n/d rounded once
// to T (for float and double a single IEEE division of two exact operands,
// which rounds correctly), fromRational any exact rational rounded once.
// Floating types also have power; every type rounds to an Integer (half to
// even, toward zero, down). Converting between the floating types is exact or
// rounds once; NaN and the infinities pass between them unchanged, and into
// Rational they raise the arithmetic error "arithmetic overflow".
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Rational.hpp>

namespace Data::Colour {

using Kern::Num::Integer;
using Kern::Num::Rational;

template <class T>
struct Channel;

namespace detail {
// Floating channels round to an Integer through the exact rational; NaN and
// the infinities have no integer and raise the arithmetic error.
template <class F>
Integer floatToInteger(F x, int mode) {
  F r = mode == 0 ? std::nearbyint(x) : mode == 1 ? std::trunc(x) : std::floor(x);
  if (std::isfinite(r) && std::fabs(r) < F(9.2e18)) return Integer::IS(std::int64_t(r));
  return Kern::Num::rationalFloor(Kern::Num::rationalFromDouble(double(r)));
}

template <class F>
struct FloatChannel {
  using value_type = F;
  static constexpr bool isFloating = true;
  static constexpr F fromInteger(std::int64_t n) noexcept { return F(n); }
  // |n| and |d| up to 2^24 (float) or 2^53 (double), exact operands.
  static constexpr F fromRatio(std::int64_t n, std::int64_t d) noexcept { return F(n) / F(d); }
  static F fromIntegerBig(const Integer& n) noexcept { return static_cast<F>(n); }
  static Rational toRational(F x) { return Kern::Num::rationalFromDouble(double(x)); }
  static F power(F x, F y) noexcept { return std::pow(x, y); }
  static Integer round(F x) { return floatToInteger(x, 0); }
  static Integer truncate(F x) { return floatToInteger(x, 1); }
  static Integer floor(F x) { return floatToInteger(x, 2); }
};
}  // namespace detail

template <>
struct Channel<double> : detail::FloatChannel<double> {
  static double fromRational(const Rational& q) { return Kern::Num::rationalToDouble(q); }
};
template <>
struct Channel<float> : detail::FloatChannel<float> {
  static float fromRational(const Rational& q) { return Kern::Num::rationalToFloat(q); }
};
template <>
struct Channel<Rational> {
  using value_type = Rational;
  static constexpr bool isFloating = false;
  static Rational fromInteger(std::int64_t n) { return Rational(n); }
  static Rational fromRatio(std::int64_t n, std::int64_t d) { return Rational::ratio(Integer(n), Integer(d)); }
  static Rational fromIntegerBig(const Integer& n) { return Rational(n); }
  static Rational fromRational(const Rational& q) { return q; }
  static Rational toRational(const Rational& x) { return x; }
  static Integer round(const Rational& x) { return Kern::Num::rationalRound(x); }
  static Integer truncate(const Rational& x) { return Kern::Num::rationalTruncate(x); }
  static Integer floor(const Rational& x) { return Kern::Num::rationalFloor(x); }
};

// A type with a channel trait (Num, Fractional, Real, RealFrac).
template <class T>
concept ChannelType = requires { typename Channel<T>::value_type; };
// One with a power operation too (Floating).
template <class T>
concept FloatingChannel = ChannelType<T> && Channel<T>::isFloating;

// realToFrac: through the exact rational; between the floating types a cast,
// which is the same rounding and lets NaN and the infinities through.
template <ChannelType B, ChannelType A>
[[nodiscard]] B realToFrac(const A& x) {
  if constexpr (std::is_same_v<A, B>)
    return x;
  else if constexpr (Channel<A>::isFloating && Channel<B>::isFloating)
    return static_cast<B>(x);
  else
    return Channel<B>::fromRational(Channel<A>::toRational(x));
}

}  // namespace Data::Colour

namespace Data::Colour::Chan {

using ::Data::Colour::Channel;

// The phantom tags of the four channels.
struct Red {};
struct Green {};
struct Blue {};
struct Alpha {};

// A channel value of type T belonging to channel P; at run time the number itself.
template <class P, class T>
struct Chan {
  T value;
  friend bool operator==(const Chan& a, const Chan& b) { return a.value == b.value; }
};

template <class P, class T>
[[nodiscard]] Chan<P, T> empty() {
  return {Channel<T>::fromInteger(0)};
}
template <class P, class T>
[[nodiscard]] Chan<P, T> full() {
  return {Channel<T>::fromInteger(1)};
}
template <class P, class T>
[[nodiscard]] Chan<P, T> scale(const T& s, const Chan<P, T>& x) {
  return {s * x.value};
}
template <class P, class T>
[[nodiscard]] Chan<P, T> add(const Chan<P, T>& x, const Chan<P, T>& y) {
  return {x.value + y.value};
}
// c0 + (1 - a) * c1: the step of compositing a premultiplied channel on top.
template <class P, class T>
[[nodiscard]] Chan<P, T> over(const Chan<P, T>& c0, const T& a, const Chan<P, T>& c1) {
  const T t = Channel<T>::fromInteger(1) - a;
  const T u = t * c1.value;
  return {c0.value + u};
}
template <class P, class T>
[[nodiscard]] Chan<P, T> invert(const Chan<P, T>& x) {
  return {Channel<T>::fromInteger(1) - x.value};
}
template <class B, class P, class A>
[[nodiscard]] Chan<P, B> convert(const Chan<P, A>& x) {
  return {realToFrac<B>(x.value)};
}
// A strict left sum from 0.
template <class P, class T>
[[nodiscard]] Chan<P, T> sum(const std::vector<Chan<P, T>>& xs) {
  T acc = Channel<T>::fromInteger(0);
  for (const auto& x : xs) acc = acc + x.value;
  return {acc};
}
}  // namespace Data::Colour::Chan
