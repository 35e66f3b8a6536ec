// The value-hashing interface. Hashable<T> has the slots
//   hashWithSalt(salt, x)  mixes x into a salt and returns the new salt
//   hash(x)                hashWithSalt(defaultSalt, x) unless T says otherwise
// with salts and results signed 64-bit. Every value is fed to the salted
// word hash (hashWord) as a sequence of 64-bit words:
//   integers, bool, characters  the value, sign- or zero-extended
//   Ordering                    LT 0, EQ 1, GT 2
//   unit (monostate, tuple<>)   0
//   lists, vectors, String      each element in turn, then the element count
//   std::string (bytes)         each 8 bytes as one little-endian word (the
//                               last word zero-padded), then the byte count
//   pairs, tuples               the components left to right
//   optional                    absent: 0; present: 1, then the value
//   Either                      Left: 0, then the value; Right: 1, then it
//   Identity                    its value alone
// Hashable1<F> (liftHashWithSalt) and Hashable2<P> (liftHashWithSalt2) are
// the same walks with the element hashers passed in; they are keyed on the
// tags of TyCon.hpp.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Char.hpp>
#include <Kern/Either.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Int128.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

// The salt that hash passes (the 64-bit FNV offset basis).
inline constexpr std::int64_t defaultSalt = static_cast<std::int64_t>(0xcbf29ce484222325ULL);

// The salted word hash: x mixed into salt s, both read as unsigned words.
[[nodiscard]] constexpr std::int64_t hashWord(std::int64_t salt, std::uint64_t x) noexcept {
  const std::uint64_t s = static_cast<std::uint64_t>(salt);
  const Word128 p = static_cast<Word128>(s) * x;
  const std::uint64_t f = static_cast<std::uint64_t>(p >> 64) ^ static_cast<std::uint64_t>(p);
  std::uint64_t z = __builtin_bswap64(x) + s + f;
  z ^= z >> 33;
  z *= 0xff51afd7ed558ccdULL;
  z ^= z >> 33;
  z *= 0xc4ceb9fe1a85ec53ULL;
  z ^= z >> 33;
  return static_cast<std::int64_t>(z);
}
[[nodiscard]] constexpr std::int64_t hashInt(std::int64_t salt, std::int64_t x) noexcept {
  return hashWord(salt, static_cast<std::uint64_t>(x));
}

template <class T, class = void>
struct Hashable;

// Gives an instance that writes only hashWithSalt its hash.
template <class T, class Self>
struct HashableBase {
  [[nodiscard]] static constexpr std::int64_t hash(const T& x) { return Self::hashWithSalt(defaultSalt, x); }
};

template <class T>
concept HashableT = requires(std::int64_t s, const T& x) {
  { Hashable<T>::hashWithSalt(s, x) } -> std::same_as<std::int64_t>;
  { Hashable<T>::hash(x) } -> std::same_as<std::int64_t>;
};

template <class T>
requires HashableT<T>
[[nodiscard]] constexpr std::int64_t hash(const T& x) { return Hashable<T>::hash(x); }
template <class T>
requires HashableT<T>
[[nodiscard]] constexpr std::int64_t hashWithSalt(std::int64_t salt, const T& x) {
  return Hashable<T>::hashWithSalt(salt, x);
}

// An element's own hashWithSalt as a value, for the lifted forms.
template <class T>
struct HashWithSaltOf {
  std::int64_t operator()(std::int64_t salt, const T& x) const { return Hashable<T>::hashWithSalt(salt, x); }
};

// The lifted interfaces: Hashable1<F>::liftHashWithSalt(h, salt, x) for a
// one-argument tag, Hashable2<P>::liftHashWithSalt2(h1, h2, salt, x) for a
// two-argument one; h(salt, element) returns the new salt.
template <class F>
struct Hashable1;
template <class P>
struct Hashable2;

template <class H, class X>
requires requires { sizeof(Hashable1<TyConOf<X>>); }
[[nodiscard]] std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const X& x) {
  return Hashable1<TyConOf<X>>::liftHashWithSalt(std::forward<H>(h), salt, x);
}
template <class H1, class H2, class X>
requires requires { sizeof(Hashable2<TyCon2Of<X>>); }
[[nodiscard]] std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const X& x) {
  return Hashable2<TyCon2Of<X>>::liftHashWithSalt2(std::forward<H1>(h1), std::forward<H2>(h2), salt, x);
}

// For std::unordered_map and friends.
template <class T>
struct StdHash {
  std::size_t operator()(const T& x) const { return static_cast<std::size_t>(Hashable<T>::hash(x)); }
};

// Scalars.

template <class T>
struct Hashable<T, std::enable_if_t<std::is_integral_v<T>>> : HashableBase<T, Hashable<T>> {
  static constexpr std::int64_t hashWithSalt(std::int64_t salt, T x) noexcept {
    return hashWord(salt, static_cast<std::uint64_t>(x));
  }
};

