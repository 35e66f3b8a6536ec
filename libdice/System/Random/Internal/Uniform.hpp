// Uniform values: Uniform<T>::uniformM(h) over the whole type and
// UniformRange<T>::uniformRM(lo, hi, h) over an inclusive range, the bounds
// in either order, for every fixed-width integral type, the C-compatible
// types, bool, Char, float, double, Integer and Natural.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <Kern/Char.hpp>
#include <Kern/Num/Integer.hpp>
#include <Kern/Num/Natural.hpp>
#include <System/Random/Internal/CTypes.hpp>
#include <System/Random/Internal/Gen.hpp>

namespace System::Random {

template <class T, class = void>
struct Uniform;
template <class T, class = void>
struct UniformRange;

template <class T, StatefulGen H>
T uniformM(H& h) {
  return Uniform<T>::uniformM(h);
}
template <class T, StatefulGen H>
T uniformRM(const T& lo, const std::type_identity_t<T>& hi, H& h) {
  return UniformRange<T>::uniformRM(lo, hi, h);
}
template <class T, StatefulGen H>
T uniformRM(const std::pair<T, T>& range, H& h) {
  return UniformRange<T>::uniformRM(range.first, range.second, h);
}

namespace detail {

template <class T>
inline constexpr bool isCNum = false;
template <class U, int Tag>
inline constexpr bool isCNum<CNum<U, Tag>> = true;

template <class T>
concept FixedInt = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
                   !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One draw of the type's own width.
template <unsigned Bits, StatefulGen H>
auto drawBits(H& h) {
  if constexpr (Bits == 8)
    return uniformWord8(h);
  else if constexpr (Bits == 16)
    return uniformWord16(h);
  else if constexpr (Bits == 32)
    return uniformWord32(h);
  else
    return uniformWord64(h);
}

// Multiply and reject over 32-bit draws; no test for equal bounds.
template <std::unsigned_integral T, StatefulGen H>
T uniformMultiply32RM(T lo, T hi, H& h) {
  const T b = lo > hi ? hi : lo;
  const std::uint32_t d = std::uint32_t(T(lo > hi ? lo - hi : hi - lo));
  if (d == 0xFFFFFFFFu) {
    const std::uint32_t x = uniformWord32(h);
    return T(b + x);
  }
  const std::uint32_t n = d + 1;
  const std::uint32_t t = (0u - n) % n;
  for (;;) {
    const std::uint32_t x = uniformWord32(h);
    const std::uint64_t m = std::uint64_t(x) * n;
    if (std::uint32_t(m) >= t) return T(b + T(m >> 32));
  }
}

// Mask and reject over 64-bit draws.
template <StatefulGen H>
std::uint64_t uniformMaskedUnsignedRM(std::uint64_t lo, std::uint64_t hi, H& h) {
  if (lo == hi) return lo;
  const std::uint64_t b = lo <= hi ? lo : hi;
  const std::uint64_t r = lo <= hi ? hi - lo : lo - hi;
  const std::uint64_t mask = mask64(r);
  for (;;) {
    const std::uint64_t x = uniformWord64(h) & mask;
    if (x <= r) return b + x;
  }
}

// Mask and reject over draws of the type's width.
template <std::signed_integral T, StatefulGen H>
T uniformMaskedSignedRM(T lo, T hi, H& h) {
  using U = std::make_unsigned_t<T>;
  constexpr unsigned bits = std::numeric_limits<U>::digits;
  if (lo == hi) return lo;
  const U b = U(lo <= hi ? lo : hi);
  const U r = lo <= hi ? U(U(hi) - U(lo)) : U(U(lo) - U(hi));
  // ~U(0) is converted back before the shift: promoted, it would be -1 at
  // widths below int, which no right shift clears.
  const U mask = U(U(~U(0)) >> std::countl_zero(U(r | 1u)));
  for (;;) {
    const U x = U(drawBits<bits>(h) & mask);
    if (x <= r) return T(U(b + x));
  }
}

}  // namespace detail

// ---- fixed-width integers ----------------------------------------------------------

template <detail::FixedInt T>
struct Uniform<T> {
  template <StatefulGen H>
  static T uniformM(H& h) {
    return T(detail::drawBits<std::numeric_limits<std::make_unsigned_t<T>>::digits>(h));
  }
};

template <detail::FixedInt T>
struct UniformRange<T> {
  template <StatefulGen H>
  static T uniformRM(T lo, T hi, H& h) {
    if constexpr (std::is_signed_v<T>)
      return detail::uniformMaskedSignedRM(lo, hi, h);
    else if constexpr (sizeof(T) <= 4)
      return detail::uniformMultiply32RM(lo, hi, h);
    else
      return T(detail::uniformMaskedUnsignedRM(lo, hi, h));
  }
};

// The C-compatible types: exactly their underlying type's draws, wrapped.
template <class C>
struct Uniform<C, std::enable_if_t<detail::isCNum<C> && !std::is_floating_point_v<typename C::underlying_type>>> {
  template <StatefulGen H>
  static C uniformM(H& h) {
    return C{Uniform<typename C::underlying_type>::uniformM(h)};
  }
};
template <class C>
struct UniformRange<C, std::enable_if_t<detail::isCNum<C>>> {
  template <StatefulGen H>
  static C uniformRM(C lo, C hi, H& h) {
    return C{UniformRange<typename C::underlying_type>::uniformRM(lo.value, hi.value, h)};
  }
};

// ---- Bool and Char -------------------------------------------------------------------

template <>
struct Uniform<bool> {
  template <StatefulGen H>
  static bool uniformM(H& h) {
    return (uniformWord8(h) & 1) != 0;
  }
};
template <>
struct UniformRange<bool> {
  template <StatefulGen H>
  static bool uniformRM(bool lo, bool hi, H& h) {
    if (lo == hi) return lo;
    return Uniform<bool>::uniformM(h);
  }
};

[[nodiscard]] constexpr Kern::Char word32ToChar(std::uint32_t w) noexcept { return Kern::Char(w); }

// Every code point from 0 to 0x10FFFF, surrogates included.
template <>
struct Uniform<Kern::Char> {
  template <StatefulGen H>
  static Kern::Char uniformM(H& h) {
    for (;;) {
      const std::uint64_t m = std::uint64_t(uniformWord32(h)) * 0x110000u;
      if (std::uint32_t(m) >= 0x10000u) return word32ToChar(std::uint32_t(m >> 32));
    }
  }
};
template <>
struct UniformRange<Kern::Char> {
  template <StatefulGen H>
  static Kern::Char uniformRM(Kern::Char lo, Kern::Char hi, H& h) {
    return word32ToChar(detail::uniformMultiply32RM(std::uint32_t(lo), std::uint32_t(hi), h));
  }
};

// Enumerations, through their codes as Int: toEnum and fromEnum convert.
template <class A, class FromEnum, class ToEnum, StatefulGen H>
A uniformEnumRM(const A& lo, const A& hi, FromEnum fromEnum, ToEnum toEnum, H& h) {
  const std::int64_t l = fromEnum(lo);
  const std::int64_t u = fromEnum(hi);
  return toEnum(detail::uniformMaskedSignedRM<std::int64_t>(l, u, h));
}
// For an enum type with its first and last enumerators.
template <class E, StatefulGen H>
requires std::is_enum_v<E> E uniformEnumM(E minBound, E maxBound, H& h) {
  return uniformEnumRM(
      minBound, maxBound, [](E e) { return std::int64_t(e); }, [](std::int64_t i) { return E(i); }, h);
}

// ---- floating point ---------------------------------------------------------------

namespace detail {
// x·lo + (1 − x)·hi in four rounded steps; may land an ulp outside the bounds.
[[nodiscard]] float floatBetween(float lo, float hi, float x) noexcept;
[[nodiscard]] double doubleBetween(double lo, double hi, double x) noexcept;
}  // namespace detail

// [0, 1]: the word rounded to float, over 2^32.
template <StatefulGen H>
float uniformFloat01M(H& h) {
  const std::uint32_t w = uniformWord32(h);
  return float(w) / 4294967296.0f;
}
template <StatefulGen H>
double uniformDouble01M(H& h) {
  const std::uint64_t w = uniformWord64(h);
  return double(w) / 18446744073709551616.0;
}
// [2^-33, 1] and [2^-65, 1]: never zero.
template <StatefulGen H>
float uniformFloatPositive01M(H& h) {
  return uniformFloat01M(h) + 0x1p-33f;
}
template <StatefulGen H>
double uniformDoublePositive01M(H& h) {
  return uniformDouble01M(h) + 0x1p-65;
}

template <class F>
struct UniformRange<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  template <StatefulGen H>
  static F uniformRM(F lo, F hi, H& h) {
    if (lo == hi) return lo;
    if (std::isinf(lo) || std::isinf(hi)) return hi + lo;
    if constexpr (std::is_same_v<F, float>) {
      const float x = uniformFloat01M(h);
      return detail::floatBetween(lo, hi, x);
    } else {
      const double x = uniformDouble01M(h);
      return detail::doubleBetween(lo, hi, x);
    }
  }
};

