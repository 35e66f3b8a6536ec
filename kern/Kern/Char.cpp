/*
 * Converts text between UTF-8 and code points, and checks a number before making it a character.
 * Both converters append: they keep what the output already holds, grow it once, and then write
 * through a raw pointer. Decoding reserves one code point per input byte and trims the rest at the
 * end, while encoding first counts the exact number of bytes. Each has a fast loop for runs of
 * ASCII and falls back to one character at a time, replacing what cannot be converted instead of
 * failing.
 */
#include <Kern/Char.hpp>

#include <cstdint>
#include <cstring>
#include <string>

#include <Kern/Exception.hpp>

namespace Kern {

namespace {

// The top bit of each of eight bytes. A word with none of them set is eight ASCII characters,
// whatever the machine's byte order.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

inline bool isCont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

void appendFromUtf8(std::string_view bytes, std::u32string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const e = p + bytes.size();
  const std::size_t base = out.size();
  // Never more code points than bytes.
  out.resize(base + bytes.size());
  Char* o = out.data() + base;
  while (p < e) {
    // A block with a non-ASCII byte is left to the code below, which decodes one character and
    // then comes back here. memcpy makes the read valid at any alignment.
    while (e - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & kHighBits) break;
      for (int i = 0; i < 8; ++i) o[i] = p[i];
      p += 8;
      o += 8;
    }
    // The blocks may end exactly at the end of the input, where reading *p would go past it.
    if (p == e) break;
    const unsigned c = *p;
    if (c < 0x80) {
      *o++ = c;
      ++p;
      continue;
    }
    const std::ptrdiff_t left = e - p;
    if (c < 0xC2) {  // continuation byte, or the overlong leads C0 and C1
      *o++ = replacementChar;
      ++p;
    } else if (c < 0xE0) {
      // C3 A9 gives (3 << 6) | 0x29 = U+00E9. Without a continuation byte just the lead is
      // skipped, so the next byte is decoded afresh and no valid character is swallowed.
      if (left >= 2 && isCont(p[1])) {
        *o++ = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
      } else {
        *o++ = replacementChar;
        ++p;
      }
    } else if (c < 0xF0) {
      // E0 needs A0..BF (no overlongs), ED needs 80..9F (no surrogates).
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      // A second byte out of range is not part of the sequence, so it is read again: ED A0 80
      // gives three replacements, one for each byte.
      if (left < 2 || p[1] < lo || p[1] > hi) {
        *o++ = replacementChar;
        ++p;
      } else if (left < 3 || !isCont(p[2])) {
        *o++ = replacementChar;
        // Lead and second byte were a valid start, so the two together become one replacement.
        p += 2;
      } else {
        *o++ = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 3;
      }
    } else if (c < 0xF5) {
      // F0 needs 90..BF (no overlongs), F4 needs 80..8F (nothing past U+10FFFF).
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      if (left < 2 || p[1] < lo || p[1] > hi) {
        *o++ = replacementChar;
        ++p;
      } else if (left < 3 || !isCont(p[2])) {
        *o++ = replacementChar;
        p += 2;
      } else if (left < 4 || !isCont(p[3])) {
        *o++ = replacementChar;
        p += 3;
      } else {
        *o++ = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        p += 4;
      }
    } else {
      *o++ = replacementChar;
      ++p;
    }
  }
  // Every step writes at most one code point per byte read, so o is still within the space
  // reserved.
  out.resize(static_cast<std::size_t>(o - out.data()));
}

Char chr(long long code) {
  // The range is checked on the wide type, before the cast could wrap a bad code into a valid one.
  if (code < 0 || code > 0x10FFFF) throw ErrorCall("Kern.chr: bad argument: " + std::to_string(code));
  return static_cast<Char>(code);
}

String fromUtf8(std::string_view bytes) {
  String out;
  appendFromUtf8(bytes, out);
  return out;
}

void appendToUtf8(StringView text, std::string& out) {
  std::size_t n = 0;
  // The count must match the branches below, which write without checking for space. U+20AC counts
  // 1 + 1 + 1 = 3.
  for (Char c : text) {
    // Values past U+10FFFF become the three bytes of U+FFFD.
    n += 1 + (c >= 0x80) + (c >= 0x800) + (c >= 0x10000 && c < 0x110000);
  }
  const std::size_t base = out.size();
  out.resize(base + n);
  auto* o = reinterpret_cast<unsigned char*>(out.data() + base);
  const Char* p = text.data();
  const Char* const e = p + text.size();
  while (p < e) {
    // The OR of four values is below 0x80 only if each of them is.
    while (e - p >= 4 && (p[0] | p[1] | p[2] | p[3]) < 0x80) {
      o[0] = static_cast<unsigned char>(p[0]);
      o[1] = static_cast<unsigned char>(p[1]);
      o[2] = static_cast<unsigned char>(p[2]);
      o[3] = static_cast<unsigned char>(p[3]);
      o += 4;
      p += 4;
    }
    if (p == e) break;
    Char c = *p++;
    if (c < 0x80) {
      *o++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000 || c >= 0x110000) {
      // A surrogate was already counted as three bytes, the length of U+FFFD, so replacing it here
      // keeps the count right.
      if ((c >= 0xD800 && c <= 0xDFFF) || c >= 0x110000) c = replacementChar;
      *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  }
}

std::string toUtf8(StringView text) {
  std::string out;
  appendToUtf8(text, out);
  return out;
}

}  // namespace Kern
