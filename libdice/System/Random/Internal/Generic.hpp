// Uniform values of types with a generic representation, of finite types
// (one index below the number of values), of tuples and of the unit.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>
#include <variant>

#include <Kern/Generic.hpp>
#include <System/Random/GFinite.hpp>
#include <System/Random/Internal/Uniform.hpp>

namespace System::Random {

// An index below the count: Shift keeps the low bits of the drawn words,
// Card scales them by multiply and reject.
template <StatefulGen H>
Kern::Num::Integer uniformIndexM(const Cardinality& c, H& h) {
  using Kern::Num::Integer;
  if (c.isShift()) {
    const std::int64_t n = c.exponent();
    if (n <= 64) {
      const std::uint64_t r = n == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
      return Kern::Num::integerFromWord64Raw(detail::uniformMaskedWord64M(r, h));
    }
    const Integer x = detail::uniformWords(std::uint64_t(n + 63) / 64, detail::wordSource(h));
    return x & ((Integer(1) << std::uint64_t(n)) - Integer(1));
  }
  const Integer& k = c.card();
  if (k <= (Integer(1) << 64)) {
    const std::uint64_t r = Kern::Num::integerToWord64Raw(k) - 1;
    return Kern::Num::integerFromWord64Raw(detail::uniformMaskedWord64M(r, h));
  }
  return detail::uniformBelow(k, detail::wordSource(h));
}

// A value of a finite type: one index, numbered by its Finite implementation.
template <class T, StatefulGen H>
T uniformViaFiniteM(H& h) {
  const Kern::Num::Integer i = uniformIndexM(Finite<T>::cardinality(), h);
  return Finite<T>::toFinite(i);
}

// The pieces: fields by their own Uniform, left before right; a sum as one
// index over all its values.
template <class R, class = void>
struct GUniform;

template <>
struct GUniform<Kern::GenericRep::U1> {
  template <StatefulGen H>
  static Kern::GenericRep::U1 guniformM(H&) {
    return {};
  }
};
template <class F, class Meta>
struct GUniform<Kern::GenericRep::M1<F, Meta>> {
  template <StatefulGen H>
  static Kern::GenericRep::M1<F, Meta> guniformM(H& h) {
    return {GUniform<F>::guniformM(h)};
  }
};
template <class T>
struct GUniform<Kern::GenericRep::K1<T>> {
  template <StatefulGen H>
  static Kern::GenericRep::K1<T> guniformM(H& h) {
    return {Uniform<T>::uniformM(h)};
  }
};
template <class F, class G>
struct GUniform<Kern::GenericRep::Prod<F, G>> {
  template <StatefulGen H>
  static Kern::GenericRep::Prod<F, G> guniformM(H& h) {
    auto left = GUniform<F>::guniformM(h);
    auto right = GUniform<G>::guniformM(h);
    return {std::move(left), std::move(right)};
  }
};
template <class F, class G>
struct GUniform<Kern::GenericRep::Sum<F, G>> {
  template <StatefulGen H>
  static Kern::GenericRep::Sum<F, G> guniformM(H& h) {
    using S = Kern::GenericRep::Sum<F, G>;
    const Cardinality count =
        Cardinality::Card(GFinite<F>::gcardinality().toInteger() + GFinite<G>::gcardinality().toInteger());
    const Kern::Num::Integer i = uniformIndexM(count, h);
    return GFinite<S>::toGFinite(i);
  }
};

// The default for a type with a generic representation.
template <Kern::HasGeneric T>
struct Uniform<T> {
  template <StatefulGen H>
  static T uniformM(H& h) {
    return Kern::Generic<T>::to(GUniform<typename Kern::Generic<T>::Rep>::guniformM(h));
  }
};

// Tuples of 2 to 7: the components first to last.
template <class... A>
struct Uniform<std::tuple<A...>, std::enable_if_t<(sizeof...(A) >= 2 && sizeof...(A) <= 7)>> {
  template <StatefulGen H>
  static std::tuple<A...> uniformM(H& h) {
    // Braced initialisation evaluates its elements in order.
    return std::tuple<A...>{Uniform<A>::uniformM(h)...};
  }
};
template <class A, class B>
struct Uniform<std::pair<A, B>> {
  template <StatefulGen H>
  static std::pair<A, B> uniformM(H& h) {
    A a = Uniform<A>::uniformM(h);
    B b = Uniform<B>::uniformM(h);
    return {std::move(a), std::move(b)};
  }
};

template <>
struct Uniform<std::monostate> {
  template <StatefulGen H>
  static std::monostate uniformM(H&) {
    return {};
  }
};
template <>
struct UniformRange<std::monostate> {
  template <StatefulGen H>
  static std::monostate uniformRM(std::monostate, std::monostate, H&) {
    return {};
  }
};

}  // namespace System::Random
