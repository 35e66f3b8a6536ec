// sRGB, the colour text forms, RGB spaces, HSL and HSV, CIE spaces,
// illuminants and named colours.
#include <cmath>
#include <random>

#include <Data/Colour.hpp>
#include <Data/Colour/CIE.hpp>
#include <Data/Colour/CIE/Illuminant.hpp>
#include <Data/Colour/Names.hpp>
#include <Data/Colour/RGBSpace.hpp>
#include <Data/Colour/RGBSpace/HSL.hpp>
#include <Data/Colour/RGBSpace/HSV.hpp>
#include <Data/Colour/Read.hpp>
#include <Data/Colour/SRGB.hpp>
#include <Kern/Read.hpp>

#include "KernTest.hpp"

namespace {

using namespace Data::Colour;
using Kern::Num::Rational;
using KernTest::errorText;
using KernTest::showAt;
using KernTest::shown;
namespace RG = Data::Colour::RGB;
using SRGB::Linear::rgb;

// Short form for exact fractions: q(717, 2000) is 0.3585 with no rounding.
Rational q(std::int64_t n, std::int64_t d) { return Rational::ratio(n, d); }

TEST(SRGB, TransferFunctions) {
  // The functions return early for 1, so these hold exactly and do not depend on how 1.055 - 0.055
  // rounds.
  EXPECT_EQ(SRGB::transferFunction(1.0), 1.0);
  EXPECT_EQ(SRGB::invTransferFunction(1.0), 1.0);
  EXPECT_EQ(SRGB::transferFunction(0.0), 0.0);
  // Above 1 the power branch simply continues, which shows that nothing is clamped.
  EXPECT_EQ(SRGB::transferFunction(2.0), 1.3532560461493863);
  // Negative input takes the linear branch, -0.5 * 12.92, and so never reaches the power with a
  // negative base.
  EXPECT_EQ(SRGB::transferFunction(-0.5), -6.46);
  // The limit itself belongs to the linear branch, since the comparison is <=; the next line
  // checks the same for the inverse.
  EXPECT_EQ(SRGB::transferFunction(0.0031308), 12.92 * 0.0031308);
  EXPECT_EQ(SRGB::invTransferFunction(0.04045), 0.04045 / 12.92);
  EXPECT_EQ(SRGB::transferFunction(1.0f), 1.0f);
}

TEST(SRGB, BoundedAndTwentyFourBit) {
  // 0.5 encodes to about 0.7354, and 255 times that is about 187.5, which rounds to 188. The other
  // two channels lie outside [0, 1] and are clamped.
  EXPECT_EQ(SRGB::toSRGB24(rgb(0.5, -0.1, 1.5)), (RG::RGB<std::uint8_t>{188, 0, 255}));
  // Each of the 256 bytes must survive decoding and encoding, for double and for float, since each
  // type has its own threshold table.
  for (int n = 0; n < 256; ++n) {
    const auto b = std::uint8_t(n);
    EXPECT_EQ(SRGB::toSRGB24(SRGB::sRGB24<double>(b, b, b)), (RG::RGB<std::uint8_t>{b, b, b})) << n;
    EXPECT_EQ(SRGB::toSRGB24(SRGB::sRGB24<float>(b, b, b)), (RG::RGB<std::uint8_t>{b, b, b})) << n;
  }
  EXPECT_EQ((SRGB::sRGBBounded<double, std::int8_t>(127, 0, 0).red.value), 1.0);
  // The divisor is maxBound, 127, so -128 gives slightly less than -1 and stays negative after
  // decoding.
  EXPECT_LT((SRGB::sRGBBounded<double, std::int8_t>(-128, 0, 0).red.value), 0.0);
  // Sixteen-bit channels do not use the table: this goes through the formula and quantize, with
  // 65535 as the scale.
  EXPECT_EQ((SRGB::toSRGBBounded<std::uint16_t>(rgb(1.0, 0.0, 0.5))), (RG::RGB<std::uint16_t>{65535, 0, 48192}));
}

TEST(SRGB, HexText) {
  EXPECT_EQ(Kern::toUtf8(SRGB::sRGB24show(SRGB::sRGB24<double>(10, 20, 255))), "#0a14ff");
  EXPECT_EQ(Kern::toUtf8(SRGB::sRGB24show(black<double>())), "#000000");
  EXPECT_EQ(Kern::toUtf8(SRGB::sRGB24shows(rgb(1.0, 1.0, 1.0), " rest")), "#ffffff rest");
  const auto c = SRGB::sRGB24<double>(10, 20, 255);
  // The "#" and the case of the digits make no difference to the colour read.
  for (const char* s : {"#0A14FF", "#0a14ff", "0a14ff"}) EXPECT_EQ(SRGB::sRGB24read<double>(s), c) << s;
  // In order: a digit short, a digit too many, space before, space after, a second "#", an "x"
  // among the digits, and no text at all.
  for (const char* s : {"#0a14f", "#0a14ff0", " #0a14ff", "#0a14ff ", "##0a14ff", "#0x14ff", ""})
    EXPECT_EQ(errorText([&] { (void)SRGB::sRGB24read<double>(s); }), "Data.Colour.SRGB.sRGB24read: no parse") << s;
  // The text that sRGB24read refuses is accepted here, because reads hands back what follows the
  // six digits instead of requiring the end.
  const auto r = SRGB::sRGB24reads<double>("#0a14ff0");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, c);
  EXPECT_EQ(Kern::toUtf8(r[0].second), "0");
  EXPECT_TRUE(SRGB::sRGB24reads<double>("#0a1").empty());
}

