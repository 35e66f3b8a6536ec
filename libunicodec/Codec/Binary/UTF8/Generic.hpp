// UTF-8 text operations for any byte container that has the UTF8Bytes
// interface: a trait with the index type (its arithmetic and order are the
// first two slots) and, in order, bsplit, bdrop, buncons, elemIndex, empty,
// null, pack and tail. Strict byte strings, lazy byte strings and byte lists
// (Kern::LazyList<std::uint8_t>) have it.
//
// The operations here are written against the slots alone, step by the
// container variant of the decoding rules, and give the same results as the
// specialised forms of Data/ByteString/UTF8.hpp and
// Data/ByteString/Lazy/UTF8.hpp (for byte lists, these are the specialised
// forms).
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <Codec/Binary/UTF8/String.hpp>
#include <Codec/Binary/UTF8/detail/Step.hpp>
#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/LazyList.hpp>

namespace Codec::Binary::UTF8::Generic {

using Kern::Char;
using Strict = ::Data::ByteString::ByteString;
using LazyBytes = ::Data::ByteString::Lazy::ByteString;
using ByteList = Kern::LazyList<std::uint8_t>;
using CharList = Kern::LazyList<Char>;

inline constexpr Char replacement_char = 0xFFFD;

template <class B>
struct UTF8Bytes;

// A container with the interface.
template <class B>
concept Bytes = requires(const B& b, typename UTF8Bytes<B>::index n, std::uint8_t x) {
  { UTF8Bytes<B>::bsplit(n, b) } -> std::same_as<std::pair<B, B>>;
  { UTF8Bytes<B>::bdrop(n, b) } -> std::same_as<B>;
  { UTF8Bytes<B>::buncons(b) } -> std::same_as<std::optional<std::pair<std::uint8_t, B>>>;
  { UTF8Bytes<B>::elemIndex(x, b) } -> std::same_as<std::optional<typename UTF8Bytes<B>::index>>;
  { UTF8Bytes<B>::empty() } -> std::same_as<B>;
  { UTF8Bytes<B>::null(b) } -> std::same_as<bool>;
  { UTF8Bytes<B>::pack(std::vector<std::uint8_t>()) } -> std::same_as<B>;
  { UTF8Bytes<B>::tail(b) } -> std::same_as<B>;
};

template <>
struct UTF8Bytes<Strict> {
  using index = std::int64_t;
  static std::pair<Strict, Strict> bsplit(index n, const Strict& b) { return ::Data::ByteString::splitAt(n, b); }
  static Strict bdrop(index n, const Strict& b) { return ::Data::ByteString::drop(n, b); }
  static std::optional<std::pair<std::uint8_t, Strict>> buncons(const Strict& b) {
    if (b.empty()) return std::nullopt;
    return std::pair<std::uint8_t, Strict>{b[0], b.slice(1, b.size())};
  }
  static std::optional<index> elemIndex(std::uint8_t x, const Strict& b) {
    const void* q = b.empty() ? nullptr : std::memchr(b.data(), x, b.size());
    if (!q) return std::nullopt;
    return static_cast<const std::uint8_t*>(q) - b.data();
  }
  static Strict empty() { return Strict(); }
  static bool null(const Strict& b) { return b.empty(); }
  static Strict pack(const std::vector<std::uint8_t>& bytes) { return Strict(bytes); }
  // Raises ErrorCall "Data.ByteString.tail: empty ByteString" when empty.
  static Strict tail(const Strict& b);
};

template <>
struct UTF8Bytes<LazyBytes> {
  using index = std::int64_t;
  static std::pair<LazyBytes, LazyBytes> bsplit(index n, const LazyBytes& b) {
    return ::Data::ByteString::Lazy::splitAt(n, b);
  }
  static LazyBytes bdrop(index n, const LazyBytes& b) { return ::Data::ByteString::Lazy::drop(n, b); }
  static std::optional<std::pair<std::uint8_t, LazyBytes>> buncons(const LazyBytes& b) {
    return ::Data::ByteString::Lazy::uncons(b);
  }
  static std::optional<index> elemIndex(std::uint8_t x, const LazyBytes& b) {
    return ::Data::ByteString::Lazy::elemIndex(x, b);
  }
  static LazyBytes empty() { return LazyBytes(); }
  static bool null(const LazyBytes& b) { return b.empty(); }
  static LazyBytes pack(const std::vector<std::uint8_t>& bytes) { return ::Data::ByteString::Lazy::pack(bytes); }
  // Raises ErrorCall "Data.ByteString.Lazy.tail: empty ByteString" when empty.
  static LazyBytes tail(const LazyBytes& b) { return ::Data::ByteString::Lazy::tail(b); }
};

template <>
struct UTF8Bytes<ByteList> {
  using index = std::int64_t;
  static std::pair<ByteList, ByteList> bsplit(index n, const ByteList& b);
  static ByteList bdrop(index n, const ByteList& b);
  static std::optional<std::pair<std::uint8_t, ByteList>> buncons(const ByteList& b) {
    if (b.null()) return std::nullopt;
    return std::pair<std::uint8_t, ByteList>{b.head(), b.tail()};
  }
  static std::optional<index> elemIndex(std::uint8_t x, const ByteList& b);
  static ByteList empty() { return ByteList::nil(); }
  static bool null(const ByteList& b) { return b.null(); }
  static ByteList pack(const std::vector<std::uint8_t>& bytes);
  // Raises ErrorCall "Prelude.tail: empty list", with a call-site record
  // naming tail in this module.
  static ByteList tail(const ByteList& b);
};

// The first character and its byte count; absent for an empty container.
template <Bytes B>
[[nodiscard]] std::optional<std::pair<Char, typename UTF8Bytes<B>::index>> decode(const B& b) {
  using T = UTF8Bytes<B>;
  using I = typename T::index;
  auto u = T::buncons(b);
  if (!u) return std::nullopt;
  B rest = std::move(u->second);
  const auto st = detail::stepBy(u->first, [&rest](std::size_t) -> int {
    auto v = T::buncons(rest);
    if (!v) return -1;
    const std::uint8_t x = v->first;
    rest = std::move(v->second);
    return x;
  });
  return std::pair<Char, I>{st.c, I(st.n)};
}

template <Bytes B>
[[nodiscard]] std::optional<std::pair<Char, B>> uncons(const B& b) {
  const auto d = Generic::decode(b);
  if (!d) return std::nullopt;
  return std::pair<Char, B>{d->first, UTF8Bytes<B>::bdrop(d->second, b)};
}

template <Bytes B>
[[nodiscard]] std::pair<B, B> splitAt(typename UTF8Bytes<B>::index n, const B& b) {
  using T = UTF8Bytes<B>;
  using I = typename T::index;
  I a = I(0);
  B p = b;
  while (!(n <= I(0))) {
    const auto d = Generic::decode(p);
    if (!d) return {b, T::empty()};
    a = a + d->second;
    n = n - I(1);
    p = T::bdrop(d->second, p);
  }
  return T::bsplit(a, b);
}
template <Bytes B>
[[nodiscard]] B take(typename UTF8Bytes<B>::index n, const B& b) {
  return Generic::splitAt(n, b).first;
}
template <Bytes B>
[[nodiscard]] B drop(typename UTF8Bytes<B>::index n, const B& b) {
  return Generic::splitAt(n, b).second;
}

template <Bytes B, class P>
[[nodiscard]] std::pair<B, B> span(P&& pred, const B& b) {
  using T = UTF8Bytes<B>;
  using I = typename T::index;
  I a = I(0);
  B p = b;
  for (;;) {
    const auto d = Generic::decode(p);
    if (!d || !pred(d->first)) return T::bsplit(a, b);
    a = a + d->second;
    p = T::bdrop(d->second, p);
  }
}
template <Bytes B, class P>
[[nodiscard]] std::pair<B, B> break_(P&& pred, const B& b) {
  return Generic::span([&pred](Char c) { return !pred(c); }, b);
}

template <Bytes B, class F, class R>
[[nodiscard]] R foldl(F&& f, R z, const B& b) {
  B p = b;
  while (const auto d = Generic::decode(p)) {
    z = f(std::move(z), d->first);
    p = UTF8Bytes<B>::bdrop(d->second, p);
  }
  return z;
}
// Evaluated from the right (reads the whole container); toString is the
// on-demand right fold with list construction.
template <Bytes B, class F, class R>
[[nodiscard]] R foldr(F&& f, R z, const B& b) {
  const std::vector<Char> cs =
      Generic::foldl([](std::vector<Char> v, Char c) { return v.push_back(c), std::move(v); }, std::vector<Char>(), b);
  for (std::size_t i = cs.size(); i-- > 0;) z = f(cs[i], std::move(z));
  return z;
}

template <Bytes B>
[[nodiscard]] typename UTF8Bytes<B>::index length(const B& b) {
  using I = typename UTF8Bytes<B>::index;
  return Generic::foldl([](I n, Char) { return n + I(1); }, I(0), b);
}

// The characters, decoded as the list is walked.
template <Bytes B>
[[nodiscard]] CharList toString(const B& b) {
  return CharList::defer([b]() -> CharList {
    const auto d = Generic::decode(b);
    if (!d) return CharList::nil();
    return CharList::cons(d->first, Generic::toString(UTF8Bytes<B>::bdrop(d->second, b)));
  });
}

namespace detail {
template <Bytes B>
Kern::LazyList<B> linesOf(const B& b, bool keep) {
  return Kern::LazyList<B>::defer([b, keep]() -> Kern::LazyList<B> {
    using T = UTF8Bytes<B>;
    using I = typename T::index;
    if (T::null(b)) return Kern::LazyList<B>::nil();
    const auto i = T::elemIndex(0x0A, b);
    if (!i) return Kern::LazyList<B>::cons(b, Kern::LazyList<B>::nil());
    if (keep) {
      auto [line, rest] = T::bsplit(*i + I(1), b);
      return Kern::LazyList<B>::cons(std::move(line), linesOf(rest, true));
    }
    auto [line, rest] = T::bsplit(*i, b);
    return Kern::LazyList<B>::cons(std::move(line), linesOf(T::tail(rest), false));
  });
}
}  // namespace detail

// The lines without their line feeds, and with them.
template <Bytes B>
[[nodiscard]] Kern::LazyList<B> lines(const B& b) {
  return detail::linesOf(b, false);
}
template <Bytes B>
[[nodiscard]] Kern::LazyList<B> linesPrime(const B& b) {
  return detail::linesOf(b, true);
}

// pack of the encoding.
template <Bytes B>
[[nodiscard]] B fromString(Kern::StringArg chars) {
  return UTF8Bytes<B>::pack(::Codec::Binary::UTF8::String::encode(chars));
}

}  // namespace Codec::Binary::UTF8::Generic
