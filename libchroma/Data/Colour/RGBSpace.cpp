/*
 * Builds the exact matrices that take linear sRGB channels to and from another gamut, passing
 * through XYZ. The three sRGB matrices are kept after first use, and the transpose and inverse
 * both start from srgbToXyz, so asking for either one creates it too.
 */
#include <Data/Colour/RGBSpace.hpp>

#include <Data/Colour/SRGB/Linear.hpp>
#include <Kern/Once.hpp>

namespace Data::Colour::RGBSpace::detail {

const Matrix::Matrix<Rational>& srgbToXyz() {
  static constinit Kern::Once<const Matrix::Matrix<Rational>> s;
  return s.get([] { return RGB::rgb2xyz(SRGB::Linear::sRGBGamut()); });
}
const Matrix::Matrix<Rational>& srgbToXyzTransposed() {
  static constinit Kern::Once<const Matrix::Matrix<Rational>> st;
  return st.get([] { return Matrix::detail::transpose(srgbToXyz()); });
}
const Matrix::Matrix<Rational>& xyzToSrgb() {
  static constinit Kern::Once<const Matrix::Matrix<Rational>> si;
  return si.get([] { return Matrix::inverse(srgbToXyz()); });
}

Matrix::Matrix<Rational> fromSpaceMatrix(const RGBGamut& g) { return Matrix::matrixMult(xyzToSrgb(), RGB::rgb2xyz(g)); }

// xyz2rgb g applied to each column of S (each row of S transposed), then
// transposed back.
Matrix::Matrix<Rational> toSpaceMatrix(const RGBGamut& g) {
  // This inverse is worked out again on each call, since it depends on g; only the sRGB side is
  // shared.
  const Matrix::Matrix<Rational> n = RGB::xyz2rgb(g);
  Matrix::Matrix<Rational> cols;
  for (const auto& col : srgbToXyzTransposed()) cols.push_back(Matrix::mult(n, col));
  return Matrix::detail::transpose(cols);
}

}  // namespace Data::Colour::RGBSpace::detail
