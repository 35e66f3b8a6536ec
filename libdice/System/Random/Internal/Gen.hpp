// The pure-generator interface and the generator-handle interface.
//
// A pure generator G is a value: each draw returns (value, next generator).
// It is declared by specialising RandomGenImpl<G> with static members; split
// is required, and at least one of next, genWord32 and genWord64 (the others
// have defaults built on them, so a generator with none of the three would
// have defaults calling one another for ever: RandomGen refuses it at compile
// time).
//
// A generator handle H is an object that draws in place: a class with member
// functions uniformWord32() or uniformWord64() (at least one), and optionally
// uniformWord8(), uniformWord16(), uniformWord32R(r), uniformWord64R(r) and
// uniformShortByteString(n). The free functions of the same names take the
// member when there is one and the default otherwise.
//
// Every draw is one statement: the order of draws is part of each contract.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Num/Integer.hpp>

namespace System::Random {

// A short byte string: the bytes themselves.
using ShortByteString = std::vector<std::uint8_t>;

template <class G>
struct RandomGenImpl;

namespace detail {
template <class G>
concept HasNext = requires(const G& g) {
  { RandomGenImpl<G>::next(g) } -> std::same_as<std::pair<std::int64_t, G>>;
};
template <class G>
concept HasGenWord32 = requires(const G& g) {
  { RandomGenImpl<G>::genWord32(g) } -> std::same_as<std::pair<std::uint32_t, G>>;
};
template <class G>
concept HasGenWord64 = requires(const G& g) {
  { RandomGenImpl<G>::genWord64(g) } -> std::same_as<std::pair<std::uint64_t, G>>;
};
template <class G>
concept HasGenRange = requires(const G& g) {
  { RandomGenImpl<G>::genRange(g) } -> std::same_as<std::pair<std::int64_t, std::int64_t>>;
};

[[noreturn]] void oneValueRange();

// An Integer as A: itself, or its low bits for a machine type.
template <class A>
[[nodiscard]] A fromInteger(const Kern::Num::Integer& x) {
  if constexpr (std::is_same_v<A, Kern::Num::Integer>)
    return x;
  else
    return A(Kern::Num::integerToWord64Raw(x));
}

[[nodiscard]] constexpr std::uint64_t mask64(std::uint64_t r) noexcept {
  return ~std::uint64_t(0) >> std::countl_zero(r | 1);
}
[[nodiscard]] constexpr std::uint32_t mask32(std::uint32_t r) noexcept {
  return ~std::uint32_t(0) >> std::countl_zero(r | 1u);
}
}  // namespace detail

// x as a 64-bit word when 0 <= x <= 2^64 - 1.
[[nodiscard]] inline std::optional<std::uint64_t> toIntegralSized(const Kern::Num::Integer& x) noexcept {
  if (x.isIS()) {
    if (x.smallValue() < 0) return std::nullopt;
    return std::uint64_t(x.smallValue());
  }
  if (x.isIP() && x.magnitude().size() == 1) return Kern::Num::integerToWord64Raw(x);
  return std::nullopt;
}

template <class G>
concept RandomGen = requires(const G& g) {
  { RandomGenImpl<G>::split(g) } -> std::same_as<std::pair<G, G>>;
}
&&(detail::HasNext<G> || detail::HasGenWord32<G> || detail::HasGenWord64<G>);

template <RandomGen G>
[[nodiscard]] std::pair<std::uint32_t, G> genWord32(const G& g);
template <RandomGen G>
[[nodiscard]] std::pair<std::uint64_t, G> genWord64(const G& g);

// (-2^63, 2^63 - 1) unless the generator says otherwise.
template <RandomGen G>
[[nodiscard]] std::pair<std::int64_t, std::int64_t> genRange(const G& g) {
  if constexpr (detail::HasGenRange<G>)
    return RandomGenImpl<G>::genRange(g);
  else
    return {INT64_MIN, INT64_MAX};
}

template <RandomGen G>
[[nodiscard]] std::pair<std::int64_t, G> next(const G& g) {
  if constexpr (detail::HasNext<G>) {
    return RandomGenImpl<G>::next(g);
  } else {
    const auto [lo, hi] = genRange(g);
    if (lo == hi) return {lo, g};
    const bool up = lo <= hi;
    const std::uint64_t base = std::uint64_t(up ? lo : hi);
    const std::uint64_t span = up ? std::uint64_t(hi) - std::uint64_t(lo) : std::uint64_t(lo) - std::uint64_t(hi);
    const std::uint64_t mask = detail::mask64(span);
    G cur = g;
    for (;;) {
      auto [w, g1] = genWord64(cur);
      cur = g1;
      if ((w & mask) <= span) return {std::int64_t(base + (w & mask)), cur};
    }
  }
}

// A value of the range (l, h) in either order, from enough next draws to
// cover 1000 times the range, reduced modulo its size. A genRange of one
// value could never cover it, so it raises an error instead of looping.
template <class A, RandomGen G>
[[nodiscard]] std::pair<A, G> randomIvalInteger(const Kern::Num::Integer& l0, const Kern::Num::Integer& h0,
                                                const G& g0) {
  using Kern::Num::Integer;
  const bool swap = l0 > h0;
  const Integer& l = swap ? h0 : l0;
  const Integer& h = swap ? l0 : h0;
  const Integer k = h - l + Integer(1);
  const auto [genlo, genhi] = genRange(g0);
  // The usual generators: one draw covers every range of up to 2^64/1000 values.
  if (genlo == INT64_MIN && genhi == INT64_MAX && k.isIS() && k.smallValue() <= 18446744073709551) {
    auto [x, g1] = next(g0);
    const std::uint64_t v = std::uint64_t(x) ^ (std::uint64_t(1) << 63);
    const std::uint64_t r = v % std::uint64_t(k.smallValue());
    return {detail::fromInteger<A>(l + Kern::Num::integerFromWord64Raw(r)), g1};
  }
  const Integer b = Integer(genhi) - Integer(genlo) + Integer(1);
  if (!(b > Integer(1))) detail::oneValueRange();
  const Integer target = k * Integer(1000);
  Integer mag(1), v(0);
  G g = g0;
  while (mag < target) {
    auto [x, g1] = next(g);
    v = v * b + (Integer(x) - Integer(genlo));
    mag = mag * b;
    g = g1;
  }
  return {detail::fromInteger<A>(l + Kern::Num::integerMod(v, k)), g};
}

template <RandomGen G>
std::pair<std::uint32_t, G> genWord32(const G& g) {
  if constexpr (detail::HasGenWord32<G>)
    return RandomGenImpl<G>::genWord32(g);
  else
    return randomIvalInteger<std::uint32_t>(Kern::Num::Integer(0), Kern::Num::Integer(0xFFFFFFFFu), g);
}

// The first 32-bit draw is the low half.
template <RandomGen G>
std::pair<std::uint64_t, G> genWord64(const G& g) {
  if constexpr (detail::HasGenWord64<G>) {
    return RandomGenImpl<G>::genWord64(g);
  } else {
    auto [a, g1] = genWord32(g);
    auto [b, g2] = genWord32(g1);
    return {(std::uint64_t(b) << 32) | a, g2};
  }
}

template <RandomGen G>
[[nodiscard]] std::pair<std::uint8_t, G> genWord8(const G& g) {
  if constexpr (requires { RandomGenImpl<G>::genWord8(g); }) {
    return RandomGenImpl<G>::genWord8(g);
  } else {
    auto [w, g1] = genWord32(g);
    return {std::uint8_t(w), g1};
  }
}
template <RandomGen G>
[[nodiscard]] std::pair<std::uint16_t, G> genWord16(const G& g) {
  if constexpr (requires { RandomGenImpl<G>::genWord16(g); }) {
    return RandomGenImpl<G>::genWord16(g);
  } else {
    auto [w, g1] = genWord32(g);
    return {std::uint16_t(w), g1};
  }
}

// Uniform in [0, m]: multiply and reject.
template <RandomGen G>
[[nodiscard]] std::pair<std::uint32_t, G> genWord32R(std::uint32_t m, const G& g) {
  if constexpr (requires { RandomGenImpl<G>::genWord32R(m, g); }) {
    return RandomGenImpl<G>::genWord32R(m, g);
  } else {
    if (m == 0xFFFFFFFFu) return genWord32(g);
    const std::uint32_t r = m + 1;
    const std::uint32_t t = (0u - r) % r;
    G cur = g;
    for (;;) {
      auto [x, g1] = genWord32(cur);
      cur = g1;
      const std::uint64_t p = std::uint64_t(x) * r;
      if (std::uint32_t(p) >= t) return {std::uint32_t(p >> 32), cur};
    }
  }
}

// Uniform in [0, m]: mask and reject (m = 0 draws until an even word).
template <RandomGen G>
[[nodiscard]] std::pair<std::uint64_t, G> genWord64R(std::uint64_t m, const G& g) {
  if constexpr (requires { RandomGenImpl<G>::genWord64R(m, g); }) {
    return RandomGenImpl<G>::genWord64R(m, g);
  } else {
    const std::uint64_t mask = detail::mask64(m);
    G cur = g;
    for (;;) {
      auto [w, g1] = genWord64(cur);
      cur = g1;
      if ((w & mask) <= m) return {w & mask, cur};
    }
  }
}

namespace detail {
// n bytes (none when n <= 0), 8 per word from draw(), least significant
// byte first; a short tail takes the low bytes of one more word.
template <class Draw>
ShortByteString fillBytes(std::int64_t n, Draw&& draw) {
  const std::size_t len = n > 0 ? std::size_t(n) : 0;
  ShortByteString out(len);
  std::size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    const std::uint64_t w = draw();
    for (int b = 0; b < 8; ++b) out[i + b] = std::uint8_t(w >> (8 * b));
  }
  if (i < len) {
    const std::uint64_t w = draw();
    for (int b = 0; i + b < len; ++b) out[i + b] = std::uint8_t(w >> (8 * b));
  }
  return out;
}
}  // namespace detail

