// 3x3 matrices as lists of rows: determinant, inverse, the product with a
// vector and the product of two matrices.
//
// determinant and inverse take exactly three rows of three; another shape
// raises PatternMatchFail with the function's location text. A singular
// matrix is not tested: the division by the determinant does what T's does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <Data/Colour/Chan.hpp>
#include <Kern/Exception.hpp>

namespace Data::Colour::Matrix {

template <class T>
using Vector = std::vector<T>;
template <class T>
using Matrix = std::vector<std::vector<T>>;

namespace detail {
template <class T>
void checkShape(const Matrix<T>& m, const char* location) {
  if (m.size() != 3 || m[0].size() != 3 || m[1].size() != 3 || m[2].size() != 3) throw Kern::PatternMatchFail(location);
}
}  // namespace detail

template <class T>
[[nodiscard]] T determinant(const Matrix<T>& m) {
  detail::checkShape(m, "Data/Colour/Matrix:(35,1)-(36,41)|function determinant");
  const T &a = m[0][0], &b = m[0][1], &c = m[0][2], &d = m[1][0], &e = m[1][1], &f = m[1][2], &g = m[2][0],
          &h = m[2][1], &i = m[2][2];
  return (a * (e * i - f * h) - b * (d * i - f * g)) + c * (d * h - e * g);
}

// The adjugate over the determinant, computed once; four entries are the
// negated quotient, as the cofactor signs give them.
template <class T>
[[nodiscard]] Matrix<T> inverse(const Matrix<T>& m) {
  detail::checkShape(m, "Data/Colour/Matrix:(29,1)-(34,21)|function inverse");
  const T &a = m[0][0], &b = m[0][1], &c = m[0][2], &d = m[1][0], &e = m[1][1], &f = m[1][2], &g = m[2][0],
          &h = m[2][1], &i = m[2][2];
  const T det = determinant(m);
  Matrix<T> r(3);
  r[0] = {(e * i - f * h) / det, -((b * i - c * h) / det), (b * f - c * e) / det};
  r[1] = {-((d * i - f * g) / det), (a * i - c * g) / det, -((a * f - c * d) / det)};
  r[2] = {(d * h - e * g) / det, -((a * h - b * g) / det), (a * e - b * d) / det};
  return r;
}

// Each row's dot product with v, summed left to right from 0 over the
// common prefix of the row and the vector.
template <class T>
[[nodiscard]] Vector<T> mult(const Matrix<T>& m, const Vector<T>& v) {
  Vector<T> out;
  out.reserve(m.size());
  for (const auto& row : m) {
    T acc = Channel<T>::fromInteger(0);
    const std::size_t n = std::min(v.size(), row.size());
    for (std::size_t k = 0; k < n; ++k) acc = acc + v[k] * row[k];
    out.push_back(std::move(acc));
  }
  return out;
}

namespace detail {
// The list transposition: row j holds the j-th element of every row that has one.
template <class T>
[[nodiscard]] Matrix<T> transpose(const Matrix<T>& m) {
  std::size_t width = 0;
  for (const auto& row : m) width = std::max(width, row.size());
  Matrix<T> t(width);
  for (const auto& row : m)
    for (std::size_t j = 0; j < row.size(); ++j) t[j].push_back(row[j]);
  return t;
}
}  // namespace detail

// A times B: A applied to each column of B, the columns transposed back.
template <class T>
[[nodiscard]] Matrix<T> matrixMult(const Matrix<T>& a, const Matrix<T>& b) {
  Matrix<T> cols;
  for (const auto& col : detail::transpose(b)) cols.push_back(mult(a, col));
  return detail::transpose(cols);
}

}  // namespace Data::Colour::Matrix
