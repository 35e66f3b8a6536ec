// CIE chromaticity coordinates (x, y); z is (1 - x) - y.
//
// Text form: "mkChromaticity x y", the coordinates at precedence 11, in
// parentheses above precedence 10 (reader: Data/Colour/CIE/Chromaticity/Read.hpp).
#pragma once

#include <iosfwd>
#include <tuple>
#include <utility>

#include <Data/Colour/Chan.hpp>
#include <Kern/Face.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Show.hpp>

namespace Data::Colour::CIE::Chromaticity {

using ::Data::Colour::Channel;

// The precedences of the colour modules' text forms.
inline constexpr int app_prec = 10;
inline constexpr int infix_prec = 9;

// A plain pair of coordinates with no range check; z is computed on demand and never stored, so it
// cannot disagree with x and y.
template <class T>
struct Chromaticity {
  T x;
  T y;
  // x first; y is compared only when the x are equal.
  friend bool operator==(const Chromaticity& a, const Chromaticity& b) { return a.x == b.x && a.y == b.y; }
  friend std::ostream& operator<<(std::ostream& os, const Chromaticity& c) { return Kern::showTo(os, c); }
  // The assertion is checked only when this operator is instantiated, so code that never reads a
  // Chromaticity does not need the reader header.
  friend std::istream& operator>>(std::istream& is, Chromaticity& c) {
    static_assert(Kern::detail::hasReader<Chromaticity>,
                  "reading a Chromaticity needs #include <Data/Colour/CIE/Chromaticity/Read.hpp>");
    return Kern::detail::readThrough(is, c);
  }
};

// Both arguments must deduce the same T: Chroma(0.3, 1) does not compile, Chroma(0.3, 1.0) does.
template <class T>
[[nodiscard]] Chromaticity<T> Chroma(T x, T y) {
  return Chromaticity<T>{std::move(x), std::move(y)};
}
template <class T>
[[nodiscard]] Chromaticity<T> mkChromaticity(T x, T y) {
  return Chromaticity<T>{std::move(x), std::move(y)};
}
// The reference points into c, so copy the value if c is a temporary.
template <class T>
[[nodiscard]] const T& chromaX(const Chromaticity<T>& c) noexcept {
  return c.x;
}
template <class T>
[[nodiscard]] const T& chromaY(const Chromaticity<T>& c) noexcept {
  return c.y;
}
// For x = 0.5 and y = 0.25 this gives 0.25; coordinates that add up to more than 1 give a negative
// z.
template <class T>
[[nodiscard]] T chromaZ(const Chromaticity<T>& c) {
  const T t = Channel<T>::fromInteger(1) - c.x;
  return t - c.y;
}
template <class T>
[[nodiscard]] std::tuple<T, T, T> chromaCoords(const Chromaticity<T>& c) {
  return {c.x, c.y, chromaZ(c)};
}
// The target type comes first so that a caller names only that one, as in chromaConvert<float>(c),
// and A is deduced.
template <class B, class A>
[[nodiscard]] Chromaticity<B> chromaConvert(const Chromaticity<A>& c) {
  B x = realToFrac<B>(c.x);
  B y = realToFrac<B>(c.y);
  return Chromaticity<B>{std::move(x), std::move(y)};
}

}  // namespace Data::Colour::CIE::Chromaticity

// The stream operator above relies on this specialisation, which must be declared before anything
// instantiates that operator.
template <class T>
struct Kern::Show<::Data::Colour::CIE::Chromaticity::Chromaticity<T>>
    : Kern::ShowDefaults<::Data::Colour::CIE::Chromaticity::Chromaticity<T>> {
  static void showsPrec(int d, const ::Data::Colour::CIE::Chromaticity::Chromaticity<T>& c, Kern::String& out) {
    Kern::showsBinaryWith(Kern::showsPrecOf<T>, Kern::showsPrecOf<T>, "mkChromaticity", d, c.x, c.y, out);
  }
};
#if defined(__cpp_lib_format)
// Present only where the standard library has std::format.
template <class T>
struct std::formatter<::Data::Colour::CIE::Chromaticity::Chromaticity<T>>
    : Kern::ShowFormatter<::Data::Colour::CIE::Chromaticity::Chromaticity<T>> {};
#endif
