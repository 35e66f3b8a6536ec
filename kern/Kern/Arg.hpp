// Arg: a value with a key; Arg's order and equality look at the key only, so
// that the minimum of Args is the value at the least key. Tag ArgF<E>.
#pragma once

#include <compare>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class E, class A>
struct Arg {
  E key;
  A value;
  friend bool operator==(const Arg& a, const Arg& b) { return a.key == b.key; }
  friend auto operator<=>(const Arg& a, const Arg& b) { return a.key <=> b.key; }
};

template <class E>
struct ArgF {
  template <class A>
  using apply = Arg<E, A>;
};
template <class E, class A>
struct TyCon<Arg<E, A>> {
  using type = ArgF<E>;
  using arg = A;
};

template <class E>
struct Functor<ArgF<E>> : FunctorBase<Functor<ArgF<E>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, TyConArg<X>>>;
    return Arg<E, B>{x.key, std::invoke(f, detail::fwdLike<X>(x.value))};
  }
};

}  // namespace Kern
