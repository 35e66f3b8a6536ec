// HSV: hue in degrees, saturation and value in the channels' scale.
#pragma once

#include <tuple>

#include <Data/Colour/RGB.hpp>
#include <Kern/Exception.hpp>

namespace Data::Colour::RGBSpace::HSV {

template <class T>
[[nodiscard]] std::tuple<T, T, T> hsvView(const RGB::RGB<T>& c) {
  const auto m = RGB::detail::maxMin(c);
  T h = RGB::detail::hueOf(c, m);
  T s = RGB::detail::saturationVOf(m);
  return {std::move(h), std::move(s), m.mx};
}
template <class T>
[[nodiscard]] T saturation(const RGB::RGB<T>& c) {
  return RGB::detail::saturationVOf(RGB::detail::maxMin(c));
}
template <class T>
[[nodiscard]] T value(const RGB::RGB<T>& c) {
  return RGB::detail::maxMin(c).mx;
}

// The sector floor(h / 60) mod 6 picks the channels; nothing is clamped.
// A NaN or infinite hue has no sector and raises the arithmetic error.
template <class T>
[[nodiscard]] RGB::RGB<T> hsv(const T& h, const T& s, const T& v) {
  using C = Channel<T>;
  const T one = C::fromInteger(1);
  const T h60 = h / C::fromInteger(60);
  const Integer i = Kern::Num::integerMod(C::floor(h60), Integer::IS(6));
  const T f = RGB::mod1(h / C::fromInteger(60));
  const T p = v * (one - s);
  const T q = v * (one - f * s);
  const T t = v * (one - (one - f) * s);
  switch (i.isIS() ? i.smallValue() : -1) {
    case 0: return RGB::RGB<T>{v, t, p};
    case 1: return RGB::RGB<T>{q, v, p};
    case 2: return RGB::RGB<T>{p, v, t};
    case 3: return RGB::RGB<T>{p, q, v};
    case 4: return RGB::RGB<T>{t, p, v};
    case 5: return RGB::RGB<T>{v, p, q};
    default: throw Kern::PatternMatchFail("Data/Colour/RGBSpace/HSV:(61,13)-(67,18)|case");
  }
}

}  // namespace Data::Colour::RGBSpace::HSV
