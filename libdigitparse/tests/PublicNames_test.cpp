// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <string>

#include <Data/Integer/Conversion.hpp>

namespace face {
using Data::Integer::Conversion::byteStringToInteger;
using Data::Integer::Conversion::stringToInteger;
using Data::Integer::Conversion::stringToIntegerWithLen;
using Data::Integer::Conversion::textToInteger;
}  // namespace face

namespace {

TEST(PublicNames, ConversionThroughThePublicModule) {
  EXPECT_EQ(Data::Integer::Conversion::textToInteger(std::string("123")), Kern::Num::Integer(123));
}

}  // namespace
