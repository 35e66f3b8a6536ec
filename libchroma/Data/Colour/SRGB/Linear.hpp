// Colours from and to their linear sRGB channels, and the sRGB gamut.
#pragma once

#include <Data/Colour/Internal.hpp>
#include <Data/Colour/RGB.hpp>

namespace Data::Colour::SRGB::Linear {

using Internal::Colour;

template <class T>
[[nodiscard]] Colour<T> rgb(T r, T g, T b) {
  return Internal::RGB(std::move(r), std::move(g), std::move(b));
}
template <class T>
[[nodiscard]] RGB::RGB<T> toRGB(const Colour<T>& c) {
  return RGB::RGB<T>{c.red.value, c.green.value, c.blue.value};
}
// Primaries (0.64, 0.33), (0.3, 0.6), (0.15, 0.06), white point d65
// (0.31271, 0.32902), all exact rationals.
[[nodiscard]] const RGB::RGBGamut& sRGBGamut();

}  // namespace Data::Colour::SRGB::Linear
