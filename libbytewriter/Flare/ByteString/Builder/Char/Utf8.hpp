// Characters, strings, show forms and text written as UTF-8. Every code
// point is written as it is, surrogates included (U+D800 as ED A0 80); a
// character needs 4 free bytes before it is written.
#pragma once

#include <Data/Text.hpp>
#include <Data/Text/Lazy.hpp>
#include <Flare/ByteString/Builder/Compat/Write.hpp>
#include <Kern/Show.hpp>

namespace Flare::ByteString::Builder::Char::Utf8 {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

struct StoreUtf8 {
  std::uint8_t* operator()(Kern::Char c, std::uint8_t* p) const noexcept {
    return ::Data::ByteString::Builder::Internal::encodeCharUtf8<std::uint8_t*>(
        [p](std::uint8_t a) { *p = a; return p + 1; },
        [p](std::uint8_t a, std::uint8_t b) { p[0] = a; p[1] = b; return p + 2; },
        [p](std::uint8_t a, std::uint8_t b, std::uint8_t c3) { p[0] = a; p[1] = b; p[2] = c3; return p + 3; },
        [p](std::uint8_t a, std::uint8_t b, std::uint8_t c3, std::uint8_t d) {
          p[0] = a; p[1] = b; p[2] = c3; p[3] = d; return p + 4;
        },
        c);
  }
};
inline constexpr ::Data::ByteString::Builder::Internal::BP<Kern::Char, StoreUtf8> charUtf8{4, {}};

[[nodiscard]] inline Internal::Write::Write writeChar(Kern::Char c) { return Compat::Write::writePrimBounded(charUtf8, c); }
[[nodiscard]] inline Internal::Write::Write writeChar(const Kern::Lazy<Kern::Char>& c) { return Compat::Write::writePrimBounded(charUtf8, c); }
[[nodiscard]] inline Builder fromChar(Kern::Char c) { return ::Data::ByteString::Builder::Internal::primBounded(charUtf8, c); }
[[nodiscard]] Builder fromString(Kern::StringView s);
[[nodiscard]] Builder fromText(const ::Data::Text::Text& t);
[[nodiscard]] Builder fromLazyText(const ::Data::Text::Lazy::Text& t);
template <Kern::Showable T>
[[nodiscard]] Builder fromShow(const T& x) {
  return fromString(Kern::show(x));
}

}  // namespace Flare::ByteString::Builder::Char::Utf8