TEST(TextForms, ColoursAndAlphaColours) {
  EXPECT_EQ(shown(rgb(1.0, 0.5, 0.0)), "Data.Colour.SRGB.Linear.rgb 1.0 0.5 0.0");
  // Parentheses appear above precedence 10, so 11 has them and 10 does not.
  EXPECT_EQ(showAt(11, rgb(1.0, 0.5, 0.0)), "(Data.Colour.SRGB.Linear.rgb 1.0 0.5 0.0)");
  EXPECT_EQ(showAt(10, rgb(1.0, 0.5, 0.0)), "Data.Colour.SRGB.Linear.rgb 1.0 0.5 0.0");
  // A negative channel is put in parentheses so that it stays a single argument.
  EXPECT_EQ(shown(rgb(-0.5, 0.0, 0.0)), "Data.Colour.SRGB.Linear.rgb (-0.5) 0.0 0.0");
  EXPECT_EQ(shown(transparent<double>()), "transparent");
  // -0.0 compares equal to 0, so the value shows as transparent whatever its colour part, and
  // without parentheses even at precedence 11.
  EXPECT_EQ(showAt(11, Internal::RGBA(rgb(1.0, 1.0, 1.0), -0.0)), "transparent");
  const auto half = withOpacity(rgb(1.0, 0.0, 0.0), 0.5);
  const std::string text = "Data.Colour.SRGB.Linear.rgb 1.0 0.0 0.0 `withOpacity` 0.5";
  EXPECT_EQ(shown(half), text);
  // The operator form binds more loosely than rgb: parentheses start above 9, not above 10.
  EXPECT_EQ(showAt(10, half), "(" + text + ")");
  EXPECT_EQ(showAt(9, half), text);
  // Kept as it is: the reciprocal times the stored channel.
  EXPECT_EQ(shown(withOpacity(rgb(0.2, 0.2, 0.2), 0.9)),
            "Data.Colour.SRGB.Linear.rgb 0.20000000000000004 0.20000000000000004 0.20000000000000004 `withOpacity` 0.9");
  using C = Colour<double>;
  // Leading white space, both spellings of the word and nested parentheses all give the same
  // colour.
  for (const char* s : {"rgb 1 0 0", "  rgb 1 0 0", "Data.Colour.SRGB.Linear.rgb 1.0 0.0 0.0", "((rgb 1 0 0))"})
    EXPECT_EQ(Kern::readMaybe<C>(s), rgb(1.0, 0.0, 0.0)) << s;
  // The word must match as a whole. Digits belong to it, so "rgb0" is one unknown word, and a
  // partly qualified name is refused too.
  for (const char* s : {"RGB 1 0 0", "rgb0 0 0", "Linear.rgb 1 0 0", "transparent"})
    EXPECT_FALSE(Kern::readMaybe<C>(s)) << s;
  // At precedence 11 the bare form yields no parse, while the parenthesised one yields exactly
  // one.
  EXPECT_TRUE(Kern::readsPrec<C>(11, "rgb 1 0 0").empty());
  EXPECT_EQ(Kern::readsPrec<C>(11, "(rgb 1 0 0)").size(), 1u);
  using A = AlphaColour<double>;
  EXPECT_EQ(Kern::readMaybe<A>("transparent"), transparent<double>());
  // The "transparent" reader is not wrapped in parens, and the other alternative needs a colour,
  // so neither matches.
  EXPECT_FALSE(Kern::readMaybe<A>("(transparent)"));
  for (const std::string& s : {text, std::string("rgb 1 0 0 `withOpacity` 0.5"), std::string("(rgb 1 0 0) `withOpacity` 0.5")})
    EXPECT_EQ(Kern::readMaybe<A>(s), half) << s;
}

