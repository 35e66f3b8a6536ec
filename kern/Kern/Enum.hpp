// The enumeration interface: Enum<T> with
//   succ(x), pred(x)                       the next and the previous value
//   toEnum(n), fromEnum(x)                 to and from a 64-bit position
//   enumFrom(x), enumFromThen(x, y)        x, x + step, ... up to the type's bound
//   enumFromTo(x, z), enumFromThenTo(x, y, z)   ... up to z (down to z for a negative step)
// The four enumerations are on-demand lists (Kern/LazyList.hpp), so a long
// one costs only what is walked. Instances: the integral types and bool
// (succ of the largest value and pred of the smallest raise ErrorCall), and
// Tagged<S, A> through A's. mapList(f, xs) (Kern/LazyNonEmpty.hpp) maps an on-demand list lazily,
// for instances that wrap another type's enumeration.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/LazyNonEmpty.hpp>
#include <Kern/Proxy.hpp>

namespace Kern {

template <class T, class = void>
struct Enum;

template <class T>
concept EnumT = requires(const T& x) {
  { Enum<T>::fromEnum(x) } -> std::convertible_to<std::int64_t>;
  { Enum<T>::succ(x) } -> std::convertible_to<T>;
};

namespace detail {
// count values from x on, each inc further (modulo 2^64: T's own arithmetic
// never passes the end on the way).
template <class T>
LazyList<T> enumSteps(T x, std::uint64_t inc, std::uint64_t count) {
  return LazyList<T>::defer([x, inc, count]() -> LazyList<T> {
    if (count == 0) return LazyList<T>::nil();
    return LazyList<T>::cons(x, enumSteps(static_cast<T>(static_cast<std::uint64_t>(x) + inc), inc, count - 1));
  });
}

// x, then steps of mag up (or down) while within z; a step of 0 repeats x
// for ever. Positions are taken modulo 2^64, so differences never overflow.
template <class T>
LazyList<T> enumRange(T x, std::uint64_t mag, bool down, T z) {
  using W = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
  const auto ux = static_cast<std::uint64_t>(static_cast<W>(x)), uz = static_cast<std::uint64_t>(static_cast<W>(z));
  if (down ? z > x : z < x) return LazyList<T>::nil();
  if (mag == 0) return enumSteps<T>(x, 0, std::numeric_limits<std::uint64_t>::max());
  const std::uint64_t steps = (down ? ux - uz : uz - ux) / mag;
  const std::uint64_t count = steps == std::numeric_limits<std::uint64_t>::max() ? steps : steps + 1;
  return enumSteps<T>(x, down ? std::uint64_t{0} - mag : mag, count);
}
template <class T>
LazyList<T> enumIntegral(T x, T y, T z) {
  using W = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
  const auto ux = static_cast<std::uint64_t>(static_cast<W>(x)), uy = static_cast<std::uint64_t>(static_cast<W>(y));
  return y >= x ? enumRange<T>(x, uy - ux, false, z) : enumRange<T>(x, ux - uy, true, z);
}
}  // namespace detail

template <class T>
struct Enum<T, std::enable_if_t<std::is_integral_v<T>>> {
  static T succ(T x) {
    if (x == std::numeric_limits<T>::max()) throw ErrorCall("succ: the largest value has no successor");
    return static_cast<T>(x + 1);
  }
  static T pred(T x) {
    if (x == std::numeric_limits<T>::min()) throw ErrorCall("pred: the smallest value has no predecessor");
    return static_cast<T>(x - 1);
  }
  static T toEnum(std::int64_t n) { return static_cast<T>(n); }
  static std::int64_t fromEnum(T x) { return static_cast<std::int64_t>(x); }
  static LazyList<T> enumFrom(T x) { return enumFromTo(x, std::numeric_limits<T>::max()); }
  static LazyList<T> enumFromThen(T x, T y) {
    return enumFromThenTo(x, y, y >= x ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min());
  }
  static LazyList<T> enumFromTo(T x, T z) { return detail::enumRange<T>(x, 1, false, z); }
  static LazyList<T> enumFromThenTo(T x, T y, T z) { return detail::enumIntegral<T>(x, y, z); }
};

template <class S, class A>
requires EnumT<A>
struct Enum<Tagged<S, A>> {
  using T = Tagged<S, A>;
  static T succ(const T& x) { return T{Enum<A>::succ(x.value)}; }
  static T pred(const T& x) { return T{Enum<A>::pred(x.value)}; }
  static T toEnum(std::int64_t n) { return T{Enum<A>::toEnum(n)}; }
  static std::int64_t fromEnum(const T& x) { return Enum<A>::fromEnum(x.value); }
  static LazyList<T> enumFrom(const T& x) { return wrapped(Enum<A>::enumFrom(x.value)); }
  static LazyList<T> enumFromThen(const T& x, const T& y) { return wrapped(Enum<A>::enumFromThen(x.value, y.value)); }
  static LazyList<T> enumFromTo(const T& x, const T& z) { return wrapped(Enum<A>::enumFromTo(x.value, z.value)); }
  static LazyList<T> enumFromThenTo(const T& x, const T& y, const T& z) {
    return wrapped(Enum<A>::enumFromThenTo(x.value, y.value, z.value));
  }

 private:
  static LazyList<T> wrapped(LazyList<A> xs) {
    return mapList([](const A& a) { return T{a}; }, std::move(xs));
  }
};

// ---- front ends -----------------------------------------------------------------------

template <EnumT T>
[[nodiscard]] T succ(const T& x) {
  return Enum<T>::succ(x);
}
template <EnumT T>
[[nodiscard]] T pred(const T& x) {
  return Enum<T>::pred(x);
}
template <EnumT T>
[[nodiscard]] std::int64_t fromEnum(const T& x) {
  return Enum<T>::fromEnum(x);
}
template <EnumT T>
[[nodiscard]] LazyList<T> enumFromTo(const T& x, const T& z) {
  return Enum<T>::enumFromTo(x, z);
}
template <EnumT T>
[[nodiscard]] LazyList<T> enumFromThenTo(const T& x, const T& y, const T& z) {
  return Enum<T>::enumFromThenTo(x, y, z);
}

}  // namespace Kern
