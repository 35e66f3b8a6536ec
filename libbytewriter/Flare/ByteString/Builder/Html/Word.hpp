// HTML escaping of bytes, byte for byte (0x80 to 0xFF pass as themselves),
// by the same table as Html.Utf8; bound 6 per byte.
#pragma once

#include <vector>

#include <Data/ByteString.hpp>
#include <Data/ByteString/Lazy.hpp>
#include <Flare/ByteString/Builder/Compat/Write.hpp>

namespace Flare::ByteString::Builder::Html::Word {

using Builder = ::Data::ByteString::Builder::Internal::Builder;

struct StoreHtmlWord {
  std::uint8_t* operator()(std::uint8_t b, std::uint8_t* p) const noexcept;
};
inline constexpr ::Data::ByteString::Builder::Internal::BP<std::uint8_t, StoreHtmlWord> wordHtmlEscaped{6, {}};

[[nodiscard]] inline Internal::Write::Write writeHtmlEscapedWord(std::uint8_t b) {
  return Compat::Write::writePrimBounded(wordHtmlEscaped, b);
}
[[nodiscard]] inline Internal::Write::Write writeHtmlEscapedWord(const Kern::Lazy<std::uint8_t>& b) {
  return Compat::Write::writePrimBounded(wordHtmlEscaped, b);
}
[[nodiscard]] inline Builder fromHtmlEscapedWord(std::uint8_t b) {
  return ::Data::ByteString::Builder::Internal::primBounded(wordHtmlEscaped, b);
}
[[nodiscard]] inline Builder fromHtmlEscapedWordList(std::vector<std::uint8_t> bs) {
  return ::Data::ByteString::Builder::Internal::primMapListBounded(wordHtmlEscaped, std::move(bs));
}
[[nodiscard]] Builder fromHtmlEscapedByteString(const ::Data::ByteString::ByteString& s);
[[nodiscard]] Builder fromHtmlEscapedLazyByteString(const ::Data::ByteString::Lazy::ByteString& s);

// Internal: the block loop over [ip, ipe) (the rest of a chunked input after it).
[[nodiscard]] Builder htmlBlocks(const ::Data::ByteString::Lazy::ByteString& s);

}  // namespace Flare::ByteString::Builder::Html::Word