TEST(RGBSpaces, TransferFunctionsCompose) {
  using namespace RGBSpace;
  const auto f = powerTransferFunction(2.0), g = powerTransferFunction(3.0);
  // Composing x^2 and x^3 gives x^6, so 2 becomes 64, and the exponents multiply to 6.
  const auto fg = mappend(f, g);
  EXPECT_EQ(fg.transfer(2.0), 64.0);
  EXPECT_NEAR(fg.transferInverse(64.0), 2.0, 1e-15);
  EXPECT_EQ(fg.transferGamma, 6.0);
  EXPECT_EQ(mappend(linearTransferFunction<double>(), f).transfer(3.0), 9.0);
  // An empty list gives the identity, whose exponent is 1.
  EXPECT_EQ(mconcat(std::vector<TransferFunction<double>>{}).transferGamma, 1.0);
  EXPECT_EQ(mconcat(std::vector<TransferFunction<double>>{g}).transferGamma, 3.0);
  EXPECT_EQ(sconcat(Kern::NonEmpty<TransferFunction<double>>{f, {g}}).transfer(2.0), 64.0);
  // Inverting swaps the two functions and takes the reciprocal of the exponent.
  const auto inv = inverseTransferFunction(powerTransferFunction(2.2));
  EXPECT_EQ(inv.transferGamma, 1 / 2.2);
  EXPECT_EQ(inv.transfer(0.5), std::pow(0.5, 1 / 2.2));
  EXPECT_EQ(SRGB::sRGBSpace<double>().transferFunction.transferGamma, 0.45454545454545453);
}

