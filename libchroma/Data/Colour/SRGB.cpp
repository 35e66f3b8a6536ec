/*
 * Writes and reads the "#rrggbb" bytes, builds the tables behind the fast 8-bit encoding, and
 * holds the sRGB gamut. The tables and the gamut are made on first use inside a static Kern::Once,
 * so callers get a pointer or reference to one shared object. Each table comes from bisecting the
 * header's own transferFunction and quantize, so a change to either formula carries over to
 * toSRGB8.
 */
#include <Data/Colour/SRGB.hpp>

#include <cstring>

#include <Kern/Exception.hpp>
#include <Kern/Once.hpp>

namespace Data::Colour::SRGB {

namespace detail {

void appendHex24(const RGB::RGB<std::uint8_t>& c, Kern::String& out) {
  static constexpr char digits[] = "0123456789abcdef";
  out.push_back(U'#');
  for (std::uint8_t v : {c.channelRed, c.channelGreen, c.channelBlue}) {
    out.push_back(Kern::Char(digits[v >> 4]));
    out.push_back(Kern::Char(digits[v & 15]));
  }
}

namespace {
// Gives 0 to 15, or -1 for any other character; 'f' and 'F' both give 15.
int hexValue(Kern::Char c) noexcept {
  if (c >= U'0' && c <= U'9') return int(c - U'0');
  if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
  return -1;
}
}  // namespace

std::optional<std::pair<RGB::RGB<std::uint8_t>, std::size_t>> readHex24(Kern::StringView s) noexcept {
  std::size_t i = !s.empty() && s[0] == U'#' ? 1 : 0;
  // Tested before any digit is read, so the loop stays inside s: "#0a14f" has 6 characters but
  // needs 7.
  if (s.empty() || s.size() < i + 6) return std::nullopt;
  std::uint8_t v[3];
  for (int k = 0; k < 3; ++k, i += 2) {
    const int hi = hexValue(s[i]), lo = hexValue(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[k] = std::uint8_t(hi * 16 + lo);
  }
  return std::pair{RGB::RGB<std::uint8_t>{v[0], v[1], v[2]}, i};
}

void sRGB24readNoParse() { Kern::error("Data.Colour.SRGB.sRGB24read: no parse"); }

namespace {
template <class T, class Bits>
struct Thresholds {
  T t[256];
  Thresholds() {
    auto byte = [](T x) {
      return Internal::quantize<std::uint8_t>(Channel<T>::fromInteger(255) * transferFunction(x));
    };
    auto at = [](Bits b) {
      T x;
      std::memcpy(&x, &b, sizeof x);
      return x;
    };
    // Positive values order as their bit patterns; 0 gives byte 0, 1 gives 255.
    const Bits one = [] {
      const T v = 1;
      Bits b;
      std::memcpy(&b, &v, sizeof b);
      return b;
    }();
    // lo is not reset for each k, because the threshold for k + 1 cannot lie below the one for k.
    Bits lo = 0;
    for (int k = 0; k < 255; ++k) {
      Bits hi = one;
      // Keeps byte(at(hi)) above k: hi starts at 1, whose byte is 255, and k stops at 254. The
      // loop ends on the smallest such pattern.
      while (lo < hi) {
        const Bits mid = lo + (hi - lo) / 2;
        if (byte(at(mid)) > k)
          hi = mid;
        else
          lo = mid + 1;
      }
      t[k] = at(lo);
    }
    t[255] = std::numeric_limits<T>::infinity();
  }
};
}  // namespace

template <>
const float* sRGB8Thresholds<float>() noexcept {
  static constinit Kern::Once<const Thresholds<float, std::uint32_t>> t;
  return t.get([] { return Thresholds<float, std::uint32_t>(); }).t;
}
template <>
const double* sRGB8Thresholds<double>() noexcept {
  static constinit Kern::Once<const Thresholds<double, std::uint64_t>> t;
  return t.get([] { return Thresholds<double, std::uint64_t>(); }).t;
}

}  // namespace detail

}  // namespace Data::Colour::SRGB

namespace Data::Colour::SRGB::Linear {

const RGB::RGBGamut& sRGBGamut() {
  using CIE::Chromaticity::Chroma;
  static constinit Kern::Once<const RGB::RGBGamut> g;
  return g.get([] {
    return RGB::RGBGamut{
        RGB::RGB<CIE::Chromaticity::Chromaticity<Rational>>{Chroma(Rational::ratio(16, 25), Rational::ratio(33, 100)),
                                                            Chroma(Rational::ratio(3, 10), Rational::ratio(3, 5)),
                                                            Chroma(Rational::ratio(3, 20), Rational::ratio(3, 50))},
        Chroma(Rational::ratio(31271, 100000), Rational::ratio(16451, 50000))};
  });
}

}  // namespace Data::Colour::SRGB::Linear