// ---- Integer and Natural ----------------------------------------------------------

namespace detail {
// A source of 64-bit words without the handle's type, for the code in the library.
struct WordSource {
  void* h;
  std::uint64_t (*draw)(void*);
  std::uint64_t operator()() const { return draw(h); }
};
template <StatefulGen H>
[[nodiscard]] WordSource wordSource(H& h) noexcept {
  return WordSource{&h, [](void* p) { return uniformWord64(*static_cast<H*>(p)); }};
}
// Uniform in [0, s - 1], s >= 2: n words per attempt, multiply and reject.
Kern::Num::Integer uniformBelow(const Kern::Num::Integer& s, WordSource src);
// The number of 64-bit words of s >= 1.
[[nodiscard]] std::uint64_t wordCount(const Kern::Num::Integer& s);
// n words, the first most significant.
Kern::Num::Integer uniformWords(std::uint64_t n, WordSource src);

template <StatefulGen H>
std::uint64_t uniformMaskedWord64M(std::uint64_t r, H& h) {
  const std::uint64_t mask = mask64(r);
  for (;;) {
    const std::uint64_t y = uniformWord64(h) & mask;
    if (y <= r) return y;
  }
}
}  // namespace detail

template <StatefulGen H>
Kern::Num::Integer uniformIntegralM(const Kern::Num::Integer& lo0, const Kern::Num::Integer& hi0, H& h) {
  using Kern::Num::Integer;
  const auto c = Kern::Num::integerCompare(lo0, hi0);
  if (c == Kern::Ordering::EQ) return lo0;
  const Integer& lo = c == Kern::Ordering::GT ? hi0 : lo0;
  const Integer& hi = c == Kern::Ordering::GT ? lo0 : hi0;
  const Integer r = hi - lo;
  if (const auto w = toIntegralSized(r)) {
    const std::uint64_t y = detail::uniformMaskedWord64M(*w, h);
    return lo + Kern::Num::integerFromWord64Raw(y);
  }
  return lo + detail::uniformBelow(r + Integer(1), detail::wordSource(h));
}

template <>
struct UniformRange<Kern::Num::Integer> {
  template <StatefulGen H>
  static Kern::Num::Integer uniformRM(const Kern::Num::Integer& lo, const Kern::Num::Integer& hi, H& h) {
    return uniformIntegralM(lo, hi, h);
  }
};
template <>
struct UniformRange<Kern::Num::Natural> {
  template <StatefulGen H>
  static Kern::Num::Natural uniformRM(const Kern::Num::Natural& lo, const Kern::Num::Natural& hi, H& h) {
    return Kern::Num::integerToNaturalThrow(
        uniformIntegralM(Kern::Num::integerFromNatural(lo), Kern::Num::integerFromNatural(hi), h));
  }
};

}  // namespace System::Random