TEST(RGBSpaces, ConversionsAndGamut) {
  using namespace RGBSpace;
  const auto lin = linearRGBSpace<double>(SRGB::Linear::sRGBGamut());
  // Equality is exact for the sRGB gamut itself; the other space further down is compared with a
  // tolerance.
  EXPECT_EQ(rgbUsingSpace(lin, 0.25, 0.5, 0.75), rgb(0.25, 0.5, 0.75));
  EXPECT_EQ(toRGBUsingSpace(lin, rgb(0.25, 0.5, 0.75)), (RG::RGB<double>{0.25, 0.5, 0.75}));
  // Both ends, 0 and 1, count as inside; the next two lines step just past each end.
  EXPECT_TRUE(inGamut(SRGB::Linear::sRGBGamut(), rgb(0.0, 0.5, 1.0)));
  EXPECT_FALSE(inGamut(SRGB::Linear::sRGBGamut(), rgb(-0.0001, 0.5, 1.0)));
  EXPECT_FALSE(inGamut(SRGB::Linear::sRGBGamut(), rgb(0.0, 1.0001, 1.0)));
  // NaN fails every ordered comparison, so it counts as outside.
  EXPECT_FALSE(inGamut(SRGB::Linear::sRGBGamut(), rgb(double(NAN), 0.5, 0.5)));
  // Another space: a round trip up to rounding.
  using CIE::Chromaticity::Chroma;
  const RG::RGBGamut wide = RG::mkRGBGamut(
      {Chroma(q(7347, 10000), q(2653, 10000)), Chroma(q(1152, 10000), q(8264, 10000)), Chroma(q(1566, 10000), q(177, 10000))},
      Chroma(q(3457, 10000), q(3585, 10000)));
  const auto space = mkRGBSpace(wide, powerTransferFunction(2.2));
  const auto c = rgb(0.2, 0.4, 0.6);
  const auto v = toRGBUsingSpace(space, c);
  const auto back = rgbUsingSpace(space, v.channelRed, v.channelGreen, v.channelBlue);
  EXPECT_NEAR(back.red.value, 0.2, 1e-12);
  EXPECT_NEAR(back.blue.value, 0.6, 1e-12);
  // A copy, so that the white point can be spoiled without touching wide. The conversion divides
  // by y, and with rationals a zero y raises an error instead of giving infinity.
  RG::RGBGamut flat = wide;
  flat.whitePoint.y = q(0, 1);
  EXPECT_EQ(errorText([&] { (void)inGamut(flat, c); }), "Ratio has zero denominator");
}

TEST(HslHsv, Constructions) {
  using RGBSpace::HSL::hsl;
  using RGBSpace::HSV::hsv;
  using T3 = RG::RGB<double>;
  // Here q = 1 and p = 0. Red is looked up at 1/3 and gets q, green at 0 and blue at 2/3 get p.
  EXPECT_EQ(hsl(0.0, 1.0, 0.5), (T3{1, 0, 0}));
  EXPECT_EQ(hsl(120.0, 1.0, 0.5), (T3{0, 1, 0}));
  // With saturation 0, q and p are both 0.3, so the hue has no effect.
  EXPECT_EQ(hsl(77.0, 0.0, 0.3), (T3{0.3, 0.3, 0.3}));
  // Whole turns in either direction are wrapped by mod1 to the same hue.
  EXPECT_EQ(hsl(360.0, 1.0, 0.5), hsl(0.0, 1.0, 0.5));
  EXPECT_EQ(hsl(-360.0, 1.0, 0.5), hsl(0.0, 1.0, 0.5));
  EXPECT_EQ(hsv(120.0, 1.0, 1.0), (T3{0, 1, 0}));
  // 360 / 60 is 6, which wraps to sector 0.
  EXPECT_EQ(hsv(360.0, 1.0, 1.0), (T3{1, 0, 0}));
  EXPECT_EQ(hsv(-60.0, 1.0, 1.0), (T3{1, 0, 1}));
  // With saturation 0, p, q and t all equal v, whatever the sector.
  EXPECT_EQ(hsv(200.0, 0.0, 0.7), (T3{0.7, 0.7, 0.7}));
  EXPECT_EQ(RGBSpace::HSL::hslView(T3{1, 0, 0}), std::make_tuple(0.0, 1.0, 0.5));
  EXPECT_EQ(RGBSpace::HSV::hsvView(T3{1, 0, 0}), std::make_tuple(0.0, 1.0, 1.0));
  // In a grey the maximum equals the minimum; hue and saturation must then be 0, not the result of
  // 0 / 0.
  EXPECT_EQ(RGBSpace::HSL::hslView(T3{0.4, 0.4, 0.4}), std::make_tuple(0.0, 0.0, 0.4));
}

