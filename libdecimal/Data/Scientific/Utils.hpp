// Powers of ten for every scaling of a decimal coefficient, and the small
// helpers of the renderers.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Num/Integer.hpp>

namespace Data::Scientific {

using Kern::Num::Integer;

// The size of the table of powers, and the bound of the conversions' fast paths.
inline constexpr std::int64_t maxExpt = 324;

namespace detail {
// 10^k for 0 <= k < maxExpt, from the table built on first use.
[[nodiscard]] const Integer& tablePower(std::int64_t k);
// 10^e for e >= maxExpt: 10^323 times 10^(e - 323) by repeated squaring.
[[nodiscard]] Integer bigPower(std::int64_t e);
// 10^e modulo 2^64 by repeated squaring (0 from e = 64 on).
[[nodiscard]] constexpr std::uint64_t wrappedPower(std::int64_t e) noexcept {
  std::uint64_t r = 1, b = 10;
  for (auto k = std::uint64_t(e); k != 0; k >>= 1) {
    if (k & 1) r *= b;
    b *= b;
  }
  return r;
}
}  // namespace detail

// 10^e (e >= 0) in T: exact for Integer, wrapping as T does for machine integers.
template <class T = Integer>
[[nodiscard]] T magnitude(std::int64_t e) {
  if constexpr (std::is_same_v<T, Integer>) {
    return e < maxExpt ? detail::tablePower(e) : detail::bigPower(e);
  } else {
    static_assert(std::is_integral_v<T>, "magnitude: Integer or a machine integer");
    return T(detail::wrappedPower(e));
  }
}

// The digit character of 0..9 (unchecked).
[[nodiscard]] constexpr Kern::Char i2d(int d) noexcept { return Kern::Char(48 + d); }
[[nodiscard]] constexpr bool isEven(std::int64_t x) noexcept { return x % 2 == 0; }

// The first n digits of ds, rounded half to even on the digits dropped and
// padded with zeros: (carry, digits), one digit more when the carry is 1.
[[nodiscard]] std::pair<int, std::vector<int>> roundTo(std::int64_t n, const std::vector<int>& ds);

}  // namespace Data::Scientific
