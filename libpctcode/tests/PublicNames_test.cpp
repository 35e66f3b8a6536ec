// The public module gives the names it exports: a using-declaration below
// fails to compile when the module stops exporting the name.
#include <Family/pctcode.hpp>

#include <gtest/gtest.h>

namespace face {
using Network::URI::Encode::decode;
using Network::URI::Encode::decodeBSToText;
using Network::URI::Encode::decodeByteString;
using Network::URI::Encode::decodeText;
using Network::URI::Encode::encode;
using Network::URI::Encode::encodeByteString;
using Network::URI::Encode::encodeByteStringWith;
using Network::URI::Encode::encodeText;
using Network::URI::Encode::encodeTextToBS;
using Network::URI::Encode::encodeTextToBSWith;
using Network::URI::Encode::encodeTextWith;
using Network::URI::Encode::encodeWith;
using Network::URI::Encode::isAllowed;
}  // namespace face

namespace {
TEST(PublicNames, TheModuleThroughTheUmbrella) {
  EXPECT_EQ(Kern::toUtf8(Network::URI::Encode::encode("a b")), "a%20b");
  EXPECT_EQ(Network::URI::Encode::decodeText(Data::Text::pack(U"%41")).view(), "A");
}
}  // namespace
