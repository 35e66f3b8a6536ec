// The one decoding step of byte containers: the first character of a
// non-empty run and the number of bytes it covers (1 to 4). A lead 0xF8 to
// 0xFF is one bad byte; an overlong two-byte form covers its lead only; a
// sequence broken, or cut by the end, covers the bytes before the break; a
// complete three- or four-byte sequence with a value out of range covers all
// of it. The step reads no byte past the break or the sequence's length.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <Kern/Char.hpp>

namespace Codec::Binary::UTF8::detail {

inline constexpr Kern::Char kReplacement = 0xFFFD;

struct Step {
  Kern::Char c;
  std::uint32_t n;
};

// at(i) is the byte at offset i (1 to 3) or -1 where the run has ended; it is
// asked for offsets in increasing order, each once, and only as far as needed.
template <class At>
inline Step stepBy(std::uint8_t b0, At&& at) {
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC0 || b0 >= 0xF8) return {kReplacement, 1};
  const auto cont = [](int b) { return b >= 0 && (b & 0xC0) == 0x80; };
  const int b1 = at(1);
  if (!cont(b1)) return {kReplacement, 1};
  if (b0 < 0xE0) {
    const Kern::Char v = (Kern::Char(b0 & 0x1F) << 6) | Kern::Char(b1 & 0x3F);
    return v < 0x80 ? Step{kReplacement, 1} : Step{v, 2};
  }
  const int b2 = at(2);
  if (!cont(b2)) return {kReplacement, 2};
  if (b0 < 0xF0) {
    const Kern::Char v = (Kern::Char(b0 & 0x0F) << 12) | (Kern::Char(b1 & 0x3F) << 6) | Kern::Char(b2 & 0x3F);
    if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF) || v >= 0xFFFE) return {kReplacement, 3};
    return {v, 3};
  }
  const int b3 = at(3);
  if (!cont(b3)) return {kReplacement, 3};
  const Kern::Char v = (Kern::Char(b0 & 0x07) << 18) | (Kern::Char(b1 & 0x3F) << 12) | (Kern::Char(b2 & 0x3F) << 6) |
                       Kern::Char(b3 & 0x3F);
  if (v < 0x10000 || v > 0x10FFFF) return {kReplacement, 4};
  return {v, 4};
}

// What the lead byte fixes: the sequence length, the bits it keeps, the
// shift that drops the bytes past the length, and the range of the value.
// A byte that leads nothing (0x80 to 0xC1, 0xF8 up) has an empty range.
struct Lead {
  std::uint8_t len, mask, shift;
  std::uint32_t least, most;
};
inline constexpr auto kLeads = [] {
  struct Table {
    Lead at[256];
  } t{};
  for (unsigned b = 0; b < 256; ++b) {
    Lead& e = t.at[b];
    if (b < 0x80) e = {1, 0x7F, 18, 0, 0x7F};
    else if (b < 0xC2 || b >= 0xF8) e = {1, 0, 18, 1, 0};
    else if (b < 0xE0) e = {2, 0x1F, 12, 0x80, 0x7FF};
    else if (b < 0xF0) e = {3, 0x0F, 6, 0x800, 0xFFFD};
    else e = {4, 0x07, 0, 0x10000, 0x10FFFF};
  }
  return t;
}();

// The value of the sequence that the lead e begins in w, in range or not.
inline std::uint32_t valueOf(const Lead& e, std::uint32_t w) noexcept {
  return (((w & e.mask) << 18) | ((w & 0x3F00) << 4) | ((w >> 10) & 0xFC0) | ((w >> 24) & 0x3F)) >> e.shift;
}

// The step where four bytes can be read, without a branch on the byte
// classes (mixed text mispredicts them): the count of continuation bytes
// after the lead bounds the length, and the value is kept only when the
// sequence is complete and in range.
inline Step stepFull(const std::uint8_t* p) noexcept {
  std::uint32_t w;
  __builtin_memcpy(&w, p, 4);
  if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) w = __builtin_bswap32(w);
  const Lead& e = kLeads.at[w & 0xFF];
  // A zero byte of x for each continuation byte among p[1..3]; bit 24 stops the count.
  const std::uint32_t x = (((w >> 8) & 0xC0C0C0u) ^ 0x808080u) | 0x1000000u;
  const std::uint32_t k = std::uint32_t(__builtin_ctz(x)) >> 3;
  const std::uint32_t v = valueOf(e, w);
  const bool ok = k + 1 >= e.len && v >= e.least && v <= e.most && v - 0xD800 >= 0x800;
  return {ok ? v : kReplacement, k + 1 < e.len ? k + 1 : e.len};
}

