// HTML escaping of characters and text, written as UTF-8: & < > " ' become
// &amp; &lt; &gt; &quot; &#39;, the C0 controls but tab, line feed and
// carriage return are dropped, DEL is dropped; the rest passes (U+0080 and
// up in UTF-8, surrogates as in Char.Utf8). Each character is written under
// a bound of 6.
#pragma once

#include <Flare/ByteString/Builder/Char/Utf8.hpp>

namespace Flare::ByteString::Builder::Html::Utf8 {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

struct StoreHtmlChar {
  std::uint8_t* operator()(Kern::Char c, std::uint8_t* p) const noexcept;
};
inline constexpr ::Data::ByteString::Builder::Internal::BP<Kern::Char, StoreHtmlChar> charHtml{6, {}};

[[nodiscard]] inline Internal::Write::Write writeHtmlEscapedChar(Kern::Char c) {
  return Compat::Write::writePrimBounded(charHtml, c);
}
[[nodiscard]] inline Internal::Write::Write writeHtmlEscapedChar(const Kern::Lazy<Kern::Char>& c) {
  return Compat::Write::writePrimBounded(charHtml, c);
}
[[nodiscard]] inline Builder fromHtmlEscapedChar(Kern::Char c) {
  return ::Data::ByteString::Builder::Internal::primBounded(charHtml, c);
}
[[nodiscard]] Builder fromHtmlEscapedString(Kern::StringView s);
[[nodiscard]] Builder fromHtmlEscapedText(const ::Data::Text::Text& t);
[[nodiscard]] Builder fromHtmlEscapedLazyText(const ::Data::Text::Lazy::Text& t);
template <Kern::Showable T>
[[nodiscard]] Builder fromHtmlEscapedShow(const T& x) {
  return fromHtmlEscapedString(Kern::show(x));
}

}  // namespace Flare::ByteString::Builder::Html::Utf8
