// Enumerations of ranges as streams. None of them reports Skip. The
// integral and character forms never form a value past the upper bound, so
// a range ending at the largest value of its type ends.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <Data/Stream/Monadic/Core.hpp>
#include <Kern/Char.hpp>
#include <Kern/Int128.hpp>

namespace Data::Stream::Monadic {

// max(n, 0) values x, x + d, (x + d) + d, ...; over Lazy values the sums
// stay pending.
template <class M, class T>
[[nodiscard]] auto enumFromStepN(T x, T d, Int n) {
  Kern::whnf(x);
  Kern::whnf(d);
  using St = std::pair<T, Int>;
  using Out = Step<T, St>;
  return makeStream<M>(
      [d = std::move(d)](const St& st) {
        if (st.second <= 0) return ret<M>(Out(Done{}));
        auto plus = [](const T& a, const T& b) { return Kern::whnf(a) + Kern::whnf(b); };
        return ret<M>(Out(Yield<T, St>{st.first, St(Kern::deferTo<T>(plus, st.first, d), st.second - 1)}));
      },
      St(std::move(x), n));
}

namespace detail {

// z + 1 where z < y; past y (only as the absent state's bytes) a machine
// integer wraps, which the step never yields.
template <class T>
constexpr T successorBelow(T z) noexcept {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(z) + 1u);
  else
    return static_cast<T>(z + static_cast<T>(1));
}

// x, x + 1, ..., y: y is yielded without forming its successor. A held
// value is never past y (an empty range starts empty), so a step tests one
// flag, and over machine integers the next state is built without a branch
// (a conditional move would lengthen the loop's chain from one value to the
// next).
template <class M, class T>
struct EnumIntegralStep {
  using St = Held<T>;
  using Out = Step<T, St>;
  T y;

  Act<M, Out> operator()(const St& st) const {
    if (!st) return ret<M>(Out(Done{}));
    const T z = *st;
    if constexpr (std::is_integral_v<T>)
      return ret<M>(Out(Yield<T, St>{z, St(z < y, successorBelow(z))}));
    else
      return ret<M>(Out(Yield<T, St>{z, z < y ? St(successorBelow(z)) : St()}));
  }

  // Every step before the one that yields y yields (and forms a successor
  // of at most y, so the increment cannot overflow: the compiler may rely on
  // it, as on a hand loop's counter).
  std::uint64_t sureYields(const St& st) const noexcept requires std::is_integral_v<T> {
    using U = std::make_unsigned_t<T>;
    return st ? static_cast<std::uint64_t>(static_cast<U>(static_cast<U>(y) - static_cast<U>(*st))) : 0;
  }
  Yield<T, St> yieldAt(const St& st) const noexcept requires std::is_integral_v<T> {
    const T z = *st;
    return {z, St(true, static_cast<T>(z + 1))};
  }
};

template <class M, class T>
auto enumIntegral(T x, T y) {
  using St = detail::Held<T>;
  return makeStream<M>(EnumIntegralStep<M, T>{y}, y < x ? St() : St(x));
}

// x + k for k = 0, 1, 2, ... while the value is at most the limit. Each
// element is one addition to x, so rounding does not accumulate. The count
// is held in the element type; once it can no longer grow (k + 1 == k, from
// 2^24 in float and 2^53 in double) the stream ends after that element
// instead of yielding it for ever.
template <class M, class T, class Keep>
auto enumFractional(T x, T step, Keep keep) {
  using St = detail::Held<T>;
  using Out = Step<T, St>;
  return makeStream<M>(
      [x, step, keep](const St& st) {
        if (!st) return ret<M>(Out(Done{}));
        const T k = *st;
        const T v = k * step + x;
        if (!keep(v)) return ret<M>(Out(Done{}));
        const T next = k + static_cast<T>(1);
        return ret<M>(Out(Yield<T, St>{v, next == k ? St() : St(next)}));
      },
      St(static_cast<T>(0)));
}

}  // namespace detail