// The step over avail >= 1 bytes at p.
inline Step stepAt(const std::uint8_t* p, std::size_t avail) noexcept {
  if (avail >= 4) return stepFull(p);
  return stepBy(p[0], [p, avail](std::size_t i) { return i < avail ? int(p[i]) : -1; });
}

// A bit for each byte from 0x80 up among the sixteen at p.
inline unsigned highBits16(const std::uint8_t* p) noexcept {
#if defined(__SSE2__)
  return unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
#else
  unsigned m = 0;
  for (int k = 0; k < 16; ++k) m |= unsigned(p[k] >> 7) << k;
  return m;
#endif
}

// The number of leading ASCII bytes of [p, p + n), sixteen at a time.
inline std::size_t asciiPrefix(const std::uint8_t* p, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16)
    if (const unsigned m = highBits16(p + i)) return i + std::size_t(__builtin_ctz(m));
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Where a run of characters stepped in a window ends, and whether the
// callback stopped it (off is then the offset of the character refused).
struct Advance {
  std::size_t off;
  bool stop;
};

// Steps the characters that start in the first thirteen of the sixteen
// bytes at p, p[0] being the first, handing each step to f (which returns
// false to stop); 19 bytes must be readable. Every byte that continues no
// sequence starts a character, so where the text is well formed a step is
// the lead's length to the next such byte, known without reading the bytes
// between, and steps do not wait for each other. A step that is not (a
// malformed part) is taken by stepFull and ends the run.
template <class F>
inline Advance stepWindow(const std::uint8_t* p, F&& f) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned cont =
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0x80)))));
#else
  unsigned cont = 0;
  for (int k = 0; k < 16; ++k) cont |= unsigned((p[k] & 0xC0) == 0x80) << k;
#endif
  // Bit 16 marks the window's end.
  unsigned starts = (~cont & 0xFFFFu) | 0x10001u;
  unsigned s = 0;
  do {
    std::uint32_t w;
    __builtin_memcpy(&w, p + s, 4);
    if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) w = __builtin_bswap32(w);
    const Lead& e = kLeads.at[w & 0xFF];
    starts &= starts - 1;
    const unsigned next = unsigned(__builtin_ctz(starts));
    const std::uint32_t c = valueOf(e, w);
    if (next != s + e.len || c < e.least || c > e.most || c - 0xD800 < 0x800) [[unlikely]] {
      const Step st = stepFull(p + s);
      if (!f(st)) return {s, true};
      return {s + st.n, false};
    }
    if (!f(Step{c, e.len})) return {s, true};
    s = next;
  } while (s <= 12);
  return {s, false};
}

// Counts the characters from offset i on while four bytes are left (i ends
// within the last three bytes or at n).
inline std::size_t countFull(const std::uint8_t* p, std::size_t n, std::size_t& i) noexcept {
  std::size_t count = 0;
  while (n - i >= 19) {
    if (highBits16(p + i) == 0) {
      i += 16, count += 16;
      continue;
    }
    i += stepWindow(p + i, [&count](Step) { return ++count, true; }).off;
  }
  for (; i + 4 <= n; ++count) i += stepFull(p + i).n;
  return count;
}

// Writes the 1 to 4 bytes of v at out (surrogates as any value of their
// range; a char32_t past U+10FFFF, which is no character, as U+FFFD);
// returns how many.
inline std::size_t encodeTo(Kern::Char v, std::uint8_t* out) noexcept {
  if (v > 0x10FFFF) v = kReplacement;
  if (v <= 0x7F) {
    out[0] = std::uint8_t(v);
    return 1;
  }
  if (v <= 0x7FF) {
    out[0] = std::uint8_t(0xC0 | (v >> 6));
    out[1] = std::uint8_t(0x80 | (v & 0x3F));
    return 2;
  }
  if (v <= 0xFFFF) {
    out[0] = std::uint8_t(0xE0 | (v >> 12));
    out[1] = std::uint8_t(0x80 | ((v >> 6) & 0x3F));
    out[2] = std::uint8_t(0x80 | (v & 0x3F));
    return 3;
  }
  out[0] = std::uint8_t(0xF0 | (v >> 18));
  out[1] = std::uint8_t(0x80 | ((v >> 12) & 0x3F));
  out[2] = std::uint8_t(0x80 | ((v >> 6) & 0x3F));
  out[3] = std::uint8_t(0x80 | (v & 0x3F));
  return 4;
}

inline std::size_t encodedLength(Kern::Char v) noexcept {
  return v <= 0x7F ? 1 : v <= 0x7FF ? 2 : (v <= 0xFFFF || v > 0x10FFFF) ? 3 : 4;
}

}  // namespace Codec::Binary::UTF8::detail
