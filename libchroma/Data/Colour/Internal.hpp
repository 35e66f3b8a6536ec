// The colour values: Colour<T>, three linear channels of the sRGB primaries,
// and AlphaColour<T>, a colour premultiplied by its opacity, with their
// compositing, blending and combination.
//
// Every operation is generic over the channel type T (float, double,
// Rational: see Data/Colour/Chan.hpp); its constants 0 and 1 are T's. Fields
// are computed red, green, blue (then alpha) in that order, so the first
// failing channel's error is the one raised. Nothing is clamped.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Colour/Chan.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>
#include <Kern/NonEmpty.hpp>

namespace Data::Colour::Internal {

using Chan::Alpha;
using Chan::Blue;
using Chan::Green;
using Chan::Red;
using ::Data::Colour::Channel;

// A colour: linear red, green and blue.
template <class T>
struct Colour {
  Chan::Chan<Red, T> red;
  Chan::Chan<Green, T> green;
  Chan::Chan<Blue, T> blue;

  // Channel by channel, red first; the first unequal pair decides.
  friend bool operator==(const Colour& a, const Colour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  }
};

// A colour with an opacity; the colour is stored premultiplied by it.
template <class T>
struct AlphaColour {
  Colour<T> colour;
  Chan::Chan<Alpha, T> alpha;

