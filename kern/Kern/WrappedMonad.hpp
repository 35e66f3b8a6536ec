// WrappedMonad<M, A>: a monad's value seen as a plain functor, its fmap
// liftM (bind, then return the mapped value); tag WrappedMonadF<M>. Its
// Applicative is the monad's: pure is return, liftA2 binds the first, then
// the second.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <Kern/Applicative.hpp>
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

template <class M>
struct Applicative<WrappedMonadF<M>> : ApplicativeBase<Applicative<WrappedMonadF<M>>> {
  template <class A>
  static auto pure(A&& a) {
    auto m = Applicative<M>::pure(std::forward<A>(a));
    return WrappedMonad<M, TyConArg<decltype(m)>>{std::move(m)};
  }
  // The second operand is made when the first gives a value, once (kern's
  // monads bind at once, so mkb is still alive then).
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    std::optional<detail::Made<MkB>> made;
    auto m = Monad<M>::bind(fa.unwrapMonad, [&](const auto& a) {
      if (!made) made.emplace(std::invoke(mkb));
      return Monad<M>::bind(made->unwrapMonad, [&f, &a](const auto& b) { return Applicative<M>::pure(std::invoke(f, a, b)); });
    });
    return WrappedMonad<M, TyConArg<decltype(m)>>{std::move(m)};
  }
};

}  // namespace Kern
