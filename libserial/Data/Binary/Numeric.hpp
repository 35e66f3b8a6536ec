// The Binary interface of fractions, fixed-point numbers, complex numbers,
// the empty type and libgrid's arrays.
//
// An array is its lower bound, its upper bound, the 8-byte count of its
// elements and the elements in offset order. The reader refuses a count that
// is not the range size of the bounds (computed in 128 bits), so an array
// read is never padded, cut short or larger than the input that holds it.
// A fraction with a zero denominator fails the decoding; a negative one
// reads as the same value with a positive denominator, and fails where the
// type has no such form (a denominator or numerator that would be the
// negation of the type's minimum).
#pragma once

#include <algorithm>
#include <complex>
#include <optional>

#include <Data/Array/Base.hpp>
#include <Data/Binary/Class.hpp>
#include <Kern/Exception.hpp>
#include <Kern/Int128.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Rational.hpp>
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

namespace detail {
// n / d (d not 0) reduced with a positive denominator, when T holds that
// form. Ratio::ratio reduces before it moves the signs, so it wraps only
// where T has no such form: a denominator, or a numerator of a positive
// value, that is the negation of the type's minimum.
template <class T>
std::optional<Kern::Num::Ratio<T>> positiveRatio(T n, T d) {
  const auto q = Kern::Num::Ratio<T>::ratio(n, d);
  if constexpr (std::is_signed_v<T>)
    if (q.denominator() < 0 || ((n < 0) == (d < 0) && q.numerator() < 0)) return std::nullopt;
  return q;
}
}  // namespace detail

// A fraction of a machine integer type: the numerator, then the denominator.
template <class T>
requires std::is_integral_v<T>
struct Binary<Kern::Num::Ratio<T>> {
  using Q = Kern::Num::Ratio<T>;
  static void write(BuildState& b, const Q& q) {
    Binary<T>::write(b, q.numerator());
    Binary<T>::write(b, q.denominator());
  }
  static bool read(Cursor& c, Q& out) {
    return detail::readThen<std::pair<T, T>>(c, out, [](Cursor& c2, std::pair<T, T>&& p, Q& o, bool) {
      if (p.second == 0) return c2.fail("Ratio has zero denominator");
      const std::optional<Q> q = detail::positiveRatio(p.first, p.second);
      if (!q) return c2.fail("Ratio has negative denominator");
      o = *q;
      return true;
    });
  }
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

// The array always takes the size of its bounds: a short count leaves the
// trailing slots empty, a long one has its surplus read and dropped. Empty
// slots cost memory that no input paid for, so bounds that leave more than
// the decoding's budget has left (`unpaidAllowance`) are refused.

// Bounds, then the counted elements, handed to build(bounds, elements).
template <class I, class E, class A, class Build>
bool readArray(Cursor& c, A& out, Build build) {
  using Bnd = std::pair<I, I>;
  return readThen<Bnd>(c, out, [build](Cursor& c2, Bnd&& bounds, A& o, bool) {
    const ::Data::Array::Base::Bounds<I> b{bounds.first, bounds.second};
    return readThen<std::vector<E>>(c2, o, [build, b](Cursor& c3, std::vector<E>&& es, A& o2, bool) {
      Kern::Int128 size;
      try {
        size = rangeSize128(b);
      } catch (const Kern::ErrorCall& e) {  // bounds whose size has no machine integer
        return c3.fail(e.what());
      }
      const Kern::Int128 empty = size - static_cast<Kern::Int128>(es.size());
      if (empty > 0) {
        if (empty > c3.unpaidLeft()) return c3.fail(arrayCountMismatch(static_cast<std::int64_t>(es.size()), size));
        c3.unpaid += static_cast<std::int64_t>(empty);
      }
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
    // The count of what follows: the bounds' size for every array but the
    // empty one of an index type with no empty range (the unit).
    writeBE(b, static_cast<std::int64_t>(a.count));
    for (std::int64_t k = 0; k < a.count; ++k) Binary<E>::write(b, T::unsafeAt(a, k));
  }
  static bool read(Cursor& c, A& out) {
    return readArray<I, E>(c, out, [](const ::Data::Array::Base::Bounds<I>& b, const std::vector<E>& es) {
      if constexpr (requires { out.elems; }) {
        // Boxed: the empty slots hold the placeholder of a fresh mutable
        // array, which raises "MArray: undefined array element" when read.
        ::Data::Array::Base::Int n;
        auto cells = ::Data::Array::Base::detail::newCells<E>(b, n, false);
        const std::size_t k = std::min(es.size(), static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < k; ++i) cells->cells[i].emplace(es[i]);
        return A{b.first, b.second, n, std::move(cells)};
      } else {
        return ::Data::Array::Base::listArray<A>(b, es);  // zeros in the empty slots
      }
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
