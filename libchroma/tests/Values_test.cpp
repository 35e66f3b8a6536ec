// Channels, colours and alpha colours, matrices, chromaticities,
// combinations, RGB triples, gamuts and hslsv.
#include <cmath>
#include <limits>

#include <Data/Colour.hpp>
#include <Data/Colour/CIE/Chromaticity/Read.hpp>
#include <Data/Colour/Matrix.hpp>
#include <Data/Colour/RGB.hpp>
#include <Data/Colour/RGB/Read.hpp>
#include <Data/Colour/RGBSpace/HSL.hpp>
#include <Data/Colour/RGBSpace/HSV.hpp>
#include <Data/Colour/SRGB/Linear.hpp>
#include <Kern/Read.hpp>

#include "KernTest.hpp"

namespace {

using namespace Data::Colour;
using Kern::Num::Rational;
using KernTest::errorText;
using KernTest::showAt;
using KernTest::shown;
namespace Ch = Data::Colour::CIE::Chromaticity;
namespace M = Data::Colour::Matrix;
namespace RG = Data::Colour::RGB;
template <class T>
using Triple = RG::RGB<T>;
using Internal::RGBA;

// Exact fractions let results be compared with == and no rounding. The terms need not be lowest:
// q(2, 6) matches q(1, 3) in the gamut test.
Rational q(std::int64_t n, std::int64_t d) { return Rational::ratio(n, d); }

// A channel is a bare number with no range check: the inputs and results here go above 1, below 0
// and to infinity.
TEST(Channels, OverInvertSumAndConvert) {
  namespace K = Data::Colour::Chan;
  using R = K::Chan<K::Red, double>;
  EXPECT_EQ(K::sum(std::vector<R>{}).value, 0.0);
  // Adding to a starting 0.0 gives 0.0 + -0.0 = 0.0, so a lone negative zero loses its sign;
  // returning the element unchanged would fail here.
  EXPECT_FALSE(std::signbit(K::sum(std::vector<R>{{-0.0}}).value));
  EXPECT_EQ(K::over(R{0.25}, 0.0, R{0.5}).value, 0.75);
  // Alpha 1 does not skip the bottom channel: (1 - 1) * infinity is NaN and reaches the sum. A
  // shortcut for opaque tops would change this result.
  EXPECT_TRUE(std::isnan(K::over(R{0.25}, 1.0, R{INFINITY}).value));
  EXPECT_EQ(K::invert(R{1.5}).value, -0.5);
  // Double to float rounds once; to Rational it is exact, and back.
  EXPECT_EQ(K::convert<float>(R{0.1}).value, 0.1f);
  EXPECT_EQ(K::convert<Rational>(R{0.5}).value, q(1, 2));
  EXPECT_EQ(errorText([] { (void)realToFrac<Rational>(NAN); }), "arithmetic overflow");
  EXPECT_TRUE(std::isnan(realToFrac<float>(double(NAN))));
}

TEST(Channels, RationalToFloatRoundsOnce) {
  // 1 + 2^-24 + 2^-60 lies just above the midpoint of two floats; through a
  // double it would round twice, to 1.
  Rational x = Rational(1) + Rational::ratio(1, 1 << 24) + Rational::ratio(Integer(1), Kern::Num::integerBit(60));
  // The 2^-60 term is finer than a double near 1 can hold, so a double would keep only the
  // midpoint 1 + 2^-24, and that tie goes to the even float, 1. A single rounding gives 1 + 2^-23.
  EXPECT_EQ(Kern::Num::rationalToFloat(x), std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(Kern::Num::rationalToFloat(q(7827, 2500000)), 0.0031308f);
  EXPECT_EQ(Kern::Num::rationalToFloat(q(-1, 3)), -1.0f / 3.0f);
  EXPECT_EQ(Kern::Num::rationalToFloat(Rational(Kern::Num::integerBit(200))), INFINITY);
}

// Alpha colours hold channels already multiplied by alpha: c at opacity 0.5 is stored as (0.1,
// 0.2, 0.4) with alpha 0.5. The RGBA values expected below are written in that form.
TEST(Colours, OpacityAndCompositing) {
  const auto c = Internal::RGB(0.2, 0.4, 0.8);
  EXPECT_EQ(black<double>(), Internal::RGB(0.0, 0.0, 0.0));
  EXPECT_EQ(withOpacity(c, 0.0), transparent<double>());
  EXPECT_EQ(opaque(black<double>()), RGBA(black<double>(), 1.0));
  const auto half = withOpacity(c, 0.5);
  // darken scales only the stored channels, (0.1, 0.2, 0.4) to (0.05, 0.1, 0.2), and keeps alpha.
  // dissolve scales both, so alpha falls to 0.25.
  EXPECT_EQ(darken(0.5, half), RGBA(Internal::RGB(0.05, 0.1, 0.2), 0.5));
  EXPECT_EQ(dissolve(0.5, half), RGBA(Internal::RGB(0.05, 0.1, 0.2), 0.25));
  EXPECT_EQ(over(opaque(c), Internal::RGB(1.0, 1.0, 1.0)), c);
  EXPECT_EQ(over(transparent<double>(), half), half);
  EXPECT_EQ(alphaChannel(over(opaque(c), half)), 1.0);
  // atop keeps the alpha of the bottom: an opaque one stays opaque, and on a transparent one
  // nothing shows.
  EXPECT_EQ(atop(half, opaque(c)).alpha.value, 1.0);
  EXPECT_EQ(atop(half, transparent<double>()), transparent<double>());
  // Exact types give the colour back; a zero opacity divides by zero.
  const auto cr = Internal::RGB(q(1, 5), q(2, 5), q(4, 5));
  EXPECT_EQ(Internal::colourChannel(withOpacity(cr, q(1, 3))), cr);
  // Doubles turn 0.0 / 0.0 into NaN, where the same division of exact fractions raises.
  EXPECT_TRUE(std::isnan(Internal::colourChannel(transparent<double>()).red.value));
  EXPECT_EQ(errorText([] { (void)Internal::colourChannel(transparent<Rational>()); }), "Ratio has zero denominator");
  const auto nan = Internal::RGB(double(NAN), 0.0, 0.0);
  EXPECT_FALSE(nan == nan);
  EXPECT_EQ(alphaColourConvert<float>(half), RGBA(Internal::RGB(0.1f, 0.2f, 0.4f), 0.5f));
}

TEST(Colours, QuantizeClampsAndRoundsHalfToEven) {
  const std::pair<double, int> cases[] = {{254.5, 254}, {253.5, 254}, {255, 255}, {300, 255}, {0, 0},
                                          {-0.7, 0},    {-5, 0},      {0.5, 0},   {1.5, 2},   {186.5, 186}};
  // The ties 253.5 and 254.5 both go to the even 254. 300 stops at 255 and -5 at 0, where a plain
  // cast of an out-of-range double would be undefined.
  for (auto [x, n] : cases) EXPECT_EQ(Internal::quantize<std::uint8_t>(x), n) << x;
  EXPECT_EQ(Internal::quantize<std::int8_t>(q(-3, 2)), -2);
  EXPECT_EQ(Internal::quantize<std::uint8_t>(double(NAN)), 0);
}

TEST(Matrices, DeterminantInverseProducts) {
  const M::Matrix<double> id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(M::determinant(id), 1.0);
  // 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9 = -3.
  EXPECT_EQ(M::determinant(M::Matrix<Rational>{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), Rational(-3));
  const auto inv = M::inverse(id);
  EXPECT_EQ(inv, id);
  // Where i + j is odd the cofactor is negated, so its zero becomes -0.0. The == above cannot tell
  // the two zeros apart, hence signbit.
  for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}}) EXPECT_TRUE(std::signbit(inv[i][j])) << i << j;
  for (auto [i, j] : {std::pair{0, 2}, {2, 0}}) EXPECT_FALSE(std::signbit(inv[i][j])) << i << j;
  EXPECT_EQ(M::inverse(M::Matrix<double>{{2, 0, 0}, {0, 4, 0}, {0, 0, 8}}),
            (M::Matrix<double>{{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.125}}));
  // tall has a fourth row and narrow a first row of two entries, so neither is 3 by 3 and both
  // functions must refuse them.
  const M::Matrix<double> tall{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, narrow{{1, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& m : {tall, narrow}) {
    EXPECT_EQ(errorText([&] { (void)M::inverse(m); }), "Data/Colour/Matrix:(29,1)-(34,21)|function inverse");
    EXPECT_EQ(errorText([&] { (void)M::determinant(m); }), "Data/Colour/Matrix:(35,1)-(36,41)|function determinant");
  }
  // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 + 3 * 0 = 0, and the
  // exact division by it raises.
  EXPECT_EQ(errorText([] { (void)M::inverse(M::Matrix<Rational>{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}); }),
            "Ratio has zero denominator");
  // The vector is one entry short; the missing entry adds nothing, so the third row gives 0 * 3 +
  // 0 * 4 = 0.
  EXPECT_EQ(M::mult(id, {3.0, 4.0}), (std::vector<double>{3, 4, 0}));
  EXPECT_TRUE(M::mult(M::Matrix<double>{}, {1.0}).empty());
  const M::Matrix<double> a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  EXPECT_EQ(M::matrixMult(a, id), a);
}

TEST(Chromaticities, CoordinatesAndTextForms) {
  // The order (1 - x) - y is part of the expectation: 1 - (x + y) may differ in the last bit, and
  // EXPECT_EQ allows no slack.
  EXPECT_EQ(Ch::chromaZ(Ch::mkChromaticity(0.3127, 0.329)), (1 - 0.3127) - 0.329);
  EXPECT_LT(Ch::chromaZ(Ch::mkChromaticity(0.7, 0.6)), 0);
  EXPECT_EQ(shown(Ch::mkChromaticity(0.3, 0.6)), "mkChromaticity 0.3 0.6");
  // Constructor application binds at precedence 10, so brackets appear at 11, where the value
  // would be an argument, and not at 10.
  EXPECT_EQ(showAt(11, Ch::mkChromaticity(0.3, 0.6)), "(mkChromaticity 0.3 0.6)");
  EXPECT_EQ(showAt(10, Ch::mkChromaticity(0.3, 0.6)), "mkChromaticity 0.3 0.6");
  EXPECT_EQ(shown(Ch::mkChromaticity(-0.5, 0.25)), "mkChromaticity (-0.5) 0.25");
  EXPECT_EQ(shown(Ch::mkChromaticity(q(1, 3), q(1, 3))), "mkChromaticity (1 % 3) (1 % 3)");
  using C = Ch::Chromaticity<double>;
  EXPECT_EQ(Kern::read<C>("mkChromaticity 0.3 0.6"), Ch::mkChromaticity(0.3, 0.6));
  EXPECT_EQ(Kern::read<C>(" ((mkChromaticity 0.3 0.6))"), Ch::mkChromaticity(0.3, 0.6));
  // At 11 the reader insists on those brackets; the bare form gives an empty list of readings, not
  // an error.
  EXPECT_TRUE(Kern::readsPrec<C>(11, "mkChromaticity 0.3 0.6").empty());
  EXPECT_EQ(Kern::readsPrec<C>(11, "(mkChromaticity 0.3 0.6)").size(), 1u);
  EXPECT_FALSE(Kern::readMaybe<C>("Chroma 0.3 0.6"));
  EXPECT_FALSE(Ch::mkChromaticity(double(NAN), 0.1) == Ch::mkChromaticity(double(NAN), 0.1));
  // A finite double is an exact binary fraction, so the trip through Rational loses nothing.
  const auto r = Ch::chromaConvert<Rational>(Ch::mkChromaticity(0.3, 0.6));
  EXPECT_EQ(Ch::chromaConvert<double>(r), Ch::mkChromaticity(0.3, 0.6));
}

TEST(Combinations, AffineBlendAndMonoids) {
  const auto a = Internal::RGB(1.0, 0.0, 0.0), b = Internal::RGB(0.0, 1.0, 0.0), c = Internal::RGB(0.0, 0.0, 1.0);
  EXPECT_EQ(affineCombo(std::vector<std::pair<double, Colour<double>>>{}, c), c);
  // The weights are summed in the same left-to-right order as the library's, so that the leftover
  // weight given to c matches to the last bit.
  const double w = 1 - ((0 + 0.2) + 0.3);
  EXPECT_EQ(affineCombo(std::vector<std::pair<double, Colour<double>>>{{0.2, a}, {0.3, b}}, c),
            Internal::RGB(0.0 + 0.2, 0.0 + 0.3, w));
  // Weights may pass 1: a takes 2, b gets the rest, 1 - 2 = -1, and nothing is clamped.
  EXPECT_EQ(affineCombo(std::vector<std::pair<double, Colour<double>>>{{2.0, a}}, b), Internal::RGB(2.0, -1.0, 0.0));
  EXPECT_EQ(blend(0.0, a, b), b);
  EXPECT_EQ(blend(1.0, opaque(a), withOpacity(b, 0.5)), opaque(a));
  // Colours combine by addition, with black as identity; alpha colours combine by over, with
  // transparent as identity. An empty list gives that identity.
  EXPECT_EQ(mconcat(std::vector<Colour<double>>{}), black<double>());
  EXPECT_EQ(mconcat(std::vector<AlphaColour<double>>{}), transparent<double>());
  EXPECT_EQ(mconcat(std::vector<Colour<double>>{a, b, c}), Internal::RGB(1.0, 1.0, 1.0));
  EXPECT_EQ(sconcat(Kern::NonEmpty<Colour<double>>{a, {b, c}}), Internal::RGB(1.0, 1.0, 1.0));
  EXPECT_EQ(mappend(opaque(a), withOpacity(b, 0.5)), opaque(a));
  EXPECT_EQ(mappend(transparent<double>(), withOpacity(b, 0.5)), withOpacity(b, 0.5));
  EXPECT_EQ(stimes(5, a), Internal::RGB(5.0, 0.0, 0.0));
  // The stored top (0.5, 0, 0) plus (1 - 0.5) * (0, 1, 0) gives (0.5, 0.5, 0).
  EXPECT_EQ(ColourOps<Colour<double>>::over(withOpacity(a, 0.5), b), Internal::RGB(0.5, 0.5, 0.0));
  EXPECT_EQ(ColourOps<AlphaColour<double>>::darken(0.5, opaque(a)), RGBA(Internal::RGB(0.5, 0.0, 0.0), 1.0));
  EXPECT_EQ(stimes(6, Internal::RGB(q(1, 2), q(0, 1), q(0, 1))), Internal::RGB(q(3, 1), q(0, 1), q(0, 1)));
  // stimes needs at least one copy, so 0 is an error although mconcat of nothing gives black.
  EXPECT_EQ(errorText([&] { (void)stimes(0, a); }), "stimes: positive multiplier expected");
}

TEST(Triples, TextFormsAndApplicative) {
  EXPECT_EQ(shown(Triple<int>{1, 2, 3}), "RGB {channelRed = 1, channelGreen = 2, channelBlue = 3}");
  EXPECT_EQ(showAt(11, Triple<int>{1, 2, 3}), "(RGB {channelRed = 1, channelGreen = 2, channelBlue = 3})");
  // A field value stands after "=", so -1 needs no brackets, unlike the argument in
  // "mkChromaticity (-0.5) 0.25".
  EXPECT_EQ(shown(Triple<int>{-1, 0, 0}), "RGB {channelRed = -1, channelGreen = 0, channelBlue = 0}");
  using R = Triple<int>;
  for (const char* s : {"RGB {channelRed = 1, channelGreen = 2, channelBlue = 3}",
                        "(RGB {channelRed = 1, channelGreen = 2, channelBlue = 3})",
                        "  RGB{ channelRed=1 ,channelGreen =  2, channelBlue = 3 } "})
    EXPECT_EQ(Kern::readMaybe<R>(s), (R{1, 2, 3})) << s;
  // The fields must come in declaration order with none left out; otherwise the answer is absent.
  for (const char* s : {"RGB {channelGreen = 2, channelRed = 1, channelBlue = 3}", "RGB {channelRed = 1, channelGreen = 2}"})
    EXPECT_FALSE(Kern::readMaybe<R>(s)) << s;
  // The reader takes a bare record as an argument, as the gamut test shows, and here demands
  // brackets at 12. The writer already adds them at 11.
  EXPECT_TRUE(Kern::readsPrec<R>(12, "RGB {channelRed = 1, channelGreen = 2, channelBlue = 3}").empty());
  EXPECT_EQ(Kern::readsPrec<R>(12, "(RGB {channelRed = 1, channelGreen = 2, channelBlue = 3})").size(), 1u);
  EXPECT_EQ(RG::pure(5), (R{5, 5, 5}));
  EXPECT_EQ(RG::fmap([](int x) { return x + 1; }, R{1, 2, 3}), (R{2, 3, 4}));
  using F = std::function<int(int)>;
  EXPECT_EQ(RG::ap(Triple<F>{[](int x) { return x + 1; }, [](int x) { return 2 * x; }, [](int x) { return -x; }},
                    R{1, 2, 3}),
            (R{2, 4, -3}));
  EXPECT_EQ(RG::uncurryRGB([](int r, int g, int b) { return r * 100 + g * 10 + b; }, R{1, 2, 3}), 123);
  EXPECT_EQ(RG::curryRGB([](const R& t) { return t.channelGreen; }, 1, 2, 3), 2);
  EXPECT_EQ(RG::liftA2([](int a, int b) { return a * b; }, R{1, 2, 3}, R{4, 5, 6}), (R{4, 10, 18}));
  EXPECT_EQ(RG::mapConst(7, R{1, 2, 3}), (R{7, 7, 7}));
  EXPECT_EQ(RG::apLeft(R{1, 2, 3}, Triple<double>{0, 0, 0}), (R{1, 2, 3}));
  EXPECT_EQ(RG::apRight(Triple<double>{0, 0, 0}, R{1, 2, 3}), (R{1, 2, 3}));
}

TEST(Gamuts, ExactMatricesAndTextForm) {
  using Ch::Chroma;
  // The primaries have (x, y, z) of (1, 0, 0), (0, 1, 0) and (0, 0, 1), and the white point has
  // three equal parts, so no column needs scaling and the matrix is the identity.
  const RG::RGBGamut unit = RG::mkRGBGamut({Chroma(q(1, 1), q(0, 1)), Chroma(q(0, 1), q(1, 1)), Chroma(q(0, 1), q(0, 1))},
                                             Chroma(q(1, 3), q(1, 3)));
  const M::Matrix<Rational> id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(RG::rgb2xyz(unit), id);
  EXPECT_EQ(RG::xyz2rgb(unit), id);
  const RG::RGBGamut g = RG::mkRGBGamut(
      {Chroma(q(16, 25), q(33, 100)), Chroma(q(3, 10), q(3, 5)), Chroma(q(3, 20), q(3, 50))}, Chroma(q(1, 3), q(1, 3)));
  // Each column is a primary scaled so that the rows add up to the white, here X = Y = Z = 1. The
  // first row is (3712 + 2533 + 1225) / 7470 = 1.
  EXPECT_EQ(RG::rgb2xyz(g), (M::Matrix<Rational>{{q(1856, 3735), q(2533, 7470), q(245, 1494)},
                                                  {q(319, 1245), q(2533, 3735), q(49, 747)},
                                                  {q(29, 1245), q(2533, 22410), q(3871, 4482)}}));
  EXPECT_EQ(RG::xyz2rgb(g), (M::Matrix<Rational>{{q(78, 29), q(-37, 29), q(-12, 29)},
                                                  {q(-2589, 2533), q(5011, 2533), q(111, 2533)},
                                                  {q(3, 49), q(-11, 49), q(57, 49)}}));
  const std::string text =
      "mkRGBGamut (RGB {channelRed = mkChromaticity (16 % 25) (33 % 100), channelGreen = mkChromaticity (3 % 10) (3 % "
      "5), channelBlue = mkChromaticity (3 % 20) (3 % 50)}) (mkChromaticity (1 % 3) (1 % 3))";
  EXPECT_EQ(shown(g), text);
  EXPECT_EQ(showAt(11, g), "(" + text + ")");
  EXPECT_EQ(Kern::read<RG::RGBGamut>(text), g);
  EXPECT_EQ(Kern::readMaybe<RG::RGBGamut>(
                "mkRGBGamut RGB {channelRed = mkChromaticity (16 % 25) (33 % 100), channelGreen = mkChromaticity (3 % "
                "10) (3 % 5), channelBlue = mkChromaticity (3 % 20) (3 % 50)} (mkChromaticity (1 % 3) (1 % 3))"),
            g);
  // The last 32 characters are the white point with its brackets; put back without them, it no
  // longer reads as an argument.
  EXPECT_FALSE(Kern::readMaybe<RG::RGBGamut>(text.substr(0, text.size() - 32) + "mkChromaticity (1 % 3) (1 % 3)"));
  EXPECT_TRUE(Kern::readsPrec<RG::RGBGamut>(11, text).empty());
  // A white point with y = 0 is a value; only its matrices fail.
  RG::RGBGamut flat = g;
  flat.whitePoint.y = q(0, 1);
  EXPECT_EQ(Kern::read<RG::RGBGamut>(Kern::toUtf8(Kern::show(flat))), flat);
  EXPECT_NE(flat, g);
  // Scaling the white to Y = 1 divides by its y, so a zero raises once the matrix is asked for.
  EXPECT_EQ(errorText([&] { (void)RG::rgb2xyz(flat); }), "Ratio has zero denominator");
  RG::RGBGamut same = g;
  same.whitePoint.x = q(2, 6);
  EXPECT_EQ(same, g);
  // The white point's row sums: (1, 1, 1) goes to it exactly.
  const auto s = RG::rgb2xyz(SRGB::Linear::sRGBGamut());
  // White has Y = 1, X = x / y = 0.31271 / 0.32902 and Z = (1 - x - y) / y = 0.35827 / 0.32902.
  EXPECT_EQ(M::mult(s, {Rational(1), Rational(1), Rational(1)}),
            (std::vector<Rational>{q(31271, 32902), Rational(1), q(35827, 32902)}));
}

TEST(Hslsv, ExactTable) {
  struct Case {
    // The input triple, then the expected hue in degrees, HSL saturation, lightness, HSV
    // saturation and value, in the order of hslsv's tuple.
    Rational r, g, b, h, sl, l, sv, v;
  };
  // For (1, 0, 1/4) the hue is 60 * (0 - 1/4) / 1 = -15, wrapped to 345. For (3/4, 1/4, 1/4) the
  // spread 1/2 over 1 gives HSL saturation 1/2, and over the maximum 3/4 gives HSV saturation 2/3.
  // Greys have no spread, so hue and both saturations are 0.
  const Case cases[] = {
      {1, 0, 0, 0, 1, q(1, 2), 1, 1},         {0, 1, 0, 120, 1, q(1, 2), 1, 1},
      {0, 0, 1, 240, 1, q(1, 2), 1, 1},       {1, 1, 0, 60, 1, q(1, 2), 1, 1},
      {0, 1, 1, 180, 1, q(1, 2), 1, 1},       {1, 0, 1, 300, 1, q(1, 2), 1, 1},
      {1, 0, q(1, 4), 345, 1, q(1, 2), 1, 1}, {q(1, 2), 1, 0, 90, 1, q(1, 2), 1, 1},
      {1, q(1, 2), q(1, 2), 0, 1, q(3, 4), q(1, 2), 1},
      {q(3, 4), q(1, 4), q(1, 4), 0, q(1, 2), q(1, 2), q(2, 3), q(3, 4)},
      {1, 1, 1, 0, 0, 1, 0, 1},               {0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RG::hslsv(Triple<Rational>{c.r, c.g, c.b}), std::make_tuple(c.h, c.sl, c.l, c.sv, c.v)) << shown(c.r);
}

TEST(Hslsv, FailuresStayInTheirComponent) {
  using namespace Data::Colour::RGBSpace;
  // The largest channel is 0 and the smallest -1: lightness is -1/2 and HSL saturation 1 / -1 =
  // -1, but HSV saturation divides by the largest and raises alone.
  const Triple<Rational> c{0, -1, -1};
  EXPECT_EQ(RG::hue(c), Rational(0));
  EXPECT_EQ(HSL::saturation(c), Rational(-1));
  EXPECT_EQ(HSL::lightness(c), q(-1, 2));
  EXPECT_EQ(HSV::value(c), Rational(0));
  EXPECT_EQ(errorText([&] { (void)HSV::saturation(c); }), "Ratio has zero denominator");
  const Triple<double> nan{double(NAN), 0.5, 0.25};
  // Comparisons with NaN are false, so the channels have no order to take a hue from and hue
  // raises; lightness answers NaN instead.
  EXPECT_EQ(errorText([&] { (void)RG::hue(nan); }), "Data/Colour/RGB:113:3-49|[x, y, z]");
  EXPECT_TRUE(std::isnan(HSL::lightness(nan)));
}

TEST(Hslsv, Mod1) {
  EXPECT_EQ(RG::mod1(q(5, 2)), q(1, 2));
  // The floor is subtracted, so negatives wrap upwards: -1/4 - (-1) = 3/4.
  EXPECT_EQ(RG::mod1(q(-1, 4)), q(3, 4));
  EXPECT_EQ(RG::mod1(Rational(-1)), Rational(0));
  EXPECT_EQ(RG::mod1(q(7, 3)), q(1, 3));
  // Exactly, 1 - 1e-20 is below 1, but the nearest double is 1.0. For doubles the result can
  // therefore reach 1, and callers cannot count on a value strictly below it.
  EXPECT_EQ(RG::mod1(-1e-20), 1.0);
}

}  // namespace
