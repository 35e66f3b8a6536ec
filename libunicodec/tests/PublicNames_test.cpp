// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Family/unicodec.hpp>

#include "KernTest.hpp"

namespace face {
using Codec::Binary::UTF8::String::decode;
using Codec::Binary::UTF8::String::decodeString;
using Codec::Binary::UTF8::String::encode;
using Codec::Binary::UTF8::String::encodeChar;
using Codec::Binary::UTF8::String::encodeString;
using Codec::Binary::UTF8::String::isUTF8Encoded;
using Codec::Binary::UTF8::String::utf8Encode;
using Codec::Binary::UTF8::Generic::Bytes;
using Codec::Binary::UTF8::Generic::UTF8Bytes;
using Codec::Binary::UTF8::Generic::lines;
using Codec::Binary::UTF8::Generic::linesPrime;
using Data::ByteString::UTF8::foldrList;
using Data::ByteString::UTF8::fromChar;
using Data::ByteString::UTF8::replacement_char;
using Data::ByteString::Lazy::UTF8::packChunks;
using Data::ByteString::Lazy::UTF8::break_;
using Data::String::UTF8::UTF8;
using Data::String::UTF8::byteSplitAt;
using Data::String::UTF8::fromRep;
using Data::String::UTF8::toRep;
}  // namespace face

namespace {

// The one unicodec header included above has to supply each module called here. The test sends the
// same two characters, h and U+00E9, through them, so the expected values agree across modules.
TEST(PublicNames, EveryModuleThroughTheUmbrella) {
  // Three bytes but two characters: C3 A9 is the UTF-8 form of U+00E9. A length that counted bytes
  // would give 3 below.
  const auto s = Data::ByteString::UTF8::fromString("h\xC3\xA9");
  EXPECT_EQ(Data::ByteString::UTF8::length(s), 2);
  EXPECT_EQ(Data::ByteString::Lazy::UTF8::length(Data::ByteString::Lazy::UTF8::fromString(U"h\u00E9")), 2);
  EXPECT_EQ(Codec::Binary::UTF8::Generic::length(s), 2);
  // The shown form escapes the character by its decimal code point, 0xE9 = 233, not by its two
  // bytes.
  EXPECT_EQ(KernTest::shown(Data::String::UTF8::fromRep(s)), "\"h\\233\"");
  // 0xE9 lies between 0x80 and 0x7FF, the range that UTF-8 encodes in two bytes.
  EXPECT_EQ(Codec::Binary::UTF8::String::encodeChar(0xE9).size(), 2u);
}

}  // namespace
