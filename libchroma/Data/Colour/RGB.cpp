/*
 * Derives a gamut's exact conversion matrices and gives RGBGamut its text form. xyz2rgb inverts
 * what rgb2xyz builds, so the two agree exactly in rational arithmetic. The stream operators go
 * through the Show and Read specialisations defined at the end, which must keep the same
 * constructor name and argument order for printed gamuts to read back.
 */
#include <Data/Colour/RGB.hpp>

#include <ostream>

#include <Data/Colour/RGB/Read.hpp>
#include <Kern/Once.hpp>

namespace Data::Colour::RGB {

Matrix::Matrix<Rational> rgb2xyz(const RGBGamut& g) {
  const Matrix::Matrix<Rational> m = primaryMatrix(g.primaries);
  const Rational& xw = g.whitePoint.x;
  const Rational& yw = g.whitePoint.y;
  const Rational zw = CIE::Chromaticity::chromaZ(g.whitePoint);
  const std::vector<Rational> w{xw / yw, Rational(1), zw / yw};
  // Scaling column j by s[j] sends (1, 1, 1) to m * s, so solving m * s = w gives the scales. With
  // white at x = y = z = 1/3, w is (1, 1, 1).
  const std::vector<Rational> s = Matrix::mult(Matrix::inverse(m), w);
  Matrix::Matrix<Rational> out(3, std::vector<Rational>(3));
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) out[i][j] = s[j] * m[i][j];
  return out;
}

Matrix::Matrix<Rational> xyz2rgb(const RGBGamut& g) { return Matrix::inverse(rgb2xyz(g)); }

std::ostream& operator<<(std::ostream& os, const RGBGamut& g) { return Kern::showTo(os, g); }
std::istream& operator>>(std::istream& is, RGBGamut& g) { return Kern::readFrom(is, g); }

}  // namespace Data::Colour::RGB

void Kern::Show<::Data::Colour::RGB::RGBGamut>::showsPrec(int d, const ::Data::Colour::RGB::RGBGamut& g,
                                                         Kern::String& out) {
  using P = ::Data::Colour::RGB::RGB<::Data::Colour::CIE::Chromaticity::Chromaticity<Kern::Num::Rational>>;
  using W = ::Data::Colour::CIE::Chromaticity::Chromaticity<Kern::Num::Rational>;
  Kern::showsBinaryWith(Kern::showsPrecOf<P>, Kern::showsPrecOf<W>, "mkRGBGamut", d, g.primaries, g.whitePoint, out);
}

Kern::ReadPrec<::Data::Colour::RGB::RGBGamut> Kern::Read<::Data::Colour::RGB::RGBGamut>::readPrec() {
  using P = ::Data::Colour::RGB::RGB<::Data::Colour::CIE::Chromaticity::Chromaticity<Kern::Num::Rational>>;
  using W = ::Data::Colour::CIE::Chromaticity::Chromaticity<Kern::Num::Rational>;
  // The parser is built on the first call and reused afterwards; constinit keeps the holder itself
  // free of run-time initialisation order.
  static constinit Kern::Once<const Kern::ReadPrec<::Data::Colour::RGB::RGBGamut>> p;
  return p.get([] {
    return Kern::parens(Kern::readCon(
        U"mkRGBGamut", [](P ps, W w) { return ::Data::Colour::RGB::mkRGBGamut(std::move(ps), std::move(w)); },
        Kern::readPrec<P>(), Kern::readPrec<W>()));
  });
}