// n bytes from a word action act(), as genShortByteString lays them out; also
// the form for a local run (there is no separate context to run it in).
template <class Act>
ShortByteString genShortByteStringIO(std::int64_t n, Act&& act) {
  return detail::fillBytes(n, std::forward<Act>(act));
}

template <RandomGen G>
[[nodiscard]] std::pair<ShortByteString, G> genShortByteString(std::int64_t n, const G& g) {
  if constexpr (requires { RandomGenImpl<G>::genShortByteString(n, g); }) {
    return RandomGenImpl<G>::genShortByteString(n, g);
  } else {
    G cur = g;
    ShortByteString s = detail::fillBytes(n, [&] {
      auto [w, g1] = genWord64(cur);
      cur = g1;
      return w;
    });
    return {std::move(s), cur};
  }
}

template <RandomGen G>
[[nodiscard]] std::pair<G, G> split(const G& g) {
  return RandomGenImpl<G>::split(g);
}

// ---- generator handles -----------------------------------------------------------

template <class H>
concept StatefulGen = requires(H& h) {
  { h.uniformWord32() } -> std::same_as<std::uint32_t>;
}
|| requires(H& h) {
  { h.uniformWord64() } -> std::same_as<std::uint64_t>;
};

template <StatefulGen H>
std::uint64_t uniformWord64(H& h);

