// Incremental 32-bit hashing with the MurmurHash2 step and finalisation.
//
// A value folds itself into a running state, word by word: a type with the
// interface Hashable32<T> has `static Hash32 hash32Add(const T&, Hash32)`.
// hash32WithSeed starts from a seed, folds the value in and applies the
// final avalanche; hash32 uses the seed 0xdeadbeef. The scheme is
// structural, so this is not the published digest of a byte sequence: no
// length is mixed in, and a byte string steps once per byte after its tag.
//   Word32 w          one step with w
//   Int x             two steps: the low 32 bits, then the high 32 bits
//   Char c            the code point as an Int
//   Bool              False: tag 1; True: tag 2
//   optional          absent: tag 3; x: tag 4, then x
//   Either            Left x: tag 5, then x; Right y: tag 6, then y
//   unit              tag 7
//   byte string       tag 8, then one step per byte
//   chunked string    tag 9, then one step per byte of every chunk
//   list, String      the elements in order, no tag, no length
//   pair, tuple       the components in order, no tag
//   Integer           a one-word value as an Int; else the Bool (n > 0),
//                     then the 32-bit digits of |n|, least significant first
//   Natural           as the Integer of the same value
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

#include <Data/Digest/detail/Murmur.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>

namespace Data::Digest::Murmur32 {

struct Hash32 {
  std::uint32_t asWord32 = 0;
  static constexpr const char* showName = "Hash32";

  friend constexpr bool operator==(Hash32, Hash32) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Hash32, Hash32) noexcept = default;
};

inline constexpr std::uint32_t defaultSeed = 0xdeadbeefu;

template <class T, class = void>
struct Hashable32;

namespace detail {

using Mix = Digest::detail::Mixer<std::uint32_t, 0x5bd1e995u, 24, 13, 15>;

struct Flavour {
  using Word = std::uint32_t;
  using Hash = Hash32;
  static constexpr Hash32 step(std::uint32_t k, Hash32 h) noexcept { return {Mix::step(k, h.asWord32)}; }
  static constexpr Hash32 addInt(std::int64_t x, Hash32 h) noexcept {
    const auto u = static_cast<std::uint64_t>(x);
    return step(static_cast<std::uint32_t>(u >> 32), step(static_cast<std::uint32_t>(u), h));
  }
  static Hash32 addBytes(const std::uint8_t* p, std::size_t n, Hash32 h) noexcept {
    return {Mix::addBytes(p, n, h.asWord32)};
  }
  static Hash32 addInteger(const Kern::Num::Integer& n, Hash32 h) noexcept;
  static Hash32 addNatural(const Kern::Num::Natural& n, Hash32 h) noexcept;
  template <class X>
  static auto add(const X& x, Hash32 h) -> decltype(Hashable32<X>::hash32Add(x, h)) {
    return Hashable32<X>::hash32Add(x, h);
  }
};

}  // namespace detail

// The standard types' rules; a type of one's own specialises Hashable32.
template <class T, class>
struct Hashable32 {};
template <class T>
struct Hashable32<T, std::enable_if_t<Digest::detail::HasRule<detail::Flavour, T>::value>> {
  static Hash32 hash32Add(const T& x, Hash32 h) { return Digest::detail::Rules<detail::Flavour, T>::hashAdd(x, h); }
};

template <class T>
concept Hashable32T = requires(const T& x, Hash32 h) {
  { Hashable32<T>::hash32Add(x, h) } -> std::same_as<Hash32>;
};

// One mixing step: (h * m) xor mix(k).
[[nodiscard]] constexpr Hash32 hash32AddWord32(std::uint32_t k, Hash32 h) noexcept {
  return detail::Flavour::step(k, h);
}
// Two steps, the low half of x first.
[[nodiscard]] constexpr Hash32 hash32AddInt(std::int64_t x, Hash32 h) noexcept { return detail::Flavour::addInt(x, h); }

template <Hashable32T T>
[[nodiscard]] Hash32 hash32Add(const T& x, Hash32 h) {
  return Hashable32<T>::hash32Add(x, h);
}

// The final avalanche of x folded into the seed.
template <Hashable32T T>
[[nodiscard]] Hash32 hash32WithSeed(std::uint32_t seed, const T& x) {
  return Hash32{detail::Mix::finalise(Hashable32<T>::hash32Add(x, Hash32{seed}).asWord32)};
}
template <Hashable32T T>
[[nodiscard]] Hash32 hash32(const T& x) {
  return hash32WithSeed(defaultSeed, x);
}

}  // namespace Data::Digest::Murmur32

template <>
struct Kern::Show<Data::Digest::Murmur32::Hash32>
    : Data::Digest::detail::CodeShow<Data::Digest::Murmur32::Hash32, &Data::Digest::Murmur32::Hash32::asWord32> {};
// As a key of the layer's own hash tables: the word it holds.
template <>
struct Kern::Hashable<Data::Digest::Murmur32::Hash32>
    : Data::Digest::detail::CodeHashable<Data::Digest::Murmur32::Hash32, &Data::Digest::Murmur32::Hash32::asWord32> {};

namespace Data::Digest::Murmur32 {
// "Hash32 0xdeadbeef", never in parentheses.
inline std::ostream& operator<<(std::ostream& os, Hash32 h) { return Kern::showTo(os, h); }
}  // namespace Data::Digest::Murmur32

KERN_STD_HASH(Data::Digest::Murmur32::Hash32);
KERN_STD_FORMATTER(Data::Digest::Murmur32::Hash32);

// Bounds: 0 and 0xFFFFFFFF.
template <>
struct std::numeric_limits<Data::Digest::Murmur32::Hash32>
    : Data::Digest::detail::CodeLimits<Data::Digest::Murmur32::Hash32, &Data::Digest::Murmur32::Hash32::asWord32> {};
