// Percent-encoding and decoding of character strings, strict text and strict
// byte strings, over the URI library's escaping (each character that the
// test leaves stays; every other one becomes the %XX escapes of its UTF-8
// bytes, upper-case) and unescaping (runs of escapes decoded as UTF-8, a
// malformed run one U+FFFD each; '+' and a '%' that starts no escape stay).
//
// How the input becomes characters and the characters the output differs by
// operation, and some of it loses information, as the table of the library
// page says:
//   - the forms that give a ByteString store each character left unescaped
//     as its low 8 bits (U+20AC becomes the byte AC);
//   - encodeByteString reads its input as UTF-8 (an invalid byte becomes the
//     escapes of U+FFFD), encodeByteStringWith reads each byte as a character
//     (so a byte from 0x80 up that is escaped gives two escapes);
//   - decodeByteString and decodeBSToText read each unescaped byte as a
//     character, so a raw byte from 0x80 up comes out as its two-byte UTF-8.
#pragma once

#include <Data/ByteString.hpp>
#include <Data/Text.hpp>
#include <Kern/Char.hpp>
#include <Network/URI/Escape.hpp>

namespace Network::URI::Encode {

using Kern::Char;
using ByteString = ::Data::ByteString::ByteString;
using Text = ::Data::Text::Text;

// Left unescaped by encode: ASCII letters, digits, '-', '_', '.', '~'.
[[nodiscard]] constexpr bool isAllowed(Char c) noexcept { return ::Network::URI::isUnreserved(c); }

namespace detail {
using Test = bool (*)(Char, const void*);
// The type-erased forms behind the templates.
[[nodiscard]] Text encodeTextWith(Test t, const void* p, const Text& s);
[[nodiscard]] ByteString encodeTextToBSWith(Test t, const void* p, const Text& s);
[[nodiscard]] ByteString encodeByteStringAs(Test t, const void* p, const ByteString& s, bool utf8);
template <class F>
bool call(Char c, const void* f) {
  return (*static_cast<const F*>(f))(c);
}
// The test as an object whose address can be passed (p may be a function).
template <class P>
auto tested(P& p) {
  return [&p](Char c) -> bool { return p(c); };
}
inline bool allowed(Char c, const void*) { return isAllowed(c); }
}  // namespace detail

// Strings.
template <class P>
[[nodiscard]] Kern::String encodeWith(P&& p, Kern::StringArg s) {
  return ::Network::URI::escapeURIString(p, Kern::StringView(s));
}
[[nodiscard]] Kern::String encode(Kern::StringArg s);
[[nodiscard]] Kern::String decode(Kern::StringArg s);

// Text.
[[nodiscard]] Text encodeText(const Text& s);
template <class P>
[[nodiscard]] Text encodeTextWith(P&& p, const Text& s) {
  const auto f = detail::tested(p);
  return detail::encodeTextWith(&detail::call<decltype(f)>, &f, s);
}
[[nodiscard]] ByteString encodeTextToBS(const Text& s);
template <class P>
[[nodiscard]] ByteString encodeTextToBSWith(P&& p, const Text& s) {
  const auto f = detail::tested(p);
  return detail::encodeTextToBSWith(&detail::call<decltype(f)>, &f, s);
}
[[nodiscard]] Text decodeText(const Text& s);

// Byte strings.
[[nodiscard]] ByteString encodeByteString(const ByteString& s);
template <class P>
[[nodiscard]] ByteString encodeByteStringWith(P&& p, const ByteString& s) {
  const auto f = detail::tested(p);
  return detail::encodeByteStringAs(&detail::call<decltype(f)>, &f, s, false);
}
[[nodiscard]] Text decodeBSToText(const ByteString& s);
[[nodiscard]] ByteString decodeByteString(const ByteString& s);

}  // namespace Network::URI::Encode