TEST(CIE, XyzLabAndLuminance) {
  using namespace CIE;
  EXPECT_EQ(luminance(rgb(1.0, 1.0, 1.0)), 1.0);
  EXPECT_EQ(luminance(rgb(1.0, 0.0, 0.0)), 0.21263682167732384);
  const auto d65 = Illuminant::d65<double>();
  // White seen against its own white point has lightness 100 and no colour part, here without
  // rounding error.
  const auto [l, a, b] = cieLABView(d65, rgb(1.0, 1.0, 1.0));
  EXPECT_EQ(l, 100.0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  // Black is dark enough for the linear part of the lightness curve and must give exact zeros.
  EXPECT_EQ(cieLABView(d65, rgb(0.0, 0.0, 0.0)), std::make_tuple(0.0, 0.0, 0.0));
  EXPECT_NEAR(lightness(d65, rgb(0.18, 0.18, 0.18)), 49.496, 1e-3);
  // The two constants are 216/24389 and 24389/27 rounded to double.
  EXPECT_EQ(CIE::detail::epsilon<double>(), 0.008856451679035631);
  EXPECT_EQ(CIE::detail::kappa<double>(), 903.2962962962961);
  const auto c = rgb(0.3, 0.5, 0.7);
  const auto [cl, ca, cb] = cieLABView(d65, c);
  const auto back = cieLAB(d65, cl, ca, cb);
  EXPECT_NEAR(back.red.value, 0.3, 1e-12);
  EXPECT_NEAR(back.green.value, 0.5, 1e-12);
  // The chromaticity of d65 at luminance 1 must come back as white.
  const auto w = chromaColour(d65, 1.0);
  EXPECT_NEAR(w.red.value, 1.0, 1e-15);
  EXPECT_NEAR(w.blue.value, 1.0, 1e-15);
  using Ch = Data::Colour::CIE::Chromaticity::Chromaticity<double>;
  const Ch p{0.2, 0.4}, r{0.4, 0.2};
  // With no weighted terms, the whole weight falls on the last argument.
  EXPECT_EQ(affineCombo(std::vector<std::pair<double, Ch>>{}, p), p);
  // The midpoint is 0.3 in both coordinates; the final digit is the rounding of the double sum.
  EXPECT_EQ(blend(0.5, p, r), (Ch{0.30000000000000004, 0.30000000000000004}));
}

TEST(Illuminants, ExactValues) {
  using namespace CIE::Illuminant;
  using Ch = CIE::Chromaticity::Chromaticity<double>;
  EXPECT_EQ(d65<double>(), (Ch{0.31271, 0.32902}));
  EXPECT_EQ(a<double>(), (Ch{0.44757, 0.40745}));
  EXPECT_EQ(e<double>(), (Ch{1.0 / 3, 1.0 / 3}));
  using CR = CIE::Chromaticity::Chromaticity<Rational>;
  // Rational coordinates are compared without rounding, so a wrong digit in the constants cannot
  // hide.
  EXPECT_EQ(d50<Rational>(), (CR{q(34567, 100000), q(717, 2000)}));
  EXPECT_EQ(f8<Rational>(), (CR{q(8647, 25000), q(287, 800)}));
  // z is what remains of 1: 1 - 0.31271 - 0.32902 = 0.35827.
  EXPECT_EQ(CIE::Chromaticity::chromaZ(d65<Rational>()), q(35827, 100000));
  // The gamut writes its white point as separate literals, so this keeps the two definitions in
  // step.
  EXPECT_EQ(d65<Rational>(), SRGB::Linear::sRGBGamut().whitePoint);
}

TEST(Names, KeywordsAndLookup) {
  using namespace Names;
  const auto table = colourNameTable();
  ASSERT_EQ(table.size(), 147u);
  // Strictly rising names mean that the table is sorted and has no duplicates.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].name, table[i].name);
  EXPECT_EQ(aliceblue<double>(), SRGB::sRGB24<double>(240, 248, 255));
  EXPECT_EQ(yellowgreen<double>(), SRGB::sRGB24<double>(154, 205, 50));
  EXPECT_EQ(cyan<double>(), aqua<double>());
  EXPECT_EQ(magenta<float>(), fuchsia<float>());
  EXPECT_EQ(readColourName<double>("black"), black<double>());
  EXPECT_EQ(readColourName<double>("slategrey"), slategray<double>());
  // Looks up each table entry by its own name, so an entry that the search cannot reach is caught.
  for (const auto& n : table) {
    const auto c = readColourName<double>(n.name);
    ASSERT_TRUE(c) << n.name;
    EXPECT_EQ(*c, SRGB::sRGB24<double>(n.red, n.green, n.blue)) << n.name;
  }
  // Lookup is case-sensitive, trims no white space, and does not know "transparent", which is not
  // a colour.
  for (const char* s : {"Red", "RED", " red", "red ", "", "transparent"}) EXPECT_FALSE(readColourName<double>(s)) << s;
  using E = Kern::Either<std::string, Colour<double>>;
  // The second template argument picks how failure is reported: a Left with the message here, a
  // raised error for a plain Colour below.
  EXPECT_EQ((readColourName<double, E>("")).fromLeft(), "Data.Colour.Names.readColourName: Unknown colour name \"\"");
  // Quotes and backslashes in the name are escaped in the message.
  EXPECT_EQ((readColourName<double, E>("a\"b\\c")).fromLeft(),
            "Data.Colour.Names.readColourName: Unknown colour name \"a\\\"b\\\\c\"");
  EXPECT_EQ(errorText([] { (void)readColourName<double, Colour<double>>("Red"); }),
            "Data.Colour.Names.readColourName: Unknown colour name \"Red\"");
  EXPECT_EQ((readColourName<double, Colour<double>>("red")), red<double>());
}

}  // namespace

