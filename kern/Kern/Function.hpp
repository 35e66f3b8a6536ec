// Functions out of a fixed type E as a type constructor: FunctionF<E> names
// std::function<A(E)>; its fmap composes (the mapped function runs when the
// result is called, once per call).
#pragma once

#include <functional>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class E>
struct FunctionF {
  template <class A>
  using apply = std::function<A(E)>;
};
template <class A, class E>
struct TyCon<std::function<A(E)>> {
  using type = FunctionF<E>;
  using arg = A;
};

template <class E>
struct Functor<FunctionF<E>> : FunctorBase<Functor<FunctionF<E>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& g) {
    using B = detail::ResultOf<Fn&, TyConArg<X>>;
    return std::function<B(E)>(
        [f = std::forward<Fn>(f), g = std::forward<X>(g)](E e) -> B { return f(g(std::move(e))); });
  }
};

}  // namespace Kern
