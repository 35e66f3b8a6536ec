// RGB triples of any type, RGB gamuts with their exact conversion matrices,
// and the hue, saturation, lightness and value of a triple.
//
// RGB<T> is a strict record of channelRed, channelGreen, channelBlue, with
// the functor and applicative operations as free functions (fmap, mapConst,
// pure, ap, liftA2, apRight, apLeft) and the record text form
// "RGB {channelRed = 1, channelGreen = 2, channelBlue = 3}". An RGBGamut is
// the exact chromaticities of three primaries and a white point; rgb2xyz and
// xyz2rgb derive its matrices in exact rationals. Readers:
// Data/Colour/RGB/Read.hpp.
#pragma once

#include <cmath>
#include <iosfwd>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Data/Colour/CIE/Chromaticity.hpp>
#include <Data/Colour/Chan.hpp>
#include <Data/Colour/Matrix.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>

namespace Data::Colour::RGB {

using ::Data::Colour::Channel;
using ::Data::Colour::CIE::Chromaticity::Chromaticity;

template <class T>
struct RGB {
  T channelRed;
  T channelGreen;
  T channelBlue;
  // Red, green, blue; the first unequal pair decides.
  friend bool operator==(const RGB& a, const RGB& b) {
    return a.channelRed == b.channelRed && a.channelGreen == b.channelGreen && a.channelBlue == b.channelBlue;
  }
  friend std::ostream& operator<<(std::ostream& os, const RGB& x) { return Kern::showTo(os, x); }
  friend std::istream& operator>>(std::istream& is, RGB& x) {
    static_assert(Kern::detail::hasReader<RGB>, "reading an RGB needs #include <Data/Colour/RGB/Read.hpp>");
    return Kern::detail::readThrough(is, x);
  }
};

template <class T>
RGB(T, T, T) -> RGB<T>;

template <class F, class T>
[[nodiscard]] decltype(auto) uncurryRGB(F&& f, const RGB<T>& x) {
  return std::forward<F>(f)(x.channelRed, x.channelGreen, x.channelBlue);
}
// f given the triple of the three values.
template <class F, class T>
[[nodiscard]] decltype(auto) curryRGB(F&& f, T r, T g, T b) {
  return std::forward<F>(f)(RGB<T>{std::move(r), std::move(g), std::move(b)});
}

// ---- functor and applicative ----

template <class F, class T>
[[nodiscard]] auto fmap(F&& f, const RGB<T>& x) {
  using B = std::decay_t<std::invoke_result_t<F&, const T&>>;
  B r = f(x.channelRed);
  B g = f(x.channelGreen);
  B b = f(x.channelBlue);
  return RGB<B>{std::move(r), std::move(g), std::move(b)};
}
template <class B, class T>
[[nodiscard]] RGB<B> mapConst(const B& v, const RGB<T>&) {
  return RGB<B>{v, v, v};
}
template <class T>
[[nodiscard]] RGB<std::decay_t<T>> pure(T&& v) {
  return RGB<std::decay_t<T>>{v, v, std::forward<T>(v)};
}
template <class F, class T>
[[nodiscard]] auto ap(const RGB<F>& fs, const RGB<T>& xs) {
  using B = std::decay_t<std::invoke_result_t<const F&, const T&>>;
  B r = fs.channelRed(xs.channelRed);
  B g = fs.channelGreen(xs.channelGreen);
  B b = fs.channelBlue(xs.channelBlue);
  return RGB<B>{std::move(r), std::move(g), std::move(b)};
}
template <class F, class A, class B>
[[nodiscard]] auto liftA2(F&& f, const RGB<A>& a, const RGB<B>& b) {
  using C = std::decay_t<std::invoke_result_t<F&, const A&, const B&>>;
  C r = f(a.channelRed, b.channelRed);
  C g = f(a.channelGreen, b.channelGreen);
  C bl = f(a.channelBlue, b.channelBlue);
  return RGB<C>{std::move(r), std::move(g), std::move(bl)};
}
// a *> b: b.
template <class A, class B>
[[nodiscard]] RGB<B> apRight(const RGB<A>&, const RGB<B>& b) {
  return b;
}
// a <* b: a.
template <class A, class B>
[[nodiscard]] RGB<A> apLeft(const RGB<A>& a, const RGB<B>&) {
  return a;
}

// ---- gamuts ----

struct RGBGamut {
  RGB<Chromaticity<Rational>> primaries;
  Chromaticity<Rational> whitePoint;
  // The eight coordinates in order, stopping at the first difference.
  friend bool operator==(const RGBGamut&, const RGBGamut&) = default;
};

[[nodiscard]] inline RGBGamut mkRGBGamut(RGB<Chromaticity<Rational>> primaries, Chromaticity<Rational> whitePoint) {
  return RGBGamut{std::move(primaries), std::move(whitePoint)};
}
[[nodiscard]] inline const RGB<Chromaticity<Rational>>& primaries(const RGBGamut& g) noexcept { return g.primaries; }
[[nodiscard]] inline const Chromaticity<Rational>& whitePoint(const RGBGamut& g) noexcept { return g.whitePoint; }

// The chromaticity coordinates of the primaries as columns: rows x, y, z.
template <class T>
[[nodiscard]] Matrix::Matrix<T> primaryMatrix(const RGB<Chromaticity<T>>& p) {
  using CIE::Chromaticity::chromaZ;
  return {{p.channelRed.x, p.channelGreen.x, p.channelBlue.x},
          {p.channelRed.y, p.channelGreen.y, p.channelBlue.y},
          {chromaZ(p.channelRed), chromaZ(p.channelGreen), chromaZ(p.channelBlue)}};
}

// Linear RGB to XYZ, exact: the primary matrix with each column scaled so
// that (1, 1, 1) goes to the white point at Y = 1. A white point with y = 0
// or collinear primaries raise the zero-denominator error.
[[nodiscard]] Matrix::Matrix<Rational> rgb2xyz(const RGBGamut& g);
// XYZ to linear RGB: the inverse of rgb2xyz.
[[nodiscard]] Matrix::Matrix<Rational> xyz2rgb(const RGBGamut& g);

std::ostream& operator<<(std::ostream& os, const RGBGamut& g);
std::istream& operator>>(std::istream& is, RGBGamut& g);

// ---- hue, saturation, lightness, value ----

namespace detail {
template <class T>
struct MaxMin {
  T mx, mn;
};
template <class T>
MaxMin<T> maxMin(const RGB<T>& c) {
  T mx = c.channelRed, mn = c.channelRed;
  for (const T* v : {&c.channelGreen, &c.channelBlue}) {
    if (mx <= *v) mx = *v;
    if (!(mn <= *v)) mn = *v;
  }
  return {mx, mn};
}
// The components of hslsv one at a time: each divides only for itself.
template <class T>
T hueOf(const RGB<T>& c, const MaxMin<T>& m) {
  if (m.mx == m.mn) return Channel<T>::fromInteger(0);
  const T vs[5] = {c.channelRed, c.channelGreen, c.channelBlue, c.channelRed, c.channelGreen};
  int o = 0;
  while (o < 3 && !(m.mx == vs[o])) ++o;
  if (o == 3) throw Kern::PatternMatchFail("Data/Colour/RGB:113:3-49|[x, y, z]");
  const T& y = vs[o + 1];
  const T& z = vs[o + 2];
  const T h0 = Channel<T>::fromInteger(60) * (y - z) / (m.mx - m.mn) + Channel<T>::fromInteger(120 * o);
  return h0 < Channel<T>::fromInteger(0) ? h0 + Channel<T>::fromInteger(360) : h0;
}
template <class T>
T lightnessOf(const MaxMin<T>& m) {
  if (m.mx == m.mn) return m.mx;
  return (m.mx + m.mn) / Channel<T>::fromInteger(2);
}
template <class T>
T saturationLOf(const MaxMin<T>& m) {
  if (m.mx == m.mn) return Channel<T>::fromInteger(0);
  const T l = (m.mx + m.mn) / Channel<T>::fromInteger(2);
  if (l <= Channel<T>::fromRatio(1, 2)) return (m.mx - m.mn) / (m.mx + m.mn);
  return (m.mx - m.mn) / (Channel<T>::fromInteger(2) - (m.mx + m.mn));
}
template <class T>
T saturationVOf(const MaxMin<T>& m) {
  if (m.mx == m.mn) return Channel<T>::fromInteger(0);
  return (m.mx - m.mn) / m.mx;
}
}  // namespace detail

// (hue, HSL saturation, lightness, HSV saturation, value). Each component
// is computed by its own step, so the views that need fewer (hue, the HSL
// and HSV modules' views) compute only theirs; hslsv itself computes all five.
template <class T>
[[nodiscard]] std::tuple<T, T, T, T, T> hslsv(const RGB<T>& c) {
  const auto m = detail::maxMin(c);
  T h = detail::hueOf(c, m);
  T sl = detail::saturationLOf(m);
  T l = detail::lightnessOf(m);
  T sv = detail::saturationVOf(m);
  return {std::move(h), std::move(sl), std::move(l), std::move(sv), m.mx};
}
template <class T>
[[nodiscard]] T hue(const RGB<T>& c) {
  return detail::hueOf(c, detail::maxMin(c));
}

// The fractional part moved into [0, 1); a floating type can give 1 for a
// tiny negative x.
template <class T>
[[nodiscard]] T mod1(const T& x) {
  T f;
  if constexpr (Channel<T>::isFloating)
    f = x - std::trunc(x);
  else
    f = x - Channel<T>::fromIntegerBig(Channel<T>::truncate(x));
  return f < Channel<T>::fromInteger(0) ? f + Channel<T>::fromInteger(1) : f;
}

}  // namespace Data::Colour::RGB

template <class T>
struct Kern::Show<::Data::Colour::RGB::RGB<T>> : Kern::ShowDefaults<::Data::Colour::RGB::RGB<T>> {
  static void showsPrec(int d, const ::Data::Colour::RGB::RGB<T>& x, Kern::String& out) {
    Kern::showRecord(d, "RGB", out, Kern::recordField("channelRed", x.channelRed),
                     Kern::recordField("channelGreen", x.channelGreen), Kern::recordField("channelBlue", x.channelBlue));
  }
};

// "mkRGBGamut " primaries and white point at precedence 11.
template <>
struct Kern::Show<::Data::Colour::RGB::RGBGamut> : Kern::ShowDefaults<::Data::Colour::RGB::RGBGamut> {
  static void showsPrec(int d, const ::Data::Colour::RGB::RGBGamut& g, Kern::String& out);
};
KERN_STD_FORMATTER(::Data::Colour::RGB::RGBGamut);
#if defined(__cpp_lib_format)
template <class T>
struct std::formatter<::Data::Colour::RGB::RGB<T>> : Kern::ShowFormatter<::Data::Colour::RGB::RGB<T>> {};
#endif
