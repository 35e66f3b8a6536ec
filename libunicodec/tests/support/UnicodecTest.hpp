// Shared helpers of libunicodec's tests: byte strings from hexadecimal
// lists, chunkings, and the container-variant reference step.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Kern/Char.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <optional>

namespace UnicodecTest {

using Bytes = std::vector<std::uint8_t>;
using Strict = Data::ByteString::ByteString;
using LazyBytes = Data::ByteString::Lazy::ByteString;

inline Strict strict(const Bytes& b) { return Strict(b); }
// The bytes in chunks of the sizes given (the last chunk takes what is left).
inline LazyBytes chunked(const Bytes& b, const std::vector<std::size_t>& sizes) {
  std::vector<Strict> cs;
  std::size_t at = 0;
  for (std::size_t n : sizes) {
    if (at >= b.size()) break;
    n = std::min(n, b.size() - at);
    cs.push_back(Strict(Bytes(b.begin() + long(at), b.begin() + long(at + n))));
    at += n;
  }
  if (at < b.size()) cs.push_back(Strict(Bytes(b.begin() + long(at), b.end())));
  return LazyBytes(std::move(cs));
}
inline LazyBytes oneByteChunks(const Bytes& b) { return chunked(b, std::vector<std::size_t>(b.size(), 1)); }
// A random chunking of b.
inline LazyBytes randomChunks(const Bytes& b, std::mt19937& g) {
  std::vector<std::size_t> sizes;
  for (std::size_t at = 0; at < b.size();) {
    const std::size_t n = 1 + g() % 5;
    sizes.push_back(n);
    at += n;
  }
  return chunked(b, sizes);
}
inline Bytes bytes(const LazyBytes& s) { return Data::ByteString::Lazy::unpack(s); }
inline Bytes bytes(const Strict& s) { return Bytes(s.begin(), s.end()); }
inline std::vector<std::size_t> chunkSizes(const LazyBytes& s) {
  std::vector<std::size_t> out;
  for (const Strict& c : s.chunks()) out.push_back(c.size());
  return out;
}
template <class T>
std::vector<T> all(const Kern::LazyList<T>& xs) {
  return Kern::toVector(xs);
}
inline Kern::LazyList<std::uint8_t> byteList(const Bytes& b) {
  auto out = Kern::LazyList<std::uint8_t>::nil();
  for (std::size_t i = b.size(); i-- > 0;) out = Kern::LazyList<std::uint8_t>::cons(b[i], out);
  return out;
}
inline Kern::LazyList<Kern::Char> charList(std::u32string_view s) {
  auto out = Kern::LazyList<Kern::Char>::nil();
  for (std::size_t i = s.size(); i-- > 0;) out = Kern::LazyList<Kern::Char>::cons(s[i], out);
  return out;
}
// The pair of a deferred decoding, forced.
template <class P>
std::optional<P> forced(const std::optional<Kern::Lazy<P>>& d) {
  if (!d) return std::nullopt;
  return d->value();
}
inline Bytes randomBytes(std::mt19937& g, std::size_t maxLen) {
  // Mostly bytes that start or continue sequences, so that every row is met.
  static const std::uint8_t pool[] = {0x00, 0x0A, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                      0xC2, 0xC3, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF7, 0xF8,
                                      0xFC, 0xFE, 0xFF};
  Bytes b(g() % (maxLen + 1));
  for (auto& x : b) x = g() % 3 == 0 ? std::uint8_t(g()) : pool[g() % sizeof pool];
  return b;
}

// The container variant written from its table of rows: the lead byte's
// class fixes the length; then the rows for a missing or wrong byte, and for
// a value out of range, in order.
struct RefStep {
  Kern::Char c;
  int n;
  friend bool operator==(const RefStep&, const RefStep&) = default;
};
inline RefStep refStep(const std::uint8_t* p, std::size_t avail) {
  const unsigned c = p[0];
  struct Row {
    unsigned lo, hi, len, mask;
    std::uint32_t least, most;
  };
  static const Row rows[] = {{0x00, 0x7F, 1, 0xFF, 0, 0x7F},         {0xC0, 0xDF, 2, 0x1F, 0x80, 0x7FF},
                             {0xE0, 0xEF, 3, 0x0F, 0x800, 0xFFFD}, {0xF0, 0xF7, 4, 0x07, 0x10000, 0x10FFFF}};
  for (const Row& r : rows) {
    if (c < r.lo || c > r.hi) continue;
    std::uint32_t v = c & r.mask;
    for (unsigned k = 1; k < r.len; ++k) {
      if (k >= avail || (p[k] & 0xC0) != 0x80) return {0xFFFD, int(k)};
      v = (v << 6) | (p[k] & 0x3F);
    }
    if (v < r.least || v > r.most || (v >= 0xD800 && v <= 0xDFFF)) return {0xFFFD, r.len == 2 ? 1 : int(r.len)};
    return {Kern::Char(v), int(r.len)};
  }
  return {0xFFFD, 1};
}
// The characters of b by the reference step.
inline std::u32string refChars(const Bytes& b) {
  std::u32string out;
  for (std::size_t i = 0; i < b.size();) {
    const RefStep s = refStep(b.data() + i, b.size() - i);
    out.push_back(s.c);
    i += std::size_t(s.n);
  }
  return out;
}

}  // namespace UnicodecTest
