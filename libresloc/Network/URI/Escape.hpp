// The character classes of URIs, percent escaping as UTF-8, decoding with
// replacement of malformed sequences, and the case and escape
// normalisations. Every class is ASCII only; nothing here fails.
#pragma once

#include <Kern/Char.hpp>

#include <string>
#include <string_view>

namespace Network::URI {

using Kern::Char;
using Kern::String;
using Kern::StringView;

[[nodiscard]] constexpr bool isAlphaNumChar(Char c) noexcept {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}
[[nodiscard]] constexpr bool isGenDelim(Char c) noexcept {
  return c == U':' || c == U'/' || c == U'?' || c == U'#' || c == U'[' || c == U']' || c == U'@';
}
[[nodiscard]] constexpr bool isSubDelim(Char c) noexcept {
  switch (c) {
    case U'!': case U'$': case U'&': case U'\'': case U'(': case U')':
    case U'*': case U'+': case U',': case U';': case U'=':
      return true;
    default:
      return false;
  }
}
[[nodiscard]] constexpr bool isReserved(Char c) noexcept { return isGenDelim(c) || isSubDelim(c); }
[[nodiscard]] constexpr bool isUnreserved(Char c) noexcept {
  return isAlphaNumChar(c) || c == U'-' || c == U'_' || c == U'.' || c == U'~';
}
// Second names of the same functions.
[[nodiscard]] constexpr bool reserved(Char c) noexcept { return isReserved(c); }
[[nodiscard]] constexpr bool unreserved(Char c) noexcept { return isUnreserved(c); }

[[nodiscard]] constexpr bool isUnescapedInURI(Char c) noexcept { return isReserved(c) || isUnreserved(c); }
[[nodiscard]] constexpr bool isUnescapedInURIComponent(Char c) noexcept { return isUnreserved(c); }
[[nodiscard]] constexpr bool isAllowedInURI(Char c) noexcept { return isReserved(c) || isUnreserved(c) || c == U'%'; }

namespace detail {
[[nodiscard]] constexpr bool isHex(Char c) noexcept {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}
[[nodiscard]] constexpr int hexValue(Char c) noexcept {
  return c <= U'9' ? int(c - U'0') : c <= U'F' ? int(c - U'A') + 10 : int(c - U'a') + 10;
}
inline constexpr char hexUpper[] = "0123456789ABCDEF";

// Appends the percent escapes of the UTF-8 form of n (surrogates and values
// past U+10FFFF take the arithmetic forms too).
template <class Out>
void appendEscapes(Char n, Out& out) {
  auto byte = [&](unsigned b) {
    out.push_back(typename Out::value_type('%'));
    out.push_back(typename Out::value_type(hexUpper[(b >> 4) & 0xF]));
    out.push_back(typename Out::value_type(hexUpper[b & 0xF]));
  };
  if (n <= 0x7F) {
    byte(n);
  } else if (n <= 0x7FF) {
    byte(0xC0 + (n >> 6));
    byte(0x80 | (n & 0x3F));
  } else if (n <= 0xFFFF) {
    byte(0xE0 + (n >> 12));
    byte(0x80 | ((n >> 6) & 0x3F));
    byte(0x80 | (n & 0x3F));
  } else {
    byte(0xF0 + (n >> 18));
    byte(0x80 | ((n >> 12) & 0x3F));
    byte(0x80 | ((n >> 6) & 0x3F));
    byte(0x80 | (n & 0x3F));
  }
}
}  // namespace detail

// c itself when p(c) holds, else its percent escapes (upper-case digits).
template <class P>
[[nodiscard]] String escapeURIChar(P&& p, Char c) {
  String out;
  if (p(c))
    out.push_back(c);
  else
    detail::appendEscapes(c, out);
  return out;
}

template <class P>
void escapeURIStringTo(P&& p, StringView s, String& out) {
  for (Char c : s) {
    if (p(c))
      out.push_back(c);
    else
      detail::appendEscapes(c, out);
  }
}
template <class P>
[[nodiscard]] String escapeURIString(P&& p, StringView s) {
  String out;
  out.reserve(s.size());
  escapeURIStringTo(p, s, out);
  return out;
}
template <class P>
[[nodiscard]] String escapeString(Kern::StringArg s, P&& p) {
  return escapeURIString(p, StringView(s));
}

// UTF-8 in and out: the same result as escaping the decoded text, for
// well-formed input (an ill-formed sequence is escaped as U+FFFD).
template <class P>
[[nodiscard]] std::string escapeURIString(P&& p, std::string_view utf8);

// Decodes escapes and re-assembles UTF-8 sequences; a malformed, overlong,
// out-of-range, surrogate or non-character sequence gives one U+FFFD.
[[nodiscard]] String unEscapeString(StringView s);
// UTF-8 in and out: toUtf8(unEscapeString(fromUtf8(s))), without the copies.
[[nodiscard]] std::string unEscapeString(std::string_view utf8);

// Lower-cases a leading scheme and upper-cases the two characters after
// every '%'.
[[nodiscard]] String normalizeCase(Kern::StringArg s);
// Replaces escapes of unreserved characters by the characters.
[[nodiscard]] String normalizeEscape(Kern::StringArg s);

namespace detail {
// Decodes one code point of UTF-8 at s[i], advancing i; an ill-formed
// sequence is U+FFFD and one byte.
Char decodeUtf8At(std::string_view s, std::size_t& i) noexcept;
void appendUtf8(Char c, std::string& out);
char* writeUtf8(Char c, char* o) noexcept;
// unEscapeString of the bytes read as the characters U+0000 to U+00FF (a
// raw byte from 0x80 up is such a character), written as UTF-8.
[[nodiscard]] std::string unEscapeBytesToUtf8(std::string_view bytes);
}  // namespace detail

template <class P>
std::string escapeURIString(P&& p, std::string_view utf8) {
  // One buffer of three bytes per input byte, enough for well-formed input
  // (an ill-formed byte, escaped as U+FFFD, takes nine: the buffer grows).
  std::string out(3 * utf8.size(), '\0');
  std::size_t o = 0;
  const auto room = [&](std::size_t n) {
    if (o + n > out.size()) out.resize(2 * out.size() + n);
  };
  const auto esc = [&](unsigned b) {
    out[o] = '%';
    out[o + 1] = detail::hexUpper[b >> 4];
    out[o + 2] = detail::hexUpper[b & 0xF];
    o += 3;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      ++i;
      room(3);
      if (p(Char(b)))
        out[o++] = char(b);
      else
        esc(b);
      continue;
    }
    const Char c = detail::decodeUtf8At(utf8, i);
    std::string bytes;
    detail::appendUtf8(c, bytes);
    room(3 * bytes.size());
    if (p(c)) {
      for (char x : bytes) out[o++] = x;
    } else {
      for (char x : bytes) esc(static_cast<unsigned char>(x));
    }
  }
  out.resize(o);
  return out;
}

}  // namespace Network::URI