namespace {

// The 8-bit table gives the formula's byte: at every threshold and the value
// just below it, and on many values between.
template <class T>
void tableAgreesWithTheFormula() {
  using namespace Data::Colour;
  // The direct computation, against which the table search is compared.
  auto formula = [](T x) {
    return Internal::quantize<std::uint8_t>(Channel<T>::fromInteger(255) * SRGB::transferFunction(x));
  };
  const T* t = SRGB::detail::sRGB8Thresholds<T>();
  // Stops at 254 because the last entry of the table is infinity, not a bisected value.
  for (int k = 0; k < 255; ++k) {
    EXPECT_EQ(formula(t[k]), SRGB::detail::toSRGB8(t[k])) << k;
    // The closest smaller value must still encode to k or less, which shows that t[k] is the
    // smallest one above k.
    const T below = std::nextafter(t[k], T(0));
    EXPECT_EQ(formula(below), SRGB::detail::toSRGB8(below)) << k;
    EXPECT_LE(int(formula(below)), k) << k;
  }
  // The fixed seed makes the sequence repeatable. The range runs past 0 and 1 so that clamping is
  // covered as well.
  std::mt19937_64 g(1);
  std::uniform_real_distribution<double> d(-0.1, 1.1);
  for (int i = 0; i < 200000; ++i) {
    const T x = T(d(g));
    // ASSERT leaves the function at the first mismatch instead of reporting up to 200000 of them.
    ASSERT_EQ(formula(x), SRGB::detail::toSRGB8(x)) << x;
  }
  // With NaN every comparison in the search is false, giving byte 0; with +infinity every
  // threshold is counted, giving 255. The formula must agree on both.
  for (T x : {T(0), T(-0.0), T(1), T(2), std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity(),
              std::numeric_limits<T>::quiet_NaN()})
    EXPECT_EQ(formula(x), SRGB::detail::toSRGB8(x)) << x;
}

// Each type needs its own run, as the tables are bisected over bit patterns of different widths.
TEST(SRGB, EightBitTableIsTheFormula) {
  tableAgreesWithTheFormula<float>();
  tableAgreesWithTheFormula<double>();
}

}  // namespace
