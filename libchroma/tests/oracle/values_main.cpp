// Prints the library's values over a grid, for oracle.py to compare with
// python3-colormath, colorsys and python3-colour.
#include <cstdio>

#include <Data/Colour/CIE.hpp>
#include <Data/Colour/CIE/Illuminant.hpp>
#include <Data/Colour/Names.hpp>
#include <Data/Colour/RGBSpace/HSL.hpp>
#include <Data/Colour/RGBSpace/HSV.hpp>
#include <Data/Colour/SRGB.hpp>

using namespace Data::Colour;

// Each output line starts with a word for its kind: compand, grid or name. The field order and the
// inner labels are what the comparing script has to go by, so a change here needs the same change
// there.
int main() {
  for (int i = 0; i <= 1000; ++i) {
    // Dividing the integer avoids the drift of repeatedly adding 0.001, and 17 significant digits
    // let a double be read back exactly.
    const double v = i / 1000.0;
    std::printf("compand %.17g %.17g %.17g\n", v, SRGB::invTransferFunction(v), SRGB::transferFunction(v));
  }
  const auto d65 = CIE::Illuminant::d65<double>();
  for (int r = 0; r <= 10; ++r)
    for (int g = 0; g <= 10; ++g)
      for (int b = 0; b <= 10; ++b) {
        const double nr = r / 10.0, ng = g / 10.0, nb = b / 10.0;
        const auto c = SRGB::sRGB(nr, ng, nb);
        const auto [x, y, z] = CIE::cieXYZView(c);
        const auto [l, a, bb] = CIE::cieLABView(d65, c);
        const RGB::RGB<double> t{nr, ng, nb};
        const auto [h1, s1, l1] = RGBSpace::HSL::hslView(t);
        const auto [h2, s2, v2] = RGBSpace::HSV::hsvView(t);
        // Converting back from the printed components lets the round trip be compared with nr, ng
        // and nb on the same line.
        const auto back1 = RGBSpace::HSL::hsl(h1, s1, l1);
        const auto back2 = RGBSpace::HSV::hsv(h2, s2, v2);
        std::printf("grid %.17g %.17g %.17g xyz %.17g %.17g %.17g lab %.17g %.17g %.17g hsl %.17g %.17g %.17g hsv %.17g %.17g %.17g back %.17g %.17g %.17g %.17g %.17g %.17g\n",
                    nr, ng, nb, x, y, z, l, a, bb, h1, s1, l1, h2, s2, v2, back1.channelRed, back1.channelGreen,
                    back1.channelBlue, back2.channelRed, back2.channelGreen, back2.channelBlue);
      }
  for (const auto& n : Names::colourNameTable()) {
    const auto c = Names::readColourName<double>(n.name);
    const auto b = SRGB::toSRGB24(*c);
    // The precision bounds the print by the name's own length, so no terminating zero is needed;
    // printf takes it as an int.
    std::printf("name %.*s %d %d %d\n", int(n.name.size()), n.name.data(), b.channelRed, b.channelGreen, b.channelBlue);
  }
}
