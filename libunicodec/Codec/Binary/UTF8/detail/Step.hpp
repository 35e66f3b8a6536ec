// The one decoding step of byte containers: the first character of a
// non-empty run and the number of bytes it covers (1 to 4). A lead 0xF8 to
// 0xFF is one bad byte; an overlong two-byte form covers its lead only; a
// sequence broken, or cut by the end, covers the bytes before the break; a
// complete three- or four-byte sequence with a value out of range covers all
// of it. The step reads no byte past the break or the sequence's length.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The step where four bytes can be read: the same rows without a bound test.
inline Step stepFull(const std::uint8_t* p) noexcept {
  const std::uint32_t b0 = p[0];
  if (b0 < 0x80) return {b0, 1};
  const std::uint32_t b1 = p[1];
  if (b0 < 0xC2 || b0 >= 0xF8 || (b1 & 0xC0) != 0x80) return {kReplacement, 1};
  if (b0 < 0xE0) return {((b0 & 0x1F) << 6) | (b1 & 0x3F), 2};
  const std::uint32_t b2 = p[2];
  if ((b2 & 0xC0) != 0x80) return {kReplacement, 2};
  if (b0 < 0xF0) {
    const std::uint32_t v = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    if (v < 0x800 || (v - 0xD800) < 0x800 || v >= 0xFFFE) return {kReplacement, 3};
    return {v, 3};
  }
  const std::uint32_t b3 = p[3];
  if ((b3 & 0xC0) != 0x80) return {kReplacement, 3};
  const std::uint32_t v = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
  if (v < 0x10000 || v > 0x10FFFF) return {kReplacement, 4};
  return {v, 4};
}

// The step over avail >= 1 bytes at p.
inline Step stepAt(const std::uint8_t* p, std::size_t avail) noexcept {
  if (avail >= 4) return stepFull(p);
  return stepBy(p[0], [p, avail](std::size_t i) { return i < avail ? int(p[i]) : -1; });
}

// The number of leading ASCII bytes of [p, p + n), eight at a time.
inline std::size_t asciiPrefix(const std::uint8_t* p, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    __builtin_memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// The length of the ASCII run at p (p[0] is ASCII): a short run, as in mixed
// text, costs one test of the eight bytes after it.
inline std::size_t asciiRun(const std::uint8_t* p, std::size_t n) noexcept {
  if (n >= 9) {
    std::uint64_t w;
    __builtin_memcpy(&w, p + 1, 8);
    if (w & 0x8080808080808080ull) return 1;
  }
  return asciiPrefix(p, n);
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
