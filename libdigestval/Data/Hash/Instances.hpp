// The structural hashing interface and its implementations.
//
// Hashable<T> has one slot, `static Hash hash(const T&)`. The rules:
//   machine integers and words  the word hash of their width (8, 16, 32 or
//                               64 bits) over the two's-complement pattern
//   Char                        hashWord64 of the code point
//   bool                        hashWord64 of 0 or 1
//   float, double               hashStorable: the IEEE-754 bytes
//   unit (monostate, tuple<>)   h0
//   pairs, triples, quadruples  combine of the components' hashes, first first
//   optional                    absent: hF; present x: combine(hash x, hT)
//   Either                      Left x: combine(hash x, hT); Right y: combine(hash y, hF)
//   lists (vector, String)      the strict left fold of combine from h0
//   Integer                     the list of characters of its decimal text
//   Natural                     as the Integer of the same value
// hashFoldable(xs) is the list fold over any input range.
//
// Call the front end qualified (Data::Hash::hash): the layer's own
// Kern::hash is a different hash and is found by argument lookup on the
// layer's types.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Data/Hash/Base.hpp>
#include <Kern/Char.hpp>
#include <Kern/Either.hpp>

namespace Kern::Num {
class Integer;
class Natural;
template <class T>
class Ratio;
}  // namespace Kern::Num

namespace Data::Hash {

template <class T, class = void>
struct Hashable;

template <class T>
concept HashableT = requires(const T& x) {
  { Hashable<T>::hash(x) } -> std::same_as<Hash>;
};

template <HashableT T>
[[nodiscard]] Hash hash(const T& x) {
  return Hashable<T>::hash(x);
}

// The fold of combine over the elements' hashes, from h0, left to right.
template <std::ranges::input_range R>
requires HashableT<std::remove_cvref_t<std::ranges::range_value_t<R>>>
[[nodiscard]] Hash hashFoldable(R&& xs) {
  using T = std::remove_cvref_t<std::ranges::range_value_t<R>>;
  Hash acc = h0;
  for (auto&& x : xs) acc = combine(acc, Hashable<T>::hash(x));
  return acc;
}

namespace detail {

template <class T>
inline constexpr bool isCharType =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
inline constexpr bool isMachineInt = std::is_integral_v<T> && !std::is_same_v<T, bool> && !isCharType<T>;

}  // namespace detail

template <class T>
struct Hashable<T, std::enable_if_t<detail::isMachineInt<T>>> {
  static constexpr Hash hash(T x) noexcept {
    using U = std::make_unsigned_t<T>;
    const U w = static_cast<U>(x);
    if constexpr (sizeof(T) == 1)
      return hashWord8(w);
    else if constexpr (sizeof(T) == 2)
      return hashWord16(w);
    else if constexpr (sizeof(T) == 4)
      return hashWord32(w);
    else
      return hashWord64(w);
  }
};

// hashWord64 of the code point; below 256 seven of the eight bytes are 0,
// so their share is one constant and the hash one lookup.
template <>
struct Hashable<Kern::Char> {
  static constexpr Hash hash(Kern::Char c) noexcept {
    constexpr std::uint64_t zeros = hashWord64(0).asWord64 ^ detail::rotated[3][0];
    if (c < 0x100) return Hash{detail::rotated[3][c] ^ zeros};
    return hashWord64(static_cast<std::uint64_t>(c));
  }
};

template <>
struct Hashable<bool> {
  static constexpr Hash hash(bool b) noexcept { return hashWord64(b ? 1 : 0); }
};

template <class T>
struct Hashable<T, std::enable_if_t<std::is_same_v<T, float> || std::is_same_v<T, double>>> {
  static Hash hash(T x) noexcept { return hashStorable(x); }
};

template <>
struct Hashable<std::monostate> {
  static constexpr Hash hash(std::monostate) noexcept { return h0; }
};

template <class A, class B>
struct Hashable<std::pair<A, B>, std::enable_if_t<HashableT<A> && HashableT<B>>> {
  static Hash hash(const std::pair<A, B>& p) {
    const Hash a = Hashable<A>::hash(p.first);
    return combine(a, Hashable<B>::hash(p.second));
  }
};

// The unit, and the tuples of two to four components.
template <class... Ts>
struct Hashable<
    std::tuple<Ts...>,
    std::enable_if_t<(sizeof...(Ts) == 0 || (sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4)) && (HashableT<Ts> && ...)>> {
  static Hash hash(const std::tuple<Ts...>& t) {
    if constexpr (sizeof...(Ts) == 0) {
      return h0;
    } else {
      return std::apply(
          [](const auto& first, const auto&... rest) {
            Hash acc = ::Data::Hash::hash(first);
            ((acc = combine(acc, ::Data::Hash::hash(rest))), ...);
            return acc;
          },
          t);
    }
  }
};

template <class A>
struct Hashable<std::optional<A>, std::enable_if_t<HashableT<A>>> {
  static Hash hash(const std::optional<A>& x) { return x ? combine(Hashable<A>::hash(*x), hT) : hF; }
};

template <class L, class R>
struct Hashable<Kern::Either<L, R>, std::enable_if_t<HashableT<L> && HashableT<R>>> {
  static Hash hash(const Kern::Either<L, R>& e) {
    if (e.isLeft()) return combine(Hashable<L>::hash(e.fromLeft()), hT);
    return combine(Hashable<R>::hash(e.fromRight()), hF);
  }
};

template <class A, class Alloc>
struct Hashable<std::vector<A, Alloc>, std::enable_if_t<HashableT<A>>> {
  static Hash hash(const std::vector<A, Alloc>& xs) { return hashFoldable(xs); }
};

// A list of characters.
template <class Tr, class Alloc>
struct Hashable<std::basic_string<char32_t, Tr, Alloc>> {
  static Hash hash(const std::basic_string<char32_t, Tr, Alloc>& s) noexcept { return hashFoldable(s); }
};
template <class Tr>
struct Hashable<std::basic_string_view<char32_t, Tr>> {
  static Hash hash(std::basic_string_view<char32_t, Tr> s) noexcept { return hashFoldable(s); }
};

// A fraction: its numerator's hash combined with its denominator's.
template <class T>
struct Hashable<Kern::Num::Ratio<T>, std::enable_if_t<HashableT<T>>> {
  static Hash hash(const Kern::Num::Ratio<T>& q) {
    const Hash n = Hashable<T>::hash(q.numerator());
    return combine(n, Hashable<T>::hash(q.denominator()));
  }
};

// The characters of the decimal text; the work is in the library.
template <>
struct Hashable<Kern::Num::Integer> {
  static Hash hash(const Kern::Num::Integer& n);
};
template <>
struct Hashable<Kern::Num::Natural> {
  static Hash hash(const Kern::Num::Natural& n);
};

}  // namespace Data::Hash
