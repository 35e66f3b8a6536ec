// The identity transformer over a type constructor W: IdentityT<W, A> wraps
// a W<A> and adds nothing; tag IdentityTF<W>, mapped by W's Functor.
#pragma once

#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class W, class A>
struct IdentityT {
  typename W::template apply<A> runIdentityT;
  friend bool operator==(const IdentityT&, const IdentityT&) = default;
};

template <class W>
struct IdentityTF {
  template <class A>
  using apply = IdentityT<W, A>;
};
template <class W, class A>
struct TyCon<IdentityT<W, A>> {
  using type = IdentityTF<W>;
  using arg = A;
};

template <class W>
struct Functor<IdentityTF<W>> : FunctorBase<Functor<IdentityTF<W>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return IdentityT<W, B>{Functor<W>::fmap(std::forward<Fn>(f), x.runIdentityT)};
  }
};

}  // namespace Kern
