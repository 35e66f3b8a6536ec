// Incremental 64-bit hashing with the MurmurHash64A multiplier and shifts:
// the twin of Murmur64.hpp on 64-bit words, with the same tags and rules,
// except that an Int (and a Char) is one step with its 64-bit value, and a
// large Integer's digits are 64 bits wide. As there, the step multiplies the
// hash before the mixed word is xored in, and the result is not the
// published digest of a byte sequence.
//
// combine(f, g) composes two state steps: f first, then g.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <utility>

#include <Data/Digest/detail/Murmur.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>

namespace Data::Digest::Murmur64 {

struct Hash64 {
  std::uint64_t asWord64 = 0;
  static constexpr const char* showName = "Hash64";

  friend constexpr bool operator==(Hash64, Hash64) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Hash64, Hash64) noexcept = default;
};

inline constexpr std::uint64_t defaultSeed = 0xdeadbeefu;

template <class T, class = void>
struct Hashable64;

namespace detail {

using Mix = Digest::detail::Mixer<std::uint64_t, 0xc6a4a7935bd1e995ULL, 47, 47, 47>;

struct Flavour {
  using Word = std::uint64_t;
  using Hash = Hash64;
  static constexpr Hash64 step(std::uint64_t k, Hash64 h) noexcept { return {Mix::step(k, h.asWord64)}; }
  static constexpr Hash64 addInt(std::int64_t x, Hash64 h) noexcept { return step(static_cast<std::uint64_t>(x), h); }
  static Hash64 addBytes(const std::uint8_t* p, std::size_t n, Hash64 h) noexcept {
    return {Mix::addBytes(p, n, h.asWord64)};
  }
  static Hash64 addInteger(const Kern::Num::Integer& n, Hash64 h) noexcept;
  static Hash64 addNatural(const Kern::Num::Natural& n, Hash64 h) noexcept;
  template <class X>
  static auto add(const X& x, Hash64 h) -> decltype(Hashable64<X>::hash64Add(x, h)) {
    return Hashable64<X>::hash64Add(x, h);
  }
};

}  // namespace detail

// The standard types' rules; a type of one's own specialises Hashable64.
template <class T, class>
struct Hashable64 {};
template <class T>
struct Hashable64<T, std::enable_if_t<Digest::detail::HasRule<detail::Flavour, T>::value>> {
  static Hash64 hash64Add(const T& x, Hash64 h) { return Digest::detail::Rules<detail::Flavour, T>::hashAdd(x, h); }
};

template <class T>
concept Hashable64T = requires(const T& x, Hash64 h) {
  { Hashable64<T>::hash64Add(x, h) } -> std::same_as<Hash64>;
};

// One mixing step: (h * m) xor mix(k).
[[nodiscard]] constexpr Hash64 hash64AddWord64(std::uint64_t k, Hash64 h) noexcept {
  return detail::Flavour::step(k, h);
}
// One step with the two's-complement value.
[[nodiscard]] constexpr Hash64 hash64AddInt(std::int64_t x, Hash64 h) noexcept { return detail::Flavour::addInt(x, h); }

// The step that applies f, then g.
template <class F, class G>
[[nodiscard]] auto combine(F f, G g) {
  return [f = std::move(f), g = std::move(g)](Hash64 h) { return g(f(h)); };
}

template <Hashable64T T>
[[nodiscard]] Hash64 hash64Add(const T& x, Hash64 h) {
  return Hashable64<T>::hash64Add(x, h);
}

// The final avalanche of x folded into the seed.
template <Hashable64T T>
[[nodiscard]] Hash64 hash64WithSeed(std::uint64_t seed, const T& x) {
  return Hash64{detail::Mix::finalise(Hashable64<T>::hash64Add(x, Hash64{seed}).asWord64)};
}
template <Hashable64T T>
[[nodiscard]] Hash64 hash64(const T& x) {
  return hash64WithSeed(defaultSeed, x);
}

}  // namespace Data::Digest::Murmur64

template <>
struct Kern::Show<Data::Digest::Murmur64::Hash64>
    : Data::Digest::detail::CodeShow<Data::Digest::Murmur64::Hash64, &Data::Digest::Murmur64::Hash64::asWord64> {};
// As a key of the layer's own hash tables: the word it holds.
template <>
struct Kern::Hashable<Data::Digest::Murmur64::Hash64>
    : Data::Digest::detail::CodeHashable<Data::Digest::Murmur64::Hash64, &Data::Digest::Murmur64::Hash64::asWord64> {};

namespace Data::Digest::Murmur64 {
// "Hash64 0xdeadbeef", never in parentheses.
inline std::ostream& operator<<(std::ostream& os, Hash64 h) { return Kern::showTo(os, h); }
}  // namespace Data::Digest::Murmur64

KERN_STD_HASH(Data::Digest::Murmur64::Hash64);
KERN_STD_FORMATTER(Data::Digest::Murmur64::Hash64);

// Bounds: 0 and 0xFFFFFFFFFFFFFFFF.
template <>
struct std::numeric_limits<Data::Digest::Murmur64::Hash64>
    : Data::Digest::detail::CodeLimits<Data::Digest::Murmur64::Hash64, &Data::Digest::Murmur64::Hash64::asWord64> {};
