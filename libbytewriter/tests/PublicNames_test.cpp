// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/bytewriter.hpp>

#include <gtest/gtest.h>

namespace face {
using Flare::ByteString::Builder::toByteString;
using Flare::ByteString::Builder::toByteStringIO;
using Flare::ByteString::Builder::toByteStringIOWith;
using Flare::ByteString::Builder::toLazyByteStringWith;
using Flare::ByteString::Builder::writeToByteString;
using Flare::ByteString::Builder::ByteString::fromByteString;
using Flare::ByteString::Builder::ByteString::insertByteString;
using Flare::ByteString::Builder::Char::Utf8::fromString;
using Flare::ByteString::Builder::Char8::fromChar;
using Flare::ByteString::Builder::Compat::Write::writePrimBounded;
using Flare::ByteString::Builder::Compat::Write::writePrimFixed;
using Flare::ByteString::Builder::HTTP::chunkedTransferEncoding;
using Flare::ByteString::Builder::HTTP::chunkedTransferTerminator;
using Flare::ByteString::Builder::Html::Utf8::fromHtmlEscapedString;
using Flare::ByteString::Builder::Html::Word::fromHtmlEscapedByteString;
using Flare::ByteString::Builder::Int::fromInt16be;
using Flare::ByteString::Builder::Internal::Write::fromWrite;
using Flare::ByteString::Builder::Word::fromWord32sle;
}  // namespace face

namespace {
// The using-declarations above are settled at compile time and call nothing. This test calls two
// of the functions by their full names, so it also needs their definitions to link and to give the
// right bytes.
TEST(PublicNames, TheModulesThroughTheUmbrella) {
  // In 16-bit two's complement -2 is 0xFFFE. Most significant byte first, that is 0xFF and then
  // 0xFE. The two bytes differ, so a swapped order would give {0xFE, 0xFF} and fail here.
  EXPECT_EQ(Flare::ByteString::Builder::toByteString(Flare::ByteString::Builder::Int::fromInt16be(-2)),
            (Data::ByteString::ByteString{0xFF, 0xFE}));
}
}  // namespace