  // The premultiplied channels, then the opacity.
  friend bool operator==(const AlphaColour& a, const AlphaColour& b) { return a.colour == b.colour && a.alpha == b.alpha; }
};

// The constructors, with plain numbers.
template <class T>
[[nodiscard]] Colour<T> RGB(T r, T g, T b) {
  return Colour<T>{{std::move(r)}, {std::move(g)}, {std::move(b)}};
}
template <class T>
[[nodiscard]] AlphaColour<T> RGBA(Colour<T> c, T a) {
  return AlphaColour<T>{std::move(c), {std::move(a)}};
}

template <class T>
[[nodiscard]] Colour<T> black() {
  const T z = Channel<T>::fromInteger(0);
  return RGB(z, z, z);
}
template <class T>
[[nodiscard]] AlphaColour<T> transparent() {
  const T z = Channel<T>::fromInteger(0);
  return RGBA(RGB(z, z, z), z);
}
template <class T>
[[nodiscard]] AlphaColour<T> opaque(const Colour<T>& c) {
  return RGBA(c, Channel<T>::fromInteger(1));
}

// ---- ColourOps: over and darken, for Colour and AlphaColour ----

template <class T>
[[nodiscard]] Colour<T> darken(const T& s, const Colour<T>& c) {
  T r = s * c.red.value;
  T g = s * c.green.value;
  T b = s * c.blue.value;
  return RGB(std::move(r), std::move(g), std::move(b));
}
template <class T>
[[nodiscard]] AlphaColour<T> darken(const T& s, const AlphaColour<T>& c) {
  return RGBA(darken(s, c.colour), c.alpha.value);
}
template <class T>
[[nodiscard]] Colour<T> over(const AlphaColour<T>& top, const Colour<T>& bottom) {
  const T& a = top.alpha.value;
  auto r = Chan::over(top.colour.red, a, bottom.red);
  auto g = Chan::over(top.colour.green, a, bottom.green);
  auto b = Chan::over(top.colour.blue, a, bottom.blue);
  return Colour<T>{std::move(r), std::move(g), std::move(b)};
}
template <class T>
[[nodiscard]] AlphaColour<T> over(const AlphaColour<T>& top, const AlphaColour<T>& bottom) {
  Colour<T> c = over(top, bottom.colour);
  auto a = Chan::over(top.alpha, top.alpha.value, bottom.alpha);
  return AlphaColour<T>{std::move(c), std::move(a)};
}

// The ColourOps interface as a table: over and darken of one colour type.
template <class C>
struct ColourOps {
  template <class T>
  static C over(const AlphaColour<T>& top, const C& bottom) {
    return Internal::over(top, bottom);
  }
  template <class T>
  static C darken(const T& s, const C& c) {
    return Internal::darken(s, c);
  }
};

// ---- opacity ----

template <class T>
[[nodiscard]] AlphaColour<T> withOpacity(const Colour<T>& c, const T& o) {
  Colour<T> d = darken(o, c);
  return RGBA(std::move(d), o);
}
template <class T>
[[nodiscard]] AlphaColour<T> dissolve(const T& s, const AlphaColour<T>& c) {
  Colour<T> d = darken(s, c.colour);
  T a = s * c.alpha.value;
  return RGBA(std::move(d), std::move(a));
}
template <class T>
[[nodiscard]] const T& alphaChannel(const AlphaColour<T>& c) noexcept {
  return c.alpha.value;
}
// The colour shown, divided back out of the premultiplied form; no test for
// a zero opacity (NaN channels, or Rational's zero-denominator error).
template <class T>
[[nodiscard]] Colour<T> colourChannel(const AlphaColour<T>& c) {
  const T w = Channel<T>::fromInteger(1) / c.alpha.value;
  return darken(w, c.colour);
}
// top over bottom where the bottom is, keeping the bottom's opacity.
template <class T>
[[nodiscard]] AlphaColour<T> atop(const AlphaColour<T>& top, const AlphaColour<T>& bottom) {
  const T& a0 = bottom.alpha.value;
  T r1 = a0 * top.colour.red.value;
  T g1 = a0 * top.colour.green.value;
  T b1 = a0 * top.colour.blue.value;
  const T t = Channel<T>::fromInteger(1) - top.alpha.value;
  T r0 = t * bottom.colour.red.value;
  T g0 = t * bottom.colour.green.value;
  T b0 = t * bottom.colour.blue.value;
  T r = r1 + r0;
  T g = g1 + g0;
  T b = b1 + b0;
  return RGBA(RGB(std::move(r), std::move(g), std::move(b)), a0);
}
template <class T>
[[nodiscard]] AlphaColour<T> rgbaAdd(const AlphaColour<T>& x, const AlphaColour<T>& y) {
  T r = x.colour.red.value + y.colour.red.value;
  T g = x.colour.green.value + y.colour.green.value;
  T b = x.colour.blue.value + y.colour.blue.value;
  T a = x.alpha.value + y.alpha.value;
  return RGBA(RGB(std::move(r), std::move(g), std::move(b)), std::move(a));
}

template <class B, class A>
[[nodiscard]] Colour<B> colourConvert(const Colour<A>& c) {
  B r = realToFrac<B>(c.red.value);
  B g = realToFrac<B>(c.green.value);
  B b = realToFrac<B>(c.blue.value);
  return RGB(std::move(r), std::move(g), std::move(b));
}
// The premultiplied channels as stored, then the opacity.
template <class B, class A>
[[nodiscard]] AlphaColour<B> alphaColourConvert(const AlphaColour<A>& c) {
  Colour<B> d = colourConvert<B>(c.colour);
  B a = realToFrac<B>(c.alpha.value);
  return RGBA(std::move(d), std::move(a));
}

// x clamped to I's bounds, else rounded half to even. A floating NaN (both
// tests false) has no integer; it gives I's smallest value.
template <class I, class T>
[[nodiscard]] I quantize(const T& x) {
  static_assert(std::is_integral_v<I>, "quantize targets a bounded integral type");
  const T lo = Channel<T>::fromIntegerBig(Integer(std::numeric_limits<I>::min()));
  if (x <= lo) return std::numeric_limits<I>::min();
  const T hi = Channel<T>::fromIntegerBig(Integer(std::numeric_limits<I>::max()));
  if (hi <= x) return std::numeric_limits<I>::max();
  if constexpr (Channel<T>::isFloating) {
    if (x != x) return std::numeric_limits<I>::min();
    // Strictly inside I's range, so the rounded value is one of I's.
    if constexpr (sizeof(I) < 8) return static_cast<I>(std::nearbyint(x));
  }
  return static_cast<I>(Channel<T>::round(x));
}

// ---- AffineSpace: weighted means in which the last colour takes the rest ----

template <class T>
[[nodiscard]] Colour<T> affineCombo(const std::vector<std::pair<T, Colour<T>>>& terms, const Colour<T>& z) {
  T total = Channel<T>::fromInteger(0);
  for (const auto& [w, c] : terms) total = total + w;
  Colour<T> acc = darken(Channel<T>::fromInteger(1) - total, z);
  for (const auto& [w, c] : terms) {
    Colour<T> d = darken(w, c);
    T r = acc.red.value + d.red.value;
    T g = acc.green.value + d.green.value;
    T b = acc.blue.value + d.blue.value;
    acc = RGB(std::move(r), std::move(g), std::move(b));
  }
  return acc;
}
template <class T>
[[nodiscard]] AlphaColour<T> affineCombo(const std::vector<std::pair<T, AlphaColour<T>>>& terms,
                                         const AlphaColour<T>& z) {
  T total = Channel<T>::fromInteger(0);
  for (const auto& [w, c] : terms) total = total + w;
  AlphaColour<T> acc = dissolve(Channel<T>::fromInteger(1) - total, z);
  for (const auto& [w, c] : terms) acc = rgbaAdd(acc, dissolve(w, c));
  return acc;
}
// w * c1 + (1 - w) * c2, for any type with affineCombo.
template <class T, class C>
[[nodiscard]] C blend(const T& w, const C& c1, const C& c2) {
  return affineCombo(std::vector<std::pair<T, C>>{{w, c1}}, c2);
}

// ---- Semigroup and Monoid: Colour sums light, AlphaColour stacks layers ----

template <class T>
[[nodiscard]] Colour<T> mappend(const Colour<T>& x, const Colour<T>& y) {
  T r = x.red.value + y.red.value;
  T g = x.green.value + y.green.value;
  T b = x.blue.value + y.blue.value;
  return RGB(std::move(r), std::move(g), std::move(b));
}
template <class T>
[[nodiscard]] AlphaColour<T> mappend(const AlphaColour<T>& x, const AlphaColour<T>& y) {
  return over(x, y);
}
// x1 <> (x2 <> (... <> xn)), nested to the right; one colour is returned as it is.
template <class C>
[[nodiscard]] C sconcat(const Kern::NonEmpty<C>& xs) {
  const std::size_t n = xs.size();
  C acc = xs[n - 1];
  for (std::size_t i = n - 1; i-- > 0;) acc = mappend(xs[i], acc);
  return acc;
}
// Colour: the channel sums from 0, each a left sum. AlphaColour: the layers
// over transparent, nested to the right.
template <class T>
[[nodiscard]] Colour<T> mconcat(const std::vector<Colour<T>>& xs) {
  T r = Channel<T>::fromInteger(0), g = r, b = r;
  for (const auto& c : xs) r = r + c.red.value;
  for (const auto& c : xs) g = g + c.green.value;
  for (const auto& c : xs) b = b + c.blue.value;
  return RGB(std::move(r), std::move(g), std::move(b));
}
template <class T>
[[nodiscard]] AlphaColour<T> mconcat(const std::vector<AlphaColour<T>>& xs) {
  AlphaColour<T> acc = transparent<T>();
  for (std::size_t i = xs.size(); i-- > 0;) acc = over(xs[i], acc);
  return acc;
}
// The repetition by squaring; a count below 1 raises "stimes: positive multiplier expected".
template <class C>
[[nodiscard]] C stimes(std::int64_t n, const C& x0) {
  if (n <= 0) Kern::errorWithoutStackTrace("stimes: positive multiplier expected");
  C x = x0;
  while (n % 2 == 0) {
    x = mappend(x, x);
    n /= 2;
  }
  if (n == 1) return x;
  C z = x;
  x = mappend(x, x);
  n /= 2;
  for (;;) {
    if (n % 2 == 0) {
      x = mappend(x, x);
      n /= 2;
    } else if (n == 1) {
      return mappend(x, z);
    } else {
      z = mappend(x, z);
      x = mappend(x, x);
      n /= 2;
    }
  }
}

}  // namespace Data::Colour::Internal

