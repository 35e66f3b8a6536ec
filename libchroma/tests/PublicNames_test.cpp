// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Colour.hpp>
#include <Data/Colour/CIE.hpp>
#include <Data/Colour/CIE/Chromaticity.hpp>
#include <Data/Colour/CIE/Illuminant.hpp>
#include <Data/Colour/Names.hpp>
#include <Data/Colour/RGB.hpp>
#include <Data/Colour/RGBSpace.hpp>
#include <Data/Colour/RGBSpace/HSL.hpp>
#include <Data/Colour/RGBSpace/HSV.hpp>
#include <Data/Colour/Read.hpp>
#include <Data/Colour/SRGB.hpp>
#include <Data/Colour/SRGB/Linear.hpp>

#include "KernTest.hpp"

namespace face {
using Data::Colour::AlphaColour;
using Data::Colour::Colour;
using Data::Colour::affineCombo;
using Data::Colour::alphaChannel;
using Data::Colour::alphaColourConvert;
using Data::Colour::atop;
using Data::Colour::black;
using Data::Colour::blend;
using Data::Colour::colourConvert;
using Data::Colour::ColourOps;
using Data::Colour::darken;
using Data::Colour::dissolve;
using Data::Colour::mconcat;
using Data::Colour::opaque;
using Data::Colour::over;
using Data::Colour::transparent;
using Data::Colour::withOpacity;
using Data::Colour::CIE::chromaColour;
using Data::Colour::CIE::cieLAB;
using Data::Colour::CIE::cieLABView;
using Data::Colour::CIE::cieXYZ;
using Data::Colour::CIE::cieXYZView;
using Data::Colour::CIE::lightness;
using Data::Colour::CIE::luminance;
using Data::Colour::CIE::rgb7092xyz;
using Data::Colour::CIE::toCIEXYZ;
using Data::Colour::CIE::xyz2rgb709;
using Data::Colour::CIE::Chromaticity::app_prec;
using Data::Colour::CIE::Chromaticity::chromaConvert;
using Data::Colour::CIE::Chromaticity::chromaCoords;
using Data::Colour::CIE::Chromaticity::infix_prec;
using Data::Colour::CIE::Chromaticity::mkChromaticity;
using Data::Colour::CIE::Illuminant::d50;
using Data::Colour::CIE::Illuminant::e;
using Data::Colour::CIE::Illuminant::f12;
using Data::Colour::Names::readColourName;
using Data::Colour::Names::yellowgreen;
using Data::Colour::RGB::hslsv;
using Data::Colour::RGB::mkRGBGamut;
using Data::Colour::RGB::mod1;
using Data::Colour::RGB::RGBGamut;
using Data::Colour::RGB::rgb2xyz;
using Data::Colour::RGB::xyz2rgb;
using Data::Colour::RGBSpace::inGamut;
using Data::Colour::RGBSpace::mkRGBSpace;
using Data::Colour::RGBSpace::rgbUsingSpace;
using Data::Colour::RGBSpace::toRGBUsingSpace;
using Data::Colour::RGBSpace::HSL::hsl;
using Data::Colour::RGBSpace::HSV::hsv;
using Data::Colour::SRGB::sRGB24read;
using Data::Colour::SRGB::sRGB24show;
using Data::Colour::SRGB::sRGBSpace;
using Data::Colour::SRGB::toSRGB24;
using Data::Colour::SRGB::Linear::rgb;
using Data::Colour::SRGB::Linear::sRGBGamut;
}  // namespace face

namespace {

// Runs a value through reading, showing, HSV, CIE and stream input with the public headers alone,
// so the names must work together as well as exist.
TEST(PublicNames, ColoursThroughThePublicModules) {
  namespace C = Data::Colour;
  // The digits give the bytes 10, 20 and 255, which are stored as decoded linear doubles.
  const auto c = C::SRGB::sRGB24read<double>("#0a14ff");
  // Showing encodes the channels again through the 8-bit table, so this checks that decoding and
  // encoding return the same three bytes.
  EXPECT_EQ(Kern::toUtf8(C::SRGB::sRGB24show(c)), "#0a14ff");
  // The dotted name written here is one of the two words that the reader accepts.
  EXPECT_EQ(KernTest::shown(C::SRGB::Linear::rgb(1.0, 0.5, 0.0)), "Data.Colour.SRGB.Linear.rgb 1.0 0.5 0.0");
  // Channels are read as doubles, so whole numbers without a decimal point are accepted and equal
  // 1.0 and 0.0.
  EXPECT_EQ(Kern::read<C::Colour<double>>("rgb 1 0 0"), C::SRGB::Linear::rgb(1.0, 0.0, 0.0));
  // -60 / 60 floors to -1, and -1 mod 6 must be 5, not -1, to pick a sector. There the triple is
  // {v, p, q} with p = 0 and q = 1.
  EXPECT_EQ(C::RGBSpace::HSV::hsv(-60.0, 1.0, 1.0), (C::RGB::RGB<double>{1, 0, 1}));
  // With green and blue at 0, the luminance is just the weight of the red channel.
  EXPECT_EQ(C::CIE::luminance(C::SRGB::Linear::rgb(1.0, 0.0, 0.0)), 0.21263682167732384);
  std::istringstream in("transparent");
  // Starts as a value other than the expected one, so an extraction that left it untouched would
  // fail the comparison.
  C::AlphaColour<double> a = C::opaque(C::black<double>());
  in >> a;
  EXPECT_EQ(a, C::transparent<double>());
}

}  // namespace