// The four integral forms behave alike; any may serve any integral type.
template <class M, class T>
[[nodiscard]] auto enumFromTo_small(T x, std::type_identity_t<T> y) {
  return detail::enumIntegral<M>(x, y);
}
template <class M, class T>
[[nodiscard]] auto enumFromTo_intlike(T x, std::type_identity_t<T> y) {
  return detail::enumIntegral<M>(x, y);
}
template <class M, class T>
[[nodiscard]] auto enumFromTo_big_word(T x, std::type_identity_t<T> y) {
  return detail::enumIntegral<M>(x, y);
}
template <class M, class T>
[[nodiscard]] auto enumFromTo_big_int(T x, std::type_identity_t<T> y) {
  return detail::enumIntegral<M>(x, y);
}
template <class M>
[[nodiscard]] auto enumFromTo_int(Int x, Int y) {
  return detail::enumIntegral<M>(x, y);
}

// The characters with code points from x's to y's; the counter is an Int.
template <class M>
[[nodiscard]] auto enumFromTo_char(Kern::Char x, Kern::Char y) {
  using Out = Step<Kern::Char, Int>;
  const Int top = static_cast<Int>(y);
  return makeStream<M>(
      [top](const Int& c) {
        if (c > top) return ret<M>(Out(Done{}));
        return ret<M>(Out(Yield<Kern::Char, Int>{static_cast<Kern::Char>(c), c + 1}));
      },
      static_cast<Int>(x));
}

// 0 + x, 1 + x, 2 + x, ... while the value is at most y + 1/2; a NaN bound
// gives nothing.
template <class M, std::floating_point T>
[[nodiscard]] auto enumFromTo_double(T x, std::type_identity_t<T> y) {
  const T limit = y + static_cast<T>(1) / static_cast<T>(2);
  return detail::enumFractional<M>(x, static_cast<T>(1), [limit](T v) { return v <= limit; });
}

// The type's own enumeration from x to y: integral types (and characters)
// by one up to y, floating types as enumFromTo_double, enumerations through
// their underlying values.
template <class M, class T>
[[nodiscard]] auto enumFromTo(T x, std::type_identity_t<T> y) {
  if constexpr (std::is_floating_point_v<T>) {
    return enumFromTo_double<M>(x, y);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    return map([](U u) { return static_cast<T>(u); }, detail::enumIntegral<M>(static_cast<U>(x), static_cast<U>(y)));
  } else {
    return detail::enumIntegral<M>(x, y);
  }
}

// The type's own enumeration x, next, ... towards y: for integral types each
// value next - x beyond the one before while it does not pass y (no value
// past y is formed); for floating types x + k (next - x) while it does not
// pass y by more than half a step.
template <class M, class T>
[[nodiscard]] auto enumFromThenTo(T x, std::type_identity_t<T> next, std::type_identity_t<T> y) {
  if constexpr (std::is_floating_point_v<T>) {
    const T step = next - x;
    const T bound = y + step / static_cast<T>(2);
    const bool up = next >= x;
    return detail::enumFractional<M>(x, step, [bound, up](T v) { return up ? v <= bound : v >= bound; });
  } else {
    static_assert(std::is_integral_v<T>, "enumFromThenTo: an integral, character or floating type");
    using W = Kern::Int128;
    using St = detail::Held<T>;
    using Out = Step<T, St>;
    const W delta = static_cast<W>(next) - static_cast<W>(x);
    const bool up = next >= x;
    return makeStream<M>(
        [delta, up, y](const St& st) {
          if (!st) return ret<M>(Out(Done{}));
          const T z = *st;
          if (up ? z > y : z < y) return ret<M>(Out(Done{}));
          const W n = static_cast<W>(z) + delta;
          const bool more = up ? n <= static_cast<W>(y) : n >= static_cast<W>(y);
          return ret<M>(Out(Yield<T, St>{z, more ? St(static_cast<T>(n)) : St()}));
        },
        St(x));
  }
}

}  // namespace Data::Stream::Monadic
