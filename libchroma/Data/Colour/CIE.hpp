// CIE 1931 XYZ and CIE 1976 L*a*b*: colours from and to tristimulus
// values, luminance, chromaticity with luminance, lightness relative to a
// white point; chromaticities as an affine space.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include <Data/Colour/CIE/Chromaticity.hpp>
#include <Data/Colour/Internal.hpp>
#include <Data/Colour/Matrix.hpp>
#include <Data/Colour/RGBSpace.hpp>
#include <Kern/Once.hpp>

namespace Data::Colour::CIE {

namespace detail {
// The chromaticity type (its module's namespace has the same name).
template <class T>
using Chroma = Chromaticity::Chromaticity<T>;
}  // namespace detail
using Internal::Colour;

// rgb2xyz sRGBGamut (rows X, Y, Z) and its inverse, exact, made once.
[[nodiscard]] inline const Matrix::Matrix<Rational>& rgb7092xyz() { return RGBSpace::detail::srgbToXyz(); }
[[nodiscard]] inline const Matrix::Matrix<Rational>& xyz2rgb709() { return RGBSpace::detail::xyzToSrgb(); }

namespace detail {
// The two matrices in T, converted once per type.
template <class T>
const Matrix::Matrix<T>& toXyz() {
  static constinit Kern::Once<const Matrix::Matrix<T>> m;
  return m.get([] { return RGBSpace::detail::convertMatrix<T>(rgb7092xyz()); });
}
template <class T>
const Matrix::Matrix<T>& fromXyz() {
  static constinit Kern::Once<const Matrix::Matrix<T>> m;
  return m.get([] { return RGBSpace::detail::convertMatrix<T>(xyz2rgb709()); });
}
}  // namespace detail

template <class T>
[[nodiscard]] Colour<T> cieXYZ(const T& x, const T& y, const T& z) {
  auto v = RGBSpace::detail::three(Matrix::mult(detail::fromXyz<T>(), std::vector<T>{x, y, z}),
                                   "Data/Colour/CIE:52:3-31|[r, g, b]");
  return Internal::RGB(std::move(v[0]), std::move(v[1]), std::move(v[2]));
}
template <class T>
[[nodiscard]] std::tuple<T, T, T> cieXYZView(const Colour<T>& c) {
  auto v = RGBSpace::detail::three(
      Matrix::mult(detail::toXyz<T>(), std::vector<T>{c.red.value, c.green.value, c.blue.value}),
      "Data/Colour/CIE:61:3-31|[x, y, z]");
  return {std::move(v[0]), std::move(v[1]), std::move(v[2])};
}
template <class T>
[[nodiscard]] std::tuple<T, T, T> toCIEXYZ(const Colour<T>& c) {
  return cieXYZView(c);
}
template <class T>
[[nodiscard]] T luminance(const Colour<T>& c) {
  return std::get<1>(cieXYZView(c));
}
template <class T>
[[nodiscard]] Colour<T> chromaColour(const detail::Chroma<T>& w, const T& bigY) {
  const T z = (Channel<T>::fromInteger(1) - w.x) - w.y;
  const T k = bigY / w.y;
  return cieXYZ(k * w.x, bigY, k * z);
}

namespace detail {
template <class T>
std::tuple<T, T, T> whiteRef(const detail::Chroma<T>& w) {
  return cieXYZView(chromaColour(w, Channel<T>::fromRational(Rational(1))));
}
template <class T>
T epsilon() {
  const T a = Channel<T>::fromInteger(6) / Channel<T>::fromInteger(29);
  return (a * a) * a;
}
template <class T>
T kappa() {
  const T a = Channel<T>::fromInteger(29) / Channel<T>::fromInteger(3);
  return (a * a) * a;
}
template <class T>
T cbrt(const T& t) {
  return Channel<T>::power(t, Channel<T>::fromInteger(1) / Channel<T>::fromInteger(3));
}
}  // namespace detail

// L* of the colour relative to the white point: the linear segment up to
// and including (6/29)^3.
template <FloatingChannel T>
[[nodiscard]] T lightness(const detail::Chroma<T>& w, const Colour<T>& c) {
  using C = Channel<T>;
  const T t = luminance(c) / std::get<1>(detail::whiteRef(w));
  if (detail::epsilon<T>() < t) return C::fromInteger(116) * detail::cbrt(t) - C::fromInteger(16);
  return detail::kappa<T>() * t;
}
template <FloatingChannel T>
[[nodiscard]] std::tuple<T, T, T> cieLABView(const detail::Chroma<T>& w, const Colour<T>& c) {
  using C = Channel<T>;
  const auto [x, y, z] = cieXYZView(c);
  const auto [xn, yn, zn] = detail::whiteRef(w);
  const T eps = detail::epsilon<T>();
  auto f = [&](const T& t) -> T {
    if (eps < t) return detail::cbrt(t);
    return (C::fromInteger(841) / C::fromInteger(108)) * t + C::fromInteger(4) / C::fromInteger(29);
  };
  T l = lightness(w, c);
  T a = C::fromInteger(500) * (f(x / xn) - f(y / yn));
  T b = C::fromInteger(200) * (f(y / yn) - f(z / zn));
  return {std::move(l), std::move(a), std::move(b)};
}
template <FloatingChannel T>
[[nodiscard]] Colour<T> cieLAB(const detail::Chroma<T>& w, const T& l, const T& a, const T& b) {
  using C = Channel<T>;
  const auto [xn, yn, zn] = detail::whiteRef(w);
  const T fy = (l + C::fromInteger(16)) / C::fromInteger(116);
  const T sixOver29 = C::fromInteger(6) / C::fromInteger(29);
  auto g = [&](const T& t) -> T {
    if (t > sixOver29) return (t * t) * t;
    return ((t - C::fromInteger(16) / C::fromInteger(116)) * C::fromInteger(3)) * (sixOver29 * sixOver29);
  };
  T x = xn * g(fy + a / C::fromInteger(500));
  T y = yn * g(fy);
  T z = zn * g(fy - b / C::fromInteger(200));
  return cieXYZ(x, y, z);
}

// The chromaticities' affine combination: the base takes 1 minus the weights.
template <class T>
[[nodiscard]] detail::Chroma<T> affineCombo(const std::vector<std::pair<T, detail::Chroma<T>>>& terms,
                                          const detail::Chroma<T>& base) {
  T total = Channel<T>::fromInteger(0);
  for (const auto& [w, c] : terms) total = total + w;
  const T w0 = Channel<T>::fromInteger(1) - total;
  T x = w0 * base.x, y = w0 * base.y;
  for (const auto& [w, c] : terms) {
    x = x + w * c.x;
    y = y + w * c.y;
  }
  return detail::Chroma<T>{std::move(x), std::move(y)};
}

}  // namespace Data::Colour::CIE

namespace Data::Colour::CIE::Chromaticity {
// Found by blend and by argument-dependent lookup.
using CIE::affineCombo;
}  // namespace Data::Colour::CIE::Chromaticity
