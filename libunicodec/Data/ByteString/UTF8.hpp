// Strict byte strings read as UTF-8: characters decoded at byte offsets of
// the buffer, cuts that are slices of the input (no copy), line splitting by
// memchr. Every operation steps by the container variant of the decoding
// rules: a malformed part is U+FFFD for the bytes that the step covers (C0 80
// is two of them, F8 88 80 80 80 five), and nothing fails.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <Codec/Binary/UTF8/detail/Step.hpp>
#include <Data/ByteString.hpp>
#include <Kern/Char.hpp>
#include <Kern/LazyList.hpp>

namespace Data::ByteString::UTF8 {

using Kern::Char;
using Strict = ::Data::ByteString::ByteString;
using CharList = Kern::LazyList<Char>;

inline constexpr Char replacement_char = 0xFFFD;

// The first character and the bytes it covers; absent for the empty string.
[[nodiscard]] std::optional<std::pair<Char, std::int64_t>> decode(const Strict& s) noexcept;
// The first character and the slice after it.
[[nodiscard]] std::optional<std::pair<Char, Strict>> uncons(const Strict& s);
// (the bytes of the first n characters, the rest); n of 0 or less takes none.
[[nodiscard]] std::pair<Strict, Strict> splitAt(std::int64_t n, const Strict& s);
[[nodiscard]] Strict take(std::int64_t n, const Strict& s);
[[nodiscard]] Strict drop(std::int64_t n, const Strict& s);
// The number of characters.
[[nodiscard]] std::int64_t length(const Strict& s) noexcept;
// The characters, decoded into one string.
[[nodiscard]] Kern::String toString(const Strict& s);
// The list form of foldr: the characters, decoded as the list is walked, in
// front of tail.
[[nodiscard]] CharList foldrList(CharList tail, const Strict& s);
// A new buffer of exactly the encoded length.
[[nodiscard]] Strict fromString(Kern::StringArg chars);
[[nodiscard]] Strict fromChar(Char c);
// The lines without their 0x0A, and with it; each line is found as the list
// is walked.
[[nodiscard]] Kern::LazyList<Strict> lines(const Strict& s);
[[nodiscard]] Kern::LazyList<Strict> linesPrime(const Strict& s);

namespace detail {
// The byte count of the longest prefix whose characters satisfy p.
template <class P>
std::size_t spanBytes(P& p, const std::uint8_t* b, std::size_t n) {
  namespace U = ::Codec::Binary::UTF8::detail;
  std::size_t i = 0;
  while (n - i >= 19) {
    if (U::highBits16(b + i) == 0) {
      for (unsigned k = 0; k < 16; ++k)
        if (!p(Char(b[i + k]))) return i + k;
      i += 16;
      continue;
    }
    const U::Advance a = U::stepWindow(b + i, [&p](U::Step st) { return bool(p(st.c)); });
    i += a.off;
    if (a.stop) return i;
  }
  while (i < n) {
    const auto st = U::stepAt(b + i, n - i);
    if (!p(st.c)) break;
    i += st.n;
  }
  return i;
}
}  // namespace detail

// (the longest prefix whose characters all satisfy p, the rest); p sees each
// character of the prefix and the first one that fails it, in order.
template <class P>
[[nodiscard]] std::pair<Strict, Strict> span(P&& p, const Strict& s) {
  const std::size_t k = detail::spanBytes(p, s.data(), s.size());
  return {s.slice(0, k), s.slice(k, s.size())};
}
template <class P>
[[nodiscard]] std::pair<Strict, Strict> break_(P&& p, const Strict& s) {
  return UTF8::span([&p](Char c) { return !p(c); }, s);
}

// Left fold, the accumulator computed at each character.
template <class F, class R>
[[nodiscard]] R foldl(F&& f, R z, const Strict& s) {
  namespace U = ::Codec::Binary::UTF8::detail;
  const std::uint8_t* b = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  // Sixteen ASCII bytes as a plain loop, other text a window at a time.
  while (n - i >= 19) {
    if (U::highBits16(b + i) == 0) {
      for (unsigned k = 0; k < 16; ++k) z = f(std::move(z), Char(b[i + k]));
      i += 16;
      continue;
    }
    i += U::stepWindow(b + i, [&](U::Step st) { return z = f(std::move(z), st.c), true; }).off;
  }
  while (i < n) {
    const auto st = U::stepAt(b + i, n - i);
    z = f(std::move(z), st.c);
    i += st.n;
  }
  return z;
}
// Right fold, f(c1, f(c2, ... f(cn, z))). C++ evaluates it from the right, in
// constant stack; the on-demand right fold is foldrList.
template <class F, class R>
[[nodiscard]] R foldr(F&& f, R z, const Strict& s) {
  const Kern::String cs = toString(s);
  for (std::size_t i = cs.size(); i-- > 0;) z = f(cs[i], std::move(z));
  return z;
}

}  // namespace Data::ByteString::UTF8
