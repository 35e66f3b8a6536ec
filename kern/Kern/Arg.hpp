// Arg: a value with a key; Arg's order and equality look at the key only, so
// that the minimum of Args is the value at the least key. Tag ArgF<E>, and
// Arg2F as a bifunctor over the key and the value.
#pragma once

#include <compare>
#include <utility>

#include <Kern/Bifunctor.hpp>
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

struct Arg2F {
  template <class E, class A>
  using apply = Arg<E, A>;
};
template <class E, class A>
struct TyCon2<Arg<E, A>> {
  using type = Arg2F;
  using first = E;
  using second = A;
};
template <>
struct Bifunctor<Arg2F> : BifunctorBase<Bifunctor<Arg2F>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename T::first>>;
    using D = detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>;
    C c = std::invoke(f, detail::fwdLike<X>(x.key));
    return Arg<C, D>{std::move(c), std::invoke(g, detail::fwdLike<X>(x.value))};
  }
};

}  // namespace Kern
