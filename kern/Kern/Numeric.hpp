// The number and bound interfaces over types: Numeric<T> (plus, minus,
// times, negate, abs, signum, fromInteger) and Bounded<T> (minBound,
// maxBound), for the built-in arithmetic types; types built from others
// (a biapplicative's pointwise numbers) specialise them.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Kern {

template <class T, class = void>
struct Numeric;
template <class T, class = void>
struct Bounded;

template <class T>
concept NumericT = requires(const T& a) {
  { Numeric<T>::plus(a, a) } -> std::convertible_to<T>;
  { Numeric<T>::negate(a) } -> std::convertible_to<T>;
};
template <class T>
concept BoundedT = requires {
  { Bounded<T>::minBound() } -> std::convertible_to<T>;
};

template <class T>
struct Numeric<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static T plus(T a, T b) { return static_cast<T>(a + b); }
  static T minus(T a, T b) { return static_cast<T>(a - b); }
  static T times(T a, T b) { return static_cast<T>(a * b); }
  static T negate(T a) { return static_cast<T>(-a); }
  static T abs(T a) { return a < T(0) ? static_cast<T>(-a) : a; }
  static T signum(T a) { return a > T(0) ? T(1) : a < T(0) ? static_cast<T>(-1) : a; }
  static T fromInteger(std::int64_t n) { return static_cast<T>(n); }
};

template <class T>
struct Bounded<T, std::enable_if_t<std::is_integral_v<T>>> {
  static constexpr T minBound() noexcept { return std::numeric_limits<T>::min(); }
  static constexpr T maxBound() noexcept { return std::numeric_limits<T>::max(); }
};

}  // namespace Kern
