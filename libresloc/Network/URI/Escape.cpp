#include <Network/URI/Escape.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <Kern/Unicode.hpp>

namespace Network::URI {

namespace detail {

Char decodeUtf8At(std::string_view s, std::size_t& i) noexcept {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned b = at(i);
  int n;
  Char c, min;
  if (b < 0x80) {
    ++i;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 1, c = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 2, c = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 3, c = b & 0x07, min = 0x10000;
  } else {
    ++i;
    return Kern::replacementChar;
  }
  if (i + std::size_t(n) >= s.size()) {
    ++i;
    return Kern::replacementChar;
  }
  for (int k = 1; k <= n; ++k) {
    const unsigned r = at(i + std::size_t(k));
    if ((r & 0xC0) != 0x80) {
      ++i;
      return Kern::replacementChar;
    }
    c = (c << 6) | (r & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return Kern::replacementChar;
  }
  i += std::size_t(n) + 1;
  return c;
}

// Writes the UTF-8 of c at o (a surrogate, or a value past U+10FFFF, as
// U+FFFD); returns the end.
char* writeUtf8(Char c, char* o) noexcept {
  if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) c = Kern::replacementChar;
  if (c < 0x80) {
    *o++ = char(c);
  } else if (c < 0x800) {
    *o++ = char(0xC0 | (c >> 6));
    *o++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *o++ = char(0xE0 | (c >> 12));
    *o++ = char(0x80 | ((c >> 6) & 0x3F));
    *o++ = char(0x80 | (c & 0x3F));
  } else {
    *o++ = char(0xF0 | (c >> 18));
    *o++ = char(0x80 | ((c >> 12) & 0x3F));
    *o++ = char(0x80 | ((c >> 6) & 0x3F));
    *o++ = char(0x80 | (c & 0x3F));
  }
  return o;
}

void appendUtf8(Char c, std::string& out) {
  char b[4];
  out.append(b, std::size_t(writeUtf8(c, b) - b));
}

}  // namespace detail

namespace {

// The value of each hexadecimal digit below 0x80, -1 for every other character.
constexpr auto kHexDigit = [] {
  std::array<signed char, 128> t{};
  for (int c = 0; c < 128; ++c) t[std::size_t(c)] = detail::isHex(Char(c)) ? static_cast<signed char>(detail::hexValue(Char(c))) : static_cast<signed char>(-1);
  return t;
}();
template <class C>
int hexDigit(C c) noexcept {
  const auto u = static_cast<std::make_unsigned_t<C>>(c);
  return u < 128 ? kHexDigit[u] : -1;
}

// The byte of an escape at s[i], or -1 when none starts there.
template <class C>
int escapeAt(std::basic_string_view<C> s, std::size_t i) noexcept {
  if (i + 2 >= s.size() || s[i] != C('%')) return -1;
  const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
  return (hi | lo) < 0 ? -1 : hi * 16 + lo;
}

// The character of a run of escapes whose first byte b is read; the
// escapes that continue it are read from s[i] on (a malformed run is one
// U+FFFD, and its first byte that fails is left for the caller).
template <class C>
Char escapedChar(std::basic_string_view<C> s, std::size_t& i, int b) noexcept {
  int more;
  Char acc, min;
  if (b < 0x80) {
    return Char(b);
  } else if (b < 0xC0 || b >= 0xFE) {
    return Kern::replacementChar;
  } else if (b < 0xE0) {
    more = 1, acc = Char(b) & 0x1F, min = 0x80;
  } else if (b < 0xF0) {
    more = 2, acc = Char(b) & 0x0F, min = 0x800;
  } else if (b < 0xF8) {
    more = 3, acc = Char(b) & 0x07, min = 0x10000;
  } else if (b < 0xFC) {
    more = 4, acc = Char(b) & 0x03, min = 0x200000;
  } else {
    more = 5, acc = Char(b) & 0x01, min = 0x4000000;
  }
  for (int k = 0; k < more; ++k) {
    const int r = escapeAt(s, i);
    if (r < 0 || (r & 0xC0) != 0x80) return Kern::replacementChar;
    // Five further bytes can carry 31 bits; wider values are refused below.
    acc = (acc << 6) | Char(r & 0x3F);
    i += 3;
  }
  if (acc < min || acc > 0x10FFFF || (acc >= 0xD800 && acc <= 0xDFFF) || acc == 0xFFFE || acc == 0xFFFF)
    return Kern::replacementChar;
  return acc;
}

// The decoding loop over either input width; emit(c) takes each character.
// Characters outside escapes are handed on as they stand (emitRaw).
template <class C, class Emit, class EmitRaw>
void unEscapeWith(std::basic_string_view<C> s, Emit&& emit, EmitRaw&& emitRaw) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const int b = escapeAt(s, i);
    if (b < 0) {
      emitRaw(i);
      continue;
    }
    i += 3;
    emit(escapedChar(s, i, b));
  }
}

}  // namespace

