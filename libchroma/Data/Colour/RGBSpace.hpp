// RGB spaces: a gamut and a transfer function. Colours convert to and from
// the non-linear channels of any space through exact rational matrices,
// rounded to the channel type once per entry; transfer functions compose (a
// monoid whose unit is the linear one).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <Data/Colour/Internal.hpp>
#include <Data/Colour/Matrix.hpp>
#include <Data/Colour/RGB.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>

namespace Data::Colour::RGBSpace {

using Internal::Colour;
using RGB::RGBGamut;

// Encoding applies transfer and decoding applies transferInverse, so a colour survives a round
// trip only if the two functions undo each other. Whoever fills in the record has to ensure that,
// and that transferGamma matches them.
template <class T>
struct TransferFunction {
  std::function<T(const T&)> transfer;         // linear to non-linear
  std::function<T(const T&)> transferInverse;  // non-linear to linear
  T transferGamma;                             // the approximating power law's exponent
};

template <class T>
struct RGBSpace {
  RGBGamut gamut;
  TransferFunction<T> transferFunction;
};

// The result refers into t and is valid only while t lives, so don't keep it from a temporary. The
// accessors that follow work the same way.
template <class T>
[[nodiscard]] const auto& transfer(const TransferFunction<T>& t) noexcept {
  return t.transfer;
}
template <class T>
[[nodiscard]] const auto& transferInverse(const TransferFunction<T>& t) noexcept {
  return t.transferInverse;
}
template <class T>
[[nodiscard]] const T& transferGamma(const TransferFunction<T>& t) noexcept {
  return t.transferGamma;
}
template <class T>
[[nodiscard]] const RGBGamut& gamut(const RGBSpace<T>& s) noexcept {
  return s.gamut;
}
template <class T>
[[nodiscard]] const TransferFunction<T>& transferFunction(const RGBSpace<T>& s) noexcept {
  return s.transferFunction;
}
template <class T>
[[nodiscard]] RGBSpace<T> mkRGBSpace(RGBGamut g, TransferFunction<T> t) {
  return RGBSpace<T>{std::move(g), std::move(t)};
}

template <class T>
[[nodiscard]] TransferFunction<T> linearTransferFunction() {
  // The exponent is 1 because x to the power 1 is x, which also makes it neutral when mappend
  // multiplies exponents.
  return {[](const T& x) { return x; }, [](const T& x) { return x; }, Channel<T>::fromInteger(1)};
}
template <FloatingChannel T>
[[nodiscard]] TransferFunction<T> powerTransferFunction(const T& gamma) {
  // Computed once here and captured by value, as gamma is, so the functions don't depend on the
  // caller's argument. With gamma = 0.5, transfer takes 0.25 to 0.5 and the inverse, with exponent
  // 2, takes it back. Gamma must not be zero.
  const T inv = Channel<T>::fromInteger(1) / gamma;
  return {[gamma](const T& x) { return Channel<T>::power(x, gamma); },
          [inv](const T& x) { return Channel<T>::power(x, inv); }, gamma};
}
template <class T>
[[nodiscard]] TransferFunction<T> inverseTransferFunction(const TransferFunction<T>& t) {
  // Swapping the functions reverses the direction, and the exponent becomes its reciprocal: 0.5
  // turns into 2.
  return {t.transferInverse, t.transfer, Channel<T>::fromInteger(1) / t.transferGamma};
}
template <class T>
[[nodiscard]] RGBSpace<T> linearRGBSpace(RGBGamut g) {
  return RGBSpace<T>{std::move(g), linearTransferFunction<T>()};
}

// f <> g: g's encoding first, f's decoding first, the exponents multiplied.
template <class T>
[[nodiscard]] TransferFunction<T> mappend(const TransferFunction<T>& f, const TransferFunction<T>& g) {
  // The inverses must run in the opposite order to the transfers. If g squares and f halves, 0.5
  // encodes to 0.25 and then 0.125; decoding doubles to 0.25 and then takes the root, 0.5. The
  // functions are captured by copy, so the result outlives f and g.
  return {[ft = f.transfer, gt = g.transfer](const T& x) { return ft(gt(x)); },
          [fi = f.transferInverse, gi = g.transferInverse](const T& x) { return gi(fi(x)); },
          f.transferGamma * g.transferGamma};
}
template <class T>
[[nodiscard]] TransferFunction<T> sconcat(const Kern::NonEmpty<TransferFunction<T>>& ts) {
  // Starts from the last element, which needs at least one entry; NonEmpty provides it, so size()
  // - 1 cannot wrap. For three entries the loop visits 1 and then 0, giving t0 <> (t1 <> t2), with
  // no linear function added.
  TransferFunction<T> acc = ts[ts.size() - 1];
  for (std::size_t i = ts.size() - 1; i-- > 0;) acc = mappend(ts[i], acc);
  return acc;
}
// t1 <> (t2 <> (... (tn <> linear))): the exponent product ends with a factor 1.
template <class T>
[[nodiscard]] TransferFunction<T> mconcat(const std::vector<TransferFunction<T>>& ts) {
  TransferFunction<T> acc = linearTransferFunction<T>();
  // The test compares i before decrementing it, so the body sees size - 1 down to 0. An empty list
  // skips the loop and yields the linear function.
  for (std::size_t i = ts.size(); i-- > 0;) acc = mappend(ts[i], acc);
  return acc;
}
template <class T>
[[nodiscard]] TransferFunction<T> stimes(std::int64_t n, const TransferFunction<T>& t) {
  return Internal::stimes(n, t);
}

namespace detail {
// S = rgb2xyz sRGBGamut, its transpose and its inverse, exact, made once.
[[nodiscard]] const Matrix::Matrix<Rational>& srgbToXyz();
[[nodiscard]] const Matrix::Matrix<Rational>& srgbToXyzTransposed();
[[nodiscard]] const Matrix::Matrix<Rational>& xyzToSrgb();
// S^-1 x rgb2xyz g and xyz2rgb g x S.
[[nodiscard]] Matrix::Matrix<Rational> fromSpaceMatrix(const RGBGamut& g);
[[nodiscard]] Matrix::Matrix<Rational> toSpaceMatrix(const RGBGamut& g);

// Applied to the finished exact product, not to its factors, so no rounding error builds up during
// the matrix multiplication.
template <class T>
Matrix::Matrix<T> convertMatrix(const Matrix::Matrix<Rational>& m) {
  Matrix::Matrix<T> out;
  out.reserve(m.size());
  for (const auto& row : m) {
    std::vector<T> r;
    r.reserve(row.size());
    for (const auto& q : row) r.push_back(Channel<T>::fromRational(q));
    out.push_back(std::move(r));
  }
  return out;
}
// Guards the indexing of v[0] to v[2] in the callers; location is the text carried by the
// exception when the length is not 3.
template <class T>
std::vector<T> three(std::vector<T> v, const char* location) {
  if (v.size() != 3) throw Kern::PatternMatchFail(location);
  return v;
}
}  // namespace detail

// The colour's linear channels relative to the gamut.
template <class T>
[[nodiscard]] RGB::RGB<T> toRGBUsingGamut(const RGBGamut& g, const Colour<T>& c) {
  // The colour's stored channels are taken as linear sRGB. The matrix for g is derived and rounded
  // again on every call, so converting many colours repeats that exact arithmetic for each one.
  auto v = detail::three(Matrix::mult(detail::convertMatrix<T>(detail::toSpaceMatrix(g)),
                                      std::vector<T>{c.red.value, c.green.value, c.blue.value}),
                         "Data/Colour/RGBSpace:75:3-34|[r, g, b]");
  return RGB::RGB<T>{std::move(v[0]), std::move(v[1]), std::move(v[2])};
}

template <class T>
[[nodiscard]] Colour<T> rgbUsingSpace(const RGBSpace<T>& space, const T& r, const T& g, const T& b) {
  // Decoding has to come before the matrix, which is only meaningful on linear channels;
  // toRGBUsingSpace mirrors this by encoding after its matrix.
  const auto& inv = space.transferFunction.transferInverse;
  T lr = inv(r);
  T lg = inv(g);
  T lb = inv(b);
  auto v = detail::three(Matrix::mult(detail::convertMatrix<T>(detail::fromSpaceMatrix(space.gamut)),
                                      std::vector<T>{std::move(lr), std::move(lg), std::move(lb)}),
                         "Data/Colour/RGBSpace:68:3-34|[r0, g0, b0]");
  // Nothing is clamped, so a colour from a wider gamut can have sRGB channels below 0 or above 1.
  return Internal::RGB(std::move(v[0]), std::move(v[1]), std::move(v[2]));
}
template <class T>
[[nodiscard]] RGB::RGB<T> toRGBUsingSpace(const RGBSpace<T>& space, const Colour<T>& c) {
  const RGB::RGB<T> l = toRGBUsingGamut(space.gamut, c);
  // The transfer function receives the linear channels as they are, including values outside [0,
  // 1] when the colour lies outside the gamut.
  const auto& t = space.transferFunction.transfer;
  T r = t(l.channelRed);
  T g = t(l.channelGreen);
  T b = t(l.channelBlue);
  return RGB::RGB<T>{std::move(r), std::move(g), std::move(b)};
}
// Every channel relative to the gamut within [0, 1], bounds included.
template <class T>
[[nodiscard]] bool inGamut(const RGBGamut& g, const Colour<T>& c) {
  const RGB::RGB<T> l = toRGBUsingGamut(g, c);
  const T zero = Channel<T>::fromInteger(0), one = Channel<T>::fromInteger(1);
  // The comparison has no tolerance: a floating channel that rounds to just above 1 counts as
  // outside, and so does a NaN, which fails both tests.
  auto in = [&](const T& x) { return zero <= x && x <= one; };
  return in(l.channelRed) && in(l.channelGreen) && in(l.channelBlue);
}

}  // namespace Data::Colour::RGBSpace

// Lets generic monoid code combine transfer functions with the same results as the free functions
// above.
template <class T>
struct Kern::Monoid<::Data::Colour::RGBSpace::TransferFunction<T>> {
  static ::Data::Colour::RGBSpace::TransferFunction<T> mempty() {
    return ::Data::Colour::RGBSpace::linearTransferFunction<T>();
  }
  static ::Data::Colour::RGBSpace::TransferFunction<T> mappend(const ::Data::Colour::RGBSpace::TransferFunction<T>& f,
                                                             const ::Data::Colour::RGBSpace::TransferFunction<T>& g) {
    // The qualified name is required: a plain mappend here would find this member first and call
    // itself without end.
    return ::Data::Colour::RGBSpace::mappend(f, g);
  }
};
