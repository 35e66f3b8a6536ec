// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Binary.hpp>
#include <Data/Scientific/Read.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>

#include "KernTest.hpp"

namespace face {
using Data::Scientific::base10Exponent;
using Data::Scientific::coefficient;
using Data::Scientific::floatingOrInteger;
using Data::Scientific::FormatStyle;
using Data::Scientific::formatScientific;
using Data::Scientific::fromFloatDigits;
using Data::Scientific::fromRationalRepetend;
using Data::Scientific::isFloating;
using Data::Scientific::isInteger;
using Data::Scientific::normalize;
using Data::Scientific::Scientific;
using Data::Scientific::toBoundedInteger;
using Data::Scientific::toRealFloat;
using Data::ByteString::Builder::Scientific::formatScientificBuilder;
using Data::ByteString::Builder::Scientific::scientificBuilder;
}  // namespace face
namespace text_face {
using Data::Text::Lazy::Builder::Scientific::formatScientificBuilder;
using Data::Text::Lazy::Builder::Scientific::scientificBuilder;
}  // namespace text_face

namespace {

namespace S = Data::Scientific;

TEST(PublicNames, NumbersThroughThePublicModules) {
  // The operands have different exponents, 12345e-7 and 25e-1, so the addition has to bring them
  // to a common one.
  const S::Scientific x = Kern::read<S::Scientific>(U"1.2345e-3"), y(25, -1);
  // 0.0012345 + 2.5 = 2.5012345: a digit lost from either operand would show in the text.
  EXPECT_EQ(KernTest::shown(x + y), "2.5012345");
  // 25e-1 has one decimal and two are asked for, so Fixed pads with a zero. The call also shows
  // that the style and the function are usable through the public header together.
  EXPECT_EQ(S::formatScientific(S::FormatStyle::Fixed, 2, y), "2.50");
}

}  // namespace