String unEscapeString(StringView s) {
  String out;
  out.reserve(s.size());
  unEscapeWith(
      s, [&](Char c) { out.push_back(c); },
      [&](std::size_t& i) { out.push_back(s[i++]); });
  return out;
}

namespace {
// Appends characters as UTF-8 to one buffer, grown only when four bytes are
// not free.
struct Utf8Out {
  std::string out;
  std::size_t o = 0;
  explicit Utf8Out(std::size_t n) : out(n, '\0') {}
  void operator()(Char c) {
    if (o + 4 > out.size()) out.resize(2 * out.size() + 4);
    if (c < 0x80)
      out[o++] = char(c);
    else
      o = std::size_t(detail::writeUtf8(c, out.data() + o) - out.data());
  }
  std::string done() {
    out.resize(o);
    return std::move(out);
  }
};
}  // namespace

std::string detail::unEscapeBytesToUtf8(std::string_view s) {
  // Each raw byte is one character U+0000 to U+00FF (two bytes from 0x80).
  // Output never outruns input but by the raw bytes from 0x80 up (two bytes
  // each): the buffer keeps room for the rest of the input and sixteen bytes
  // more, and grows only before such a byte. The hot state stays in locals:
  // a store through char* may alias anything, a member would be reloaded.
  const std::size_t n = s.size();
  const auto* const in = reinterpret_cast<const unsigned char*>(s.data());
  std::string out(n + 16, '\0');
  char* base = out.data();
  char* o = base;
  std::size_t room = out.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    // A raw run sixteen bytes at a time, up to a '%' or a byte from 0x80.
    while (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
      const unsigned m = unsigned(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_set1_epi8('%')))));
      const std::size_t a = m ? std::size_t(__builtin_ctz(m)) : 16;
      i += a, o += a;
      if (m) break;
    }
    if (i == n) break;
#endif
    const unsigned char c = in[i];
    if (c < 0x80 && c != '%') {
      *o++ = char(c), ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t at = std::size_t(o - base);
      if (room < at + (n - i) + 17) {
        out.resize(std::max(2 * room, at + (n - i) + 17));
        base = out.data(), room = out.size();
        o = base + at;
      }
      o[0] = char(0xC0 | (c >> 6));
      o[1] = char(0x80 | (c & 0x3F));
      o += 2, ++i;
      continue;
    }
    const int b = escapeAt(s, i);
    if (b < 0) {
      *o++ = '%', ++i;
      continue;
    }
    i += 3;
    const Char ch = escapedChar(s, i, b);
    if (ch < 0x80)
      *o++ = char(ch);
    else
      o = detail::writeUtf8(ch, o);
  }
  out.resize(std::size_t(o - base));
  return out;
}

std::string unEscapeString(std::string_view s) {
  // Decoded text is never longer than its input but where a raw ill-formed
  // byte becomes U+FFFD (three bytes): one buffer, grown only then.
  Utf8Out put(s.size());
  std::string& out = put.out;
  std::size_t& o = put.o;
  unEscapeWith(s, put, [&](std::size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (o + 1 > out.size()) out.resize(2 * out.size() + 1);
      out[o++] = char(b);
      ++i;
    } else {
      put(detail::decodeUtf8At(s, i));
    }
  });
  return put.done();
}

namespace {
constexpr bool isSchemeChar(Char c) noexcept {
  return isAlphaNumChar(c) || c == U'+' || c == U'-' || c == U'.';
}

void normalizeEscapeCase(StringView s, String& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == U'%' && i + 2 < s.size()) {
      out.push_back(U'%');
      out.push_back(Kern::toUpper(s[i + 1]));
      out.push_back(Kern::toUpper(s[i + 2]));
      i += 3;
    } else {
      out.push_back(s[i++]);
    }
  }
}
}  // namespace

String normalizeCase(Kern::StringArg s) {
  String out;
  out.reserve(s.size());
  std::size_t k = 0;
  while (k < s.size() && isSchemeChar(s[k])) ++k;
  if (k < s.size() && s[k] == U':') {
    for (std::size_t i = 0; i < k; ++i) out.push_back(s[i] >= U'A' && s[i] <= U'Z' ? s[i] + 32 : s[i]);
    out.push_back(U':');
    normalizeEscapeCase(s.substr(k + 1), out);
  } else {
    normalizeEscapeCase(s, out);
  }
  return out;
}

String normalizeEscape(Kern::StringArg s) {
  String out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == U'%' && i + 2 < s.size() && detail::isHex(s[i + 1]) && detail::isHex(s[i + 2])) {
      const Char v = Char(detail::hexValue(s[i + 1]) * 16 + detail::hexValue(s[i + 2]));
      if (isUnreserved(v)) {
        out.push_back(v);
        i += 3;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

}  // namespace Network::URI