template <StatefulGen H>
std::uint32_t uniformWord32(H& h) {
  if constexpr (requires {
                  { h.uniformWord32() } -> std::same_as<std::uint32_t>;
                })
    return h.uniformWord32();
  else
    return std::uint32_t(h.uniformWord64());
}
// The first 32-bit draw is the low half.
template <StatefulGen H>
std::uint64_t uniformWord64(H& h) {
  if constexpr (requires {
                  { h.uniformWord64() } -> std::same_as<std::uint64_t>;
                }) {
    return h.uniformWord64();
  } else {
    const std::uint32_t a = h.uniformWord32();
    const std::uint32_t b = h.uniformWord32();
    return (std::uint64_t(b) << 32) | a;
  }
}
template <StatefulGen H>
std::uint8_t uniformWord8(H& h) {
  if constexpr (requires { h.uniformWord8(); })
    return h.uniformWord8();
  else
    return std::uint8_t(uniformWord32(h));
}
template <StatefulGen H>
std::uint16_t uniformWord16(H& h) {
  if constexpr (requires { h.uniformWord16(); })
    return h.uniformWord16();
  else
    return std::uint16_t(uniformWord32(h));
}
// Uniform in [0, r]: mask and reject.
template <StatefulGen H>
std::uint32_t uniformWord32R(std::uint32_t r, H& h) {
  if constexpr (requires { h.uniformWord32R(r); }) {
    return h.uniformWord32R(r);
  } else {
    const std::uint32_t mask = detail::mask32(r);
    for (;;) {
      const std::uint32_t y = uniformWord32(h) & mask;
      if (y <= r) return y;
    }
  }
}
template <StatefulGen H>
std::uint64_t uniformWord64R(std::uint64_t r, H& h) {
  if constexpr (requires { h.uniformWord64R(r); }) {
    return h.uniformWord64R(r);
  } else {
    const std::uint64_t mask = detail::mask64(r);
    for (;;) {
      const std::uint64_t y = uniformWord64(h) & mask;
      if (y <= r) return y;
    }
  }
}
template <StatefulGen H>
ShortByteString uniformShortByteString(std::int64_t n, H& h) {
  if constexpr (requires { h.uniformShortByteString(n); })
    return h.uniformShortByteString(n);
  else
    return detail::fillBytes(n, [&] { return uniformWord64(h); });
}

}  // namespace System::Random
