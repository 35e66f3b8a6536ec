// Structural 64-bit hashes: the hash type, the combining step, the byte
// table and the hashes of words and of stored forms.
//
// Nothing is keyed or seeded: a value hashes the same in every process and
// on every run. Every word is cut into bytes, each byte looked up in a fixed
// table of 256 constants, and the byte hashes joined by `combine`, which
// rotates only its first argument; the word hashes join their halves low half
// first, so a 64-bit word is a balanced tree of its eight bytes.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <variant>

#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Hash {

struct Hash {
  std::uint64_t asWord64 = 0;

  friend constexpr bool operator==(Hash, Hash) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(Hash, Hash) noexcept = default;
};

// rotl(a, 1) xor b: not commutative, not associative.
[[nodiscard]] constexpr Hash combine(Hash a, Hash b) noexcept { return Hash{std::rotl(a.asWord64, 1) ^ b.asWord64}; }

// The start of every fold, and what unit, empty lists and empty stored forms hash to.
inline constexpr Hash h0{0xe12398c6d9ae3b8aULL};
// Combined after the payload of Just and of Left.
inline constexpr Hash hT{0x851dcaa2656c6af4ULL};
// The hash of Nothing; combined after the payload of Right.
inline constexpr Hash hF{0x1af84a6b589285f7ULL};

namespace detail {

// Entries 0 to 3 and 255 are fixed; the others are the outputs of SplitMix64
// started from 0, in order, each one kept only when it differs from every
// entry before it and from the fixed ones.
consteval std::array<Hash, 256> makeByteTable() {
  std::array<Hash, 256> t{};
  t[0] = Hash{0x4476081a7043a46fULL};
  t[1] = Hash{0x45768b8a6e7eac19ULL};
  t[2] = Hash{0xebd556c1cf055952ULL};
  t[3] = Hash{0x72ed2da1bf010101ULL};
  t[255] = Hash{0x0d527cc60bbaa936ULL};
  std::uint64_t state = 0;
  for (std::size_t i = 4; i < 255; ++i) {
    for (;;) {
      state += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = state;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      z ^= z >> 31;
      bool fresh = z != t[255].asWord64;
      for (std::size_t j = 0; j < i && fresh; ++j) fresh = t[j].asWord64 != z;
      if (fresh) {
        t[i] = Hash{z};
        break;
      }
    }
  }
  return t;
}

}  // namespace detail

// The byte table, indexed by the byte values 0 to 255. A constant: built by
// the compiler, the same in every build, shared by every caller.
alignas(64) inline constexpr std::array<Hash, 256> hashArrW8 = detail::makeByteTable();

// The table's entry at the byte; every byte indexes a 256-entry table.
[[nodiscard]] constexpr Hash myArrayRead(const std::array<Hash, 256>& table, std::uint8_t b) noexcept {
  return table[b];
}

namespace detail {

// The table with each entry rotated left by 0, 1, 2 and 3 places. As rotl
// distributes over xor, the balanced tree of combines over a word's bytes is
// the xor of each byte's entry rotated by its depth below the root's right
// spine (for 64 bits: 3 2 2 1 2 1 1 0, low byte first), so a word hash is
// one lookup per byte and a run of xors, with no rotation left to do.
consteval std::array<std::array<std::uint64_t, 256>, 4> makeRotatedTables() {
  std::array<std::array<std::uint64_t, 256>, 4> r{};
  for (int k = 0; k < 4; ++k)
    for (std::size_t i = 0; i < 256; ++i) r[k][i] = std::rotl(hashArrW8[i].asWord64, k);
  return r;
}
alignas(64) inline constexpr std::array<std::array<std::uint64_t, 256>, 4> rotated = makeRotatedTables();

constexpr std::uint64_t at(int k, std::uint64_t w, int byte) noexcept { return rotated[k][(w >> (8 * byte)) & 0xFF]; }

}  // namespace detail

