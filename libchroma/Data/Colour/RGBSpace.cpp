#include <Data/Colour/RGBSpace.hpp>

#include <Data/Colour/SRGB/Linear.hpp>

namespace Data::Colour::RGBSpace::detail {

const Matrix::Matrix<Rational>& srgbToXyz() {
  static const Matrix::Matrix<Rational> s = RGB::rgb2xyz(SRGB::Linear::sRGBGamut());
  return s;
}
const Matrix::Matrix<Rational>& srgbToXyzTransposed() {
  static const Matrix::Matrix<Rational> st = Matrix::detail::transpose(srgbToXyz());
  return st;
}
const Matrix::Matrix<Rational>& xyzToSrgb() {
  static const Matrix::Matrix<Rational> si = Matrix::inverse(srgbToXyz());
  return si;
}

Matrix::Matrix<Rational> fromSpaceMatrix(const RGBGamut& g) { return Matrix::matrixMult(xyzToSrgb(), RGB::rgb2xyz(g)); }

// xyz2rgb g applied to each column of S (each row of S transposed), then
// transposed back.
Matrix::Matrix<Rational> toSpaceMatrix(const RGBGamut& g) {
  const Matrix::Matrix<Rational> n = RGB::xyz2rgb(g);
  Matrix::Matrix<Rational> cols;
  for (const auto& col : srgbToXyzTransposed()) cols.push_back(Matrix::mult(n, col));
  return Matrix::detail::transpose(cols);
}

}  // namespace Data::Colour::RGBSpace::detail
