// Complex<A>: a real and an imaginary part of any type, both always
// evaluated; tag ComplexF, whose fmap maps both parts, the real one first.
#pragma once

#include <compare>
#include <functional>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Complex {
  A realPart;
  A imagPart;
  friend bool operator==(const Complex&, const Complex&) = default;
};

struct ComplexF {
  template <class A>
  using apply = Complex<A>;
};
template <class A>
struct TyCon<Complex<A>> {
  using type = ComplexF;
  using arg = A;
};
template <>
struct Functor<ComplexF> : FunctorBase<Functor<ComplexF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    B re = std::invoke(f, x.realPart);
    return Complex<B>{std::move(re), std::invoke(f, x.imagPart)};
  }
};

}  // namespace Kern