[[nodiscard]] constexpr Hash hashWord8(std::uint8_t w) noexcept { return hashArrW8[w]; }
// combine(T[low byte], T[high byte])
[[nodiscard]] constexpr Hash hashWord16(std::uint16_t w) noexcept {
  using detail::at;
  return Hash{at(1, w, 0) ^ at(0, w, 1)};
}
// combine(hashWord16(low half), hashWord16(high half))
[[nodiscard]] constexpr Hash hashWord32(std::uint32_t w) noexcept {
  using detail::at;
  return Hash{at(2, w, 0) ^ at(1, w, 1) ^ at(1, w, 2) ^ at(0, w, 3)};
}
// combine(hashWord32(low half), hashWord32(high half))
[[nodiscard]] constexpr Hash hashWord64(std::uint64_t w) noexcept {
  using detail::at;
  return Hash{(at(3, w, 0) ^ at(2, w, 1)) ^ (at(2, w, 2) ^ at(1, w, 3)) ^
              ((at(2, w, 4) ^ at(1, w, 5)) ^ (at(1, w, 6) ^ at(0, w, 7)))};
}
// The hash of the two's-complement pattern.
[[nodiscard]] constexpr Hash hashInt(std::int64_t x) noexcept { return hashWord64(static_cast<std::uint64_t>(x)); }

// The stored form of a value: sizeOf bytes that poke writes, least
// significant byte first on this target. A type whose C++ object has padding
// writes its fields one by one, so the padding never reaches a hash. Given
// for the machine integers and characters, float and double (their object
// bytes, which have no padding; long double has some and so no stored form)
// and for the unit (no bytes).
template <class T, class = void>
struct Storable;

template <class T>
struct Storable<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                                    std::is_same_v<T, float> || std::is_same_v<T, double>>> {
  static constexpr std::size_t sizeOf = sizeof(T);
  static void poke(unsigned char* out, const T& x) noexcept { std::memcpy(out, &x, sizeof(T)); }
};
template <>
struct Storable<std::monostate> {
  static constexpr std::size_t sizeOf = 0;
  static void poke(unsigned char*, std::monostate) noexcept {}
};

template <class T>
concept StorableT = requires(unsigned char* p, const T& x) {
  { Storable<T>::sizeOf } -> std::convertible_to<std::size_t>;
  Storable<T>::poke(p, x);
};

// The bytes of x's stored form folded from h0, in increasing address order.
template <StorableT T>
[[nodiscard]] Hash hashStorable(const T& x) noexcept {
  constexpr std::size_t n = Storable<T>::sizeOf;
  if constexpr (n == 0) {
    return h0;
  } else {
    unsigned char buf[n];
    Storable<T>::poke(buf, x);
    Hash acc = h0;
    for (unsigned char b : buf) acc = combine(acc, hashArrW8[b]);
    return acc;
  }
}

}  // namespace Data::Hash

namespace Kern {

template <>
struct Show<Data::Hash::Hash> : ShowDefaults<Data::Hash::Hash> {
  static void showsPrec(int d, Data::Hash::Hash h, String& out);
};

// As a key of the layer's own hash tables: the word it holds.
template <>
struct Hashable<Data::Hash::Hash> : HashableBase<Data::Hash::Hash, Hashable<Data::Hash::Hash>> {
  static constexpr std::int64_t hashWithSalt(std::int64_t salt, Data::Hash::Hash h) noexcept {
    return hashWord(salt, h.asWord64);
  }
};

}  // namespace Kern

namespace Data::Hash {
// "Hash {asWord64 = 123}"
inline std::ostream& operator<<(std::ostream& os, Hash h) { return Kern::showTo(os, h); }
}  // namespace Data::Hash

KERN_STD_HASH(Data::Hash::Hash);
KERN_STD_FORMATTER(Data::Hash::Hash);

// Bounds: 0 and 0xFFFFFFFFFFFFFFFF.
template <>
struct std::numeric_limits<Data::Hash::Hash> {
  static constexpr bool is_specialized = true;
  static constexpr Data::Hash::Hash min() noexcept { return {0}; }
  static constexpr Data::Hash::Hash lowest() noexcept { return {0}; }
  static constexpr Data::Hash::Hash max() noexcept { return {~std::uint64_t{0}}; }
};
