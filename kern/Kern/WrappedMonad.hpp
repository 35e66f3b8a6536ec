// WrappedMonad<M, A>: a monad's value seen as a plain functor, its fmap
// liftM (bind, then return the mapped value); tag WrappedMonadF<M>.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class M, class A>
struct WrappedMonad {
  typename M::template apply<A> unwrapMonad;
  friend bool operator==(const WrappedMonad&, const WrappedMonad&) = default;
};

template <class M>
struct WrappedMonadF {
  template <class A>
  using apply = WrappedMonad<M, A>;
};
template <class M, class A>
struct TyCon<WrappedMonad<M, A>> {
  using type = WrappedMonadF<M>;
  using arg = A;
};

// liftM(f, m): m bound, each value returned mapped.
template <class Fn, class MA>
[[nodiscard]] auto liftM(Fn f, const MA& m) {
  using M = TyConOf<MA>;
  return Monad<M>::bind(m, [f = std::move(f)](const auto& a) { return Applicative<M>::pure(std::invoke(f, a)); });
}

template <class M>
struct Functor<WrappedMonadF<M>> : FunctorBase<Functor<WrappedMonadF<M>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    auto m = liftM(std::forward<Fn>(f), x.unwrapMonad);
    return WrappedMonad<M, TyConArg<decltype(m)>>{std::move(m)};
  }
};

}  // namespace Kern
