// The Binary interface of fractions, fixed-point numbers, complex numbers,
// the empty type and libgrid's arrays.
//
// An array is its lower bound, its upper bound, the 8-byte count of its
// elements and the elements in offset order. The reader refuses a count that
// is not the range size of the bounds (computed in 128 bits), so an array
// read is never padded, cut short or larger than the input that holds it.
// A fraction with a zero denominator fails the decoding.
#pragma once

#include <complex>

#include <Data/Array/Base.hpp>
#include <Data/Binary/Class.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Void.hpp>

namespace Data::Binary {

template <>
struct Binary<Kern::Num::Rational> {
  using Q = Kern::Num::Rational;
  static void write(BuildState& b, const Q& q) {
    Binary<Kern::Num::Integer>::write(b, q.numerator());
    Binary<Kern::Num::Integer>::write(b, q.denominator());
  }
  static bool read(Cursor& c, Q& out);
};

// The raw Integer alone: the resolution is not written.
template <std::uint64_t Res>
struct Binary<Kern::Num::Fixed<Res>> {
  using F = Kern::Num::Fixed<Res>;
  static void write(BuildState& b, const F& x) { Binary<Kern::Num::Integer>::write(b, x.raw()); }
  static bool read(Cursor& c, F& out) {
    return detail::readThen<Kern::Num::Integer>(c, out, [](Cursor&, Kern::Num::Integer&& r, F& o, bool) {
      o = F::MkFixed(std::move(r));
      return true;
    });
  }
};

template <class T>
struct Binary<std::complex<T>> {
  static void write(BuildState& b, const std::complex<T>& z) {
    Binary<T>::write(b, z.real());
    Binary<T>::write(b, z.imag());
  }
  static bool read(Cursor& c, std::complex<T>& out) {
    return detail::readThen<std::pair<T, T>>(c, out, [](Cursor&, std::pair<T, T>&& p, std::complex<T>& o, bool) {
      o = std::complex<T>(p.first, p.second);
      return true;
    });
  }
};

// No value to write; reading fails at once.
template <>
struct Binary<Kern::Void> {
  static void write(BuildState&, const Kern::Void&) {}
  static bool read(Cursor& c, Kern::Void&) { return c.fail("Data.Binary.Get(Alternative).empty"); }
};

namespace detail {

// The number of indices in the bounds, exact (no overflow).
template <class I>
Kern::Int128 rangeSize128(const ::Data::Array::Base::Bounds<I>& b) {
  if constexpr (std::is_integral_v<I>) {
    const Kern::Int128 n = static_cast<Kern::Int128>(b.second) - static_cast<Kern::Int128>(b.first) + 1;
    return n < 0 ? 0 : n;
  } else {
    return Kern::Ix<I>::rangeSize(b);
  }
}

std::string arrayCountMismatch(std::int64_t count, Kern::Int128 size);

// Bounds, then the counted elements, handed to build(bounds, elements).
template <class I, class E, class A, class Build>
bool readArray(Cursor& c, A& out, Build build) {
  using Bnd = std::pair<I, I>;
  return readThen<Bnd>(c, out, [build](Cursor& c2, Bnd&& bounds, A& o, bool) {
    const ::Data::Array::Base::Bounds<I> b{bounds.first, bounds.second};
    return readThen<std::vector<E>>(c2, o, [build, b](Cursor& c3, std::vector<E>&& es, A& o2, bool) {
      const Kern::Int128 size = rangeSize128(b);
      if (size != static_cast<Kern::Int128>(es.size())) return c3.fail(arrayCountMismatch(static_cast<std::int64_t>(es.size()), size));
      o2 = build(b, es);
      return true;
    });
  });
}

}  // namespace detail

namespace detail {
// The encoding of both array kinds.
template <class A, class I, class E>
struct ArrayBinary {
  using T = ::Data::Array::Base::IArray<A>;
  static void write(BuildState& b, const A& a) {
    Binary<I>::write(b, a.lower);
    Binary<I>::write(b, a.upper);
    writeBE(b, static_cast<std::int64_t>(Kern::Ix<I>::rangeSize({a.lower, a.upper})));
    for (std::int64_t k = 0; k < a.count; ++k) Binary<E>::write(b, T::unsafeAt(a, k));
  }
  static bool read(Cursor& c, A& out) {
    return readArray<I, E>(c, out, [](const ::Data::Array::Base::Bounds<I>& b, const std::vector<E>& es) {
      return ::Data::Array::Base::listArray<A>(b, es);
    });
  }
};
}  // namespace detail

template <class I, class E>
struct Binary<::Data::Array::Base::UArray<I, E>>
    : detail::ArrayBinary<::Data::Array::Base::UArray<I, E>, I, E> {};
template <class I, class E>
struct Binary<::Data::Array::Base::Array<I, E>> : detail::ArrayBinary<::Data::Array::Base::Array<I, E>, I, E> {};

}  // namespace Data::Binary
