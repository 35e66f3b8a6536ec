// HSL: hue in degrees, saturation and lightness in the channels' scale, of
// an RGB triple of whatever channels the caller chooses.
#pragma once

#include <tuple>

#include <Data/Colour/RGB.hpp>

namespace Data::Colour::RGBSpace::HSL {

template <class T>
[[nodiscard]] std::tuple<T, T, T> hslView(const RGB::RGB<T>& c) {
  const auto m = RGB::detail::maxMin(c);
  T h = RGB::detail::hueOf(c, m);
  T s = RGB::detail::saturationLOf(m);
  T l = RGB::detail::lightnessOf(m);
  return {std::move(h), std::move(s), std::move(l)};
}
template <class T>
[[nodiscard]] T saturation(const RGB::RGB<T>& c) {
  return RGB::detail::saturationLOf(RGB::detail::maxMin(c));
}
template <class T>
[[nodiscard]] T lightness(const RGB::RGB<T>& c) {
  return RGB::detail::lightnessOf(RGB::detail::maxMin(c));
}

// The triple of hue h, saturation s and lightness l; nothing is clamped.
template <class T>
[[nodiscard]] RGB::RGB<T> hsl(const T& h, const T& s, const T& l) {
  using C = Channel<T>;
  const T one = C::fromInteger(1);
  const T q = l < C::fromRatio(1, 2) ? l * (one + s) : (l + s) - (l * s);
  const T p = (C::fromInteger(2) * l) - q;
  const T hk = h / C::fromInteger(360);
  const T third = C::fromInteger(1) / C::fromInteger(3);
  const T tr = RGB::mod1(hk + third), tg = RGB::mod1(hk), tb = RGB::mod1(hk - third);
  const T k = (q - p) * C::fromInteger(6);
  const T sixth = C::fromInteger(1) / C::fromInteger(6), half = C::fromInteger(1) / C::fromInteger(2),
          twoThirds = C::fromInteger(2) / C::fromInteger(3);
  auto component = [&](const T& t) -> T {
    if (t < sixth) return p + k * t;
    if (t < half) return q;
    if (t < twoThirds) return p + k * (twoThirds - t);
    return p;
  };
  T r = component(tr);
  T g = component(tg);
  T b = component(tb);
  return RGB::RGB<T>{std::move(r), std::move(g), std::move(b)};
}

}  // namespace Data::Colour::RGBSpace::HSL
