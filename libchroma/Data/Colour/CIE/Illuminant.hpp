// The white points of the CIE standard illuminants (2 degree observer), as
// chromaticities at the caller's type: the stored exact rationals rounded
// once, except e, whose coordinates are 1 / 3 formed in the type.
#pragma once

#include <Data/Colour/CIE/Chromaticity.hpp>

namespace Data::Colour::CIE::Illuminant {

using Chromaticity::Chromaticity;

namespace detail {
// Every illuminant here except e goes through this one step. The largest operand they pass is
// 100000, below 2^24, so even a float holds numerator and denominator exactly and the quotient is
// rounded once. T appears in no parameter, so callers have to spell it out.
template <class T>
Chromaticity<T> at(std::int64_t xn, std::int64_t xd, std::int64_t yn, std::int64_t yd) {
  T x = Channel<T>::fromRatio(xn, xd);
  T y = Channel<T>::fromRatio(yn, yd);
  return Chromaticity<T>{std::move(x), std::move(y)};
}
}  // namespace detail

template <class T>
[[nodiscard]] Chromaticity<T> a() {
  // The fractions are five-place decimals in lowest terms: 44757/100000 is 0.44757 and 8149/20000
  // is 0.40745.
  return detail::at<T>(44757, 100000, 8149, 20000);
}
template <class T>
[[nodiscard]] Chromaticity<T> b() {
  return detail::at<T>(17421, 50000, 35161, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> c() {
  // Denominators differ because each fraction is reduced on its own: 15503/50000 is 0.31006 and
  // 988/3125 is 0.31616.
  return detail::at<T>(15503, 50000, 988, 3125);
}
template <class T>
[[nodiscard]] Chromaticity<T> d50() {
  return detail::at<T>(34567, 100000, 717, 2000);
}
template <class T>
[[nodiscard]] Chromaticity<T> d55() {
  return detail::at<T>(16621, 50000, 34743, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> d65() {
  return detail::at<T>(31271, 100000, 16451, 50000);
}
template <class T>
[[nodiscard]] Chromaticity<T> d75() {
  return detail::at<T>(14951, 50000, 6297, 20000);
}
template <class T>
[[nodiscard]] Chromaticity<T> e() {
  // One value serves both coordinates, so x and y are equal whatever T is; for Rational the third
  // is exact, for float and double it is the nearest value.
  const T third = Channel<T>::fromInteger(1) / Channel<T>::fromInteger(3);
  return Chromaticity<T>{third, third};
}
template <class T>
[[nodiscard]] Chromaticity<T> f1() {
  return detail::at<T>(3131, 10000, 33727, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f2() {
  return detail::at<T>(4651, 12500, 37529, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f3() {
  return detail::at<T>(4091, 10000, 3943, 10000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f4() {
  return detail::at<T>(22009, 50000, 40329, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f5() {
  return detail::at<T>(31379, 100000, 34531, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f6() {
  return detail::at<T>(3779, 10000, 7767, 20000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f7() {
  return detail::at<T>(7823, 25000, 32933, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f8() {
  // 8647/25000 is 0.34588 and 287/800 is 0.35875.
  return detail::at<T>(8647, 25000, 287, 800);
}
template <class T>
[[nodiscard]] Chromaticity<T> f9() {
  return detail::at<T>(37417, 100000, 37281, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f10() {
  return detail::at<T>(34609, 100000, 17993, 50000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f11() {
  return detail::at<T>(9513, 25000, 37713, 100000);
}
template <class T>
[[nodiscard]] Chromaticity<T> f12() {
  // 8739/20000 is 0.43695, given beside 0.40441.
  return detail::at<T>(8739, 20000, 40441, 100000);
}

}  // namespace Data::Colour::CIE::Illuminant
