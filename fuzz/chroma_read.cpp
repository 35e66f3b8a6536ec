// The colour readers over arbitrary text: the first byte picks the reader.
// Reading never throws; a value read shows as text that reads back and
// shows the same (by text, so NaN channels count as equal), except the
// alpha colour's text form, which divides by the opacity and is only
// required to read back. The hexadecimal form reads at most one colour,
// and the name lookup finds exactly the keywords.
#include <Data/Colour.hpp>
#include <Data/Colour/CIE/Chromaticity/Read.hpp>
#include <Data/Colour/Names.hpp>
#include <Data/Colour/RGB/Read.hpp>
#include <Data/Colour/Read.hpp>
#include <Data/Colour/SRGB.hpp>

#include <cstdint>
#include <string_view>

#include "RoundTrip.hpp"

namespace {

template <class T>
void textRoundTrip(std::string_view text, bool exact = true) {
  const auto v = Kern::readMaybe<T>(text);
  if (!v) return;
  const Kern::String s = Kern::show(*v);
  const auto w = Kern::readMaybe<T>(Kern::StringView(s));
  if (!w) fuzz::fail("the text form does not read back", s);
  if (exact && Kern::show(*w) != s) fuzz::fail("the value read back shows differently", s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  using namespace Data::Colour;
  switch (data[0] % 7) {
    case 0: textRoundTrip<Colour<double>>(text); break;
    case 1: textRoundTrip<AlphaColour<double>>(text, false); break;
    case 2: textRoundTrip<RGB::RGB<int>>(text); break;
    case 3: textRoundTrip<CIE::Chromaticity::Chromaticity<double>>(text); break;
    case 4: textRoundTrip<RGB::RGBGamut>(text); break;
    case 5: {
      const auto rs = SRGB::sRGB24reads<double>(text);
      fuzz::check(rs.size() <= 1, "more than one hexadecimal reading", text);
      if (!rs.empty()) fuzz::check(SRGB::sRGB24reads<double>(SRGB::sRGB24show(rs[0].first)).size() == 1, "#rrggbb does not read back", text);
      break;
    }
    default: {
      const auto c = Names::readColourName<double>(text);
      const auto& t = Names::colourNameTable();
      bool keyword = false;
      for (const auto& n : t) keyword |= n.name == text;
      fuzz::check(c.has_value() == keyword, "a name found that is no keyword, or a keyword missed", text);
    }
  }
  return 0;
}