template <>
struct Hashable<Ordering> : HashableBase<Ordering, Hashable<Ordering>> {
  static constexpr std::int64_t hashWithSalt(std::int64_t salt, Ordering o) noexcept {
    return hashInt(salt, static_cast<std::int64_t>(o) + 1);
  }
};

template <>
struct Hashable<std::monostate> : HashableBase<std::monostate, Hashable<std::monostate>> {
  static constexpr std::int64_t hashWithSalt(std::int64_t salt, std::monostate) noexcept { return hashInt(salt, 0); }
};

// Sequences.

namespace detail {

template <class It, class H>
std::int64_t hashCounted(It first, It last, H& h, std::int64_t salt) {
  std::uint64_t n = 0;
  for (; first != last; ++first, ++n) salt = h(salt, *first);
  return hashWord(salt, n);
}

inline std::uint64_t loadLittle(const unsigned char* p, std::size_t n) noexcept {
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The 1 to 7 bytes of a last partial word, zero-padded, without a
// variable-length copy (that is a library call).
inline std::uint64_t loadTail(const unsigned char* p, std::size_t n) noexcept {
  std::uint64_t w = 0;
  if (n & 4) {
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    w = x;
  }
  std::size_t at = n & 4;
  if (n & 2) {
    std::uint16_t x;
    std::memcpy(&x, p + at, 2);
    w |= std::uint64_t(x) << (8 * at);
    at += 2;
  }
  if (n & 1) w |= std::uint64_t(p[at]) << (8 * at);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

[[nodiscard]] inline std::int64_t hashBytes(std::int64_t salt, const char* data, std::size_t n) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) salt = hashWord(salt, loadLittle(p + i, 8));
  if (i < n) salt = hashWord(salt, loadTail(p + i, n - i));
  return hashWord(salt, static_cast<std::uint64_t>(n));
}

}  // namespace detail

// A character list: one word per code point, then the length.
template <class Tr, class Alloc>
struct Hashable<std::basic_string<char32_t, Tr, Alloc>>
    : HashableBase<std::basic_string<char32_t, Tr, Alloc>, Hashable<std::basic_string<char32_t, Tr, Alloc>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::basic_string<char32_t, Tr, Alloc>& s) noexcept {
    HashWithSaltOf<char32_t> h;
    return detail::hashCounted(s.begin(), s.end(), h, salt);
  }
};
template <>
struct Hashable<String> : Hashable<std::u32string> {};
template <class Tr>
struct Hashable<std::basic_string_view<char32_t, Tr>>
    : HashableBase<std::basic_string_view<char32_t, Tr>, Hashable<std::basic_string_view<char32_t, Tr>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, std::basic_string_view<char32_t, Tr> s) noexcept {
    HashWithSaltOf<char32_t> h;
    return detail::hashCounted(s.begin(), s.end(), h, salt);
  }
};

// Byte strings, eight bytes to a word.
template <class Tr, class Alloc>
struct Hashable<std::basic_string<char, Tr, Alloc>>
    : HashableBase<std::basic_string<char, Tr, Alloc>, Hashable<std::basic_string<char, Tr, Alloc>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::basic_string<char, Tr, Alloc>& s) noexcept {
    return detail::hashBytes(salt, s.data(), s.size());
  }
};
template <class Tr>
struct Hashable<std::basic_string_view<char, Tr>>
    : HashableBase<std::basic_string_view<char, Tr>, Hashable<std::basic_string_view<char, Tr>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, std::basic_string_view<char, Tr> s) noexcept {
    return detail::hashBytes(salt, s.data(), s.size());
  }
};

// Lifted instances.

template <>
struct Hashable1<MaybeF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const std::optional<A>& x) {
    const bool present = x.has_value();
    const std::int64_t s1 = hashInt(salt, present ? 1 : 0);
    return present ? h(s1, *x) : s1;
  }
};

template <>
struct Hashable1<VectorF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const std::vector<A>& xs) {
    return detail::hashCounted(xs.begin(), xs.end(), h, salt);
  }
};

template <>
struct Hashable1<NonEmptyF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const NonEmpty<A>& xs) {
    salt = h(salt, xs.head);
    for (const auto& x : xs.tail) salt = h(salt, x);
    return hashWord(salt, static_cast<std::uint64_t>(xs.size()));
  }
};

template <>
struct Hashable1<IdentityF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const Identity<A>& x) {
    return h(salt, x.value);
  }
};

template <>
struct Hashable2<Either2F> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const Either<A, B>& x) {
    if (x.isLeft()) return h1(hashInt(salt, 0), x.fromLeft());
    return h2(hashInt(salt, 1), x.fromRight());
  }
};
template <class E>
struct Hashable1<EitherF<E>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const Either<E, A>& x) {
    return Hashable2<Either2F>::liftHashWithSalt2(HashWithSaltOf<E>{}, h, salt, x);
  }
};

