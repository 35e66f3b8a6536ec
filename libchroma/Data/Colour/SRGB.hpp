// sRGB: the transfer function and its inverse, colours from and to
// non-linear sRGB fractions, channels of bounded integral types, 8-bit
// channels and the "#rrggbb" text.
//
// 1 maps to exactly 1 both ways; values outside [0, 1] are not clamped by
// the transfer functions, only by the bounded forms.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include <Data/Colour/Internal.hpp>
#include <Data/Colour/RGB.hpp>
#include <Data/Colour/RGBSpace.hpp>
#include <Data/Colour/SRGB/Linear.hpp>
#include <Kern/Char.hpp>

namespace Data::Colour::SRGB {

using Internal::Colour;

// Linear to non-linear: 12.92 v up to 0.0031308, else 1.055 v^(1/2.4) - 0.055.
template <FloatingChannel T>
[[nodiscard]] T transferFunction(const T& v) {
  using C = Channel<T>;
  if (v == C::fromInteger(1)) return C::fromInteger(1);
  if (v <= C::fromRatio(7827, 2500000)) return C::fromRatio(323, 25) * v;
  const T a = C::fromRatio(11, 200);
  return (C::fromInteger(1) + a) * C::power(v, C::fromInteger(1) / C::fromRatio(12, 5)) - a;
}
// Non-linear to linear: s / 12.92 up to 0.04045, else ((s + 0.055) / 1.055)^2.4.
template <FloatingChannel T>
[[nodiscard]] T invTransferFunction(const T& s) {
  using C = Channel<T>;
  if (s == C::fromInteger(1)) return C::fromInteger(1);
  if (s <= C::fromRatio(809, 20000)) return s / C::fromRatio(323, 25);
  const T a = C::fromRatio(11, 200);
  return C::power((s + a) / (C::fromInteger(1) + a), C::fromRatio(12, 5));
}

template <FloatingChannel T>
[[nodiscard]] Colour<T> sRGB(const T& r, const T& g, const T& b) {
  T lr = invTransferFunction(r);
  T lg = invTransferFunction(g);
  T lb = invTransferFunction(b);
  return Internal::RGB(std::move(lr), std::move(lg), std::move(lb));
}
template <FloatingChannel T>
[[nodiscard]] RGB::RGB<T> toSRGB(const Colour<T>& c) {
  T r = transferFunction(c.red.value);
  T g = transferFunction(c.green.value);
  T b = transferFunction(c.blue.value);
  return RGB::RGB<T>{std::move(r), std::move(g), std::move(b)};
}

// Each channel n / maxBound, decoded.
template <FloatingChannel T, class I>
[[nodiscard]] Colour<T> sRGBBounded(I r, I g, I b) {
  const T m = Channel<T>::fromIntegerBig(Integer(std::numeric_limits<I>::max()));
  T lr = invTransferFunction(Channel<T>::fromIntegerBig(Integer(r)) / m);
  T lg = invTransferFunction(Channel<T>::fromIntegerBig(Integer(g)) / m);
  T lb = invTransferFunction(Channel<T>::fromIntegerBig(Integer(b)) / m);
  return Internal::RGB(std::move(lr), std::move(lg), std::move(lb));
}
namespace detail {
// For float and double channels into 8 bits: thresholds[k] is the smallest
// value whose quantized encoding is above k, found once by bisection with
// the formula itself, so that counting the thresholds at or below x gives
// exactly the formula's byte (the encoding rises with x).
template <class T>
const T* sRGB8Thresholds() noexcept;
template <>
const float* sRGB8Thresholds<float>() noexcept;
template <>
const double* sRGB8Thresholds<double>() noexcept;
template <class T>
std::uint8_t toSRGB8(T x) noexcept {
  const T* t = sRGB8Thresholds<T>();
  unsigned n = 0;
  // Without branches: random colours would mispredict every step.
  for (unsigned step = 128; step != 0; step >>= 1) n += step & (0u - unsigned(t[n + step - 1] <= x));
  return std::uint8_t(n);
}
}  // namespace detail

// Each channel encoded, times maxBound, quantized (the formula's bytes read
// from a table of thresholds for float and double into 8 bits).
template <class I, FloatingChannel T>
[[nodiscard]] RGB::RGB<I> toSRGBBounded(const Colour<T>& c) {
  if constexpr (std::is_same_v<I, std::uint8_t> && (std::is_same_v<T, float> || std::is_same_v<T, double>))
    return RGB::RGB<I>{detail::toSRGB8(c.red.value), detail::toSRGB8(c.green.value), detail::toSRGB8(c.blue.value)};
  const T m = Channel<T>::fromIntegerBig(Integer(std::numeric_limits<I>::max()));
  I r = Internal::quantize<I>(m * transferFunction(c.red.value));
  I g = Internal::quantize<I>(m * transferFunction(c.green.value));
  I b = Internal::quantize<I>(m * transferFunction(c.blue.value));
  return RGB::RGB<I>{r, g, b};
}

template <FloatingChannel T>
[[nodiscard]] Colour<T> sRGB24(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return sRGBBounded<T, std::uint8_t>(r, g, b);
}
template <FloatingChannel T>
[[nodiscard]] RGB::RGB<std::uint8_t> toSRGB24(const Colour<T>& c) {
  return toSRGBBounded<std::uint8_t>(c);
}

namespace detail {
void appendHex24(const RGB::RGB<std::uint8_t>& c, Kern::String& out);
// The three bytes of an optional "#" and six hexadecimal digits at the
// start of s, and the index after them.
std::optional<std::pair<RGB::RGB<std::uint8_t>, std::size_t>> readHex24(Kern::StringView s) noexcept;
[[noreturn]] void sRGB24readNoParse();
}  // namespace detail

// "#" and six lower-case hexadecimal digits of toSRGB24, then rest.
template <FloatingChannel T>
[[nodiscard]] Kern::String sRGB24shows(const Colour<T>& c, Kern::StringArg rest) {
  Kern::String out;
  detail::appendHex24(toSRGB24(c), out);
  out.append(rest);
  return out;
}
template <FloatingChannel T>
[[nodiscard]] Kern::String sRGB24show(const Colour<T>& c) {
  Kern::String out;
  detail::appendHex24(toSRGB24(c), out);
  return out;
}
// At most one parse: an optional "#" and six hexadecimal digits (either
// case), no white space, with whatever text follows.
template <FloatingChannel T>
[[nodiscard]] std::vector<std::pair<Colour<T>, Kern::String>> sRGB24reads(Kern::StringArg s) {
  std::vector<std::pair<Colour<T>, Kern::String>> out;
  if (auto p = detail::readHex24(s)) {
    const auto& c = p->first;
    out.emplace_back(sRGB24<T>(c.channelRed, c.channelGreen, c.channelBlue), Kern::String(s.substr(p->second)));
  }
  return out;
}
// The whole text as "#rrggbb" (the "#" optional); other text raises
// ErrorCall "Data.Colour.SRGB.sRGB24read: no parse".
template <FloatingChannel T>
[[nodiscard]] Colour<T> sRGB24read(Kern::StringArg s) {
  auto p = detail::readHex24(s);
  if (!p || p->second != s.size()) detail::sRGB24readNoParse();
  const auto& c = p->first;
  return sRGB24<T>(c.channelRed, c.channelGreen, c.channelBlue);
}

// The sRGB space: sRGBGamut with the transfer functions above and the
// approximating exponent 1 / 2.2.
template <FloatingChannel T>
[[nodiscard]] RGBSpace::RGBSpace<T> sRGBSpace() {
  return RGBSpace::RGBSpace<T>{
      Linear::sRGBGamut(),
      RGBSpace::TransferFunction<T>{[](const T& v) { return transferFunction(v); },
                                    [](const T& s) { return invTransferFunction(s); },
                                    Channel<T>::fromInteger(1) / Channel<T>::fromRatio(11, 5)}};
}

}  // namespace Data::Colour::SRGB