template <class T>
struct Kern::Monoid<::Data::Colour::Internal::Colour<T>> {
  static ::Data::Colour::Internal::Colour<T> mempty() { return ::Data::Colour::Internal::black<T>(); }
  static ::Data::Colour::Internal::Colour<T> mappend(const ::Data::Colour::Internal::Colour<T>& x,
                                                   const ::Data::Colour::Internal::Colour<T>& y) {
    return ::Data::Colour::Internal::mappend(x, y);
  }
};
template <class T>
struct Kern::Monoid<::Data::Colour::Internal::AlphaColour<T>> {
  static ::Data::Colour::Internal::AlphaColour<T> mempty() { return ::Data::Colour::Internal::transparent<T>(); }
  static ::Data::Colour::Internal::AlphaColour<T> mappend(const ::Data::Colour::Internal::AlphaColour<T>& x,
                                                        const ::Data::Colour::Internal::AlphaColour<T>& y) {
    return ::Data::Colour::Internal::over(x, y);
  }
};

// ---- text forms (readers: Data/Colour/Read.hpp) ----

// "Data.Colour.SRGB.Linear.rgb r g b", channels at precedence 11, in
// parentheses above precedence 10.
template <class T>
struct Kern::Show<::Data::Colour::Internal::Colour<T>> : Kern::ShowDefaults<::Data::Colour::Internal::Colour<T>> {
  static void showsPrec(int d, const ::Data::Colour::Internal::Colour<T>& c, Kern::String& out) {
    Kern::showParen(d > 10, out, [&] {
      Kern::showString("Data.Colour.SRGB.Linear.rgb ", out);
      Kern::Show<T>::showsPrec(11, c.red.value, out);
      out.push_back(U' ');
      Kern::Show<T>::showsPrec(11, c.green.value, out);
      out.push_back(U' ');
      Kern::Show<T>::showsPrec(11, c.blue.value, out);
    });
  }
};
// "transparent" for opacity 0; otherwise the colour divided back by the
// opacity (the reciprocal times each channel, so 0.2 at 0.9 shows as
// 0.20000000000000004), " `withOpacity` " and the opacity, in parentheses
// above precedence 9.
template <class T>
struct Kern::Show<::Data::Colour::Internal::AlphaColour<T>>
    : Kern::ShowDefaults<::Data::Colour::Internal::AlphaColour<T>> {
  static void showsPrec(int d, const ::Data::Colour::Internal::AlphaColour<T>& c, Kern::String& out) {
    using ::Data::Colour::Channel;
    const T& o = c.alpha.value;
    if (o == Channel<T>::fromInteger(0)) {
      Kern::showString("transparent", out);
      return;
    }
    const ::Data::Colour::Internal::Colour<T> shown = ::Data::Colour::Internal::darken(Channel<T>::fromInteger(1) / o, c.colour);
    Kern::showParen(d > 9, out, [&] {
      Kern::Show<::Data::Colour::Internal::Colour<T>>::showsPrec(10, shown, out);
      Kern::showString(" `withOpacity` ", out);
      Kern::Show<T>::showsPrec(10, o, out);
    });
  }
};