template <>
struct Hashable2<Pair2F> {
  template <class H1, class H2, class A, class B>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t salt, const std::pair<A, B>& x) {
    return h2(h1(salt, x.first), x.second);
  }
};
template <class P>
struct Hashable1<PairF<P>> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const std::pair<P, A>& x) {
    return h(Hashable<P>::hashWithSalt(salt, x.first), x.second);
  }
};

// Plain instances of the applied types, through the lifted ones.

template <class A>
struct Hashable<std::optional<A>, std::enable_if_t<HashableT<A>>>
    : HashableBase<std::optional<A>, Hashable<std::optional<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::optional<A>& x) {
    return Hashable1<MaybeF>::liftHashWithSalt(HashWithSaltOf<A>{}, salt, x);
  }
};

template <class A, class Alloc>
struct Hashable<std::vector<A, Alloc>, std::enable_if_t<HashableT<A>>>
    : HashableBase<std::vector<A, Alloc>, Hashable<std::vector<A, Alloc>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::vector<A, Alloc>& xs) {
    HashWithSaltOf<A> h;
    return detail::hashCounted(xs.begin(), xs.end(), h, salt);
  }
};

template <class A>
struct Hashable<NonEmpty<A>, std::enable_if_t<HashableT<A>>> : HashableBase<NonEmpty<A>, Hashable<NonEmpty<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const NonEmpty<A>& xs) {
    return Hashable1<NonEmptyF>::liftHashWithSalt(HashWithSaltOf<A>{}, salt, xs);
  }
};

template <class A>
struct Hashable<Identity<A>, std::enable_if_t<HashableT<A>>> : HashableBase<Identity<A>, Hashable<Identity<A>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Identity<A>& x) {
    return Hashable<A>::hashWithSalt(salt, x.value);
  }
};

template <class A, class B>
struct Hashable<Either<A, B>, std::enable_if_t<HashableT<A> && HashableT<B>>>
    : HashableBase<Either<A, B>, Hashable<Either<A, B>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const Either<A, B>& x) {
    return Hashable2<Either2F>::liftHashWithSalt2(HashWithSaltOf<A>{}, HashWithSaltOf<B>{}, salt, x);
  }
};

template <class A, class B>
struct Hashable<std::pair<A, B>, std::enable_if_t<HashableT<A> && HashableT<B>>>
    : HashableBase<std::pair<A, B>, Hashable<std::pair<A, B>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::pair<A, B>& x) {
    return Hashable<B>::hashWithSalt(Hashable<A>::hashWithSalt(salt, x.first), x.second);
  }
};

// The empty tuple is the unit.
template <class... Ts>
struct Hashable<std::tuple<Ts...>, std::enable_if_t<(HashableT<Ts> && ...)>>
    : HashableBase<std::tuple<Ts...>, Hashable<std::tuple<Ts...>>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const std::tuple<Ts...>& x) {
    if constexpr (sizeof...(Ts) == 0) {
      return hashInt(salt, 0);
    } else {
      std::apply([&salt](const Ts&... xs) { ((salt = Hashable<Ts>::hashWithSalt(salt, xs)), ...); }, x);
      return salt;
    }
  }
};

// Lookup by a view: a key type whose view hashes to the same word and
// compares equal to it names the view here, so that containers look a
// literal or a std::string_view up without building a key.
template <class K>
struct KeyView {};
template <class Tr, class Alloc>
struct KeyView<std::basic_string<char, Tr, Alloc>> {
  using type = std::basic_string_view<char, Tr>;
};
template <class Tr, class Alloc>
struct KeyView<std::basic_string<char32_t, Tr, Alloc>> {
  using type = std::basic_string_view<char32_t, Tr>;
};
template <class K>
concept HasKeyView = requires { typename KeyView<K>::type; };
// What a lookup takes for a key: its view, else the key itself.
template <class K>
using KeyArg = typename std::conditional_t<HasKeyView<K>, KeyView<K>, std::type_identity<const K&>>::type;

}  // namespace Kern

// std::hash for the family's own hashable types.
template <class A, class B>
requires Kern::HashableT<Kern::Either<A, B>>
struct std::hash<Kern::Either<A, B>> : Kern::StdHash<Kern::Either<A, B>> {
};
template <class A>
requires Kern::HashableT<Kern::NonEmpty<A>>
struct std::hash<Kern::NonEmpty<A>> : Kern::StdHash<Kern::NonEmpty<A>> {
};
template <class A>
requires Kern::HashableT<Kern::Identity<A>>
struct std::hash<Kern::Identity<A>> : Kern::StdHash<Kern::Identity<A>> {
};