namespace Data::Colour::Internal {
template <class T>
std::ostream& operator<<(std::ostream& os, const Colour<T>& c) {
  return Kern::showTo(os, c);
}
template <class T>
std::ostream& operator<<(std::ostream& os, const AlphaColour<T>& c) {
  return Kern::showTo(os, c);
}
template <class T>
std::istream& operator>>(std::istream& is, Colour<T>& c) {
  static_assert(Kern::detail::hasReader<Colour<T>>, "reading a Colour needs #include <Data/Colour/Read.hpp>");
  return Kern::detail::readThrough(is, c);
}
template <class T>
std::istream& operator>>(std::istream& is, AlphaColour<T>& c) {
  static_assert(Kern::detail::hasReader<AlphaColour<T>>, "reading an AlphaColour needs #include <Data/Colour/Read.hpp>");
  return Kern::detail::readThrough(is, c);
}
}  // namespace Data::Colour::Internal

#if defined(__cpp_lib_format)
template <class T>
struct std::formatter<::Data::Colour::Internal::Colour<T>> : Kern::ShowFormatter<::Data::Colour::Internal::Colour<T>> {};
template <class T>
struct std::formatter<::Data::Colour::Internal::AlphaColour<T>>
    : Kern::ShowFormatter<::Data::Colour::Internal::AlphaColour<T>> {};
#endif
