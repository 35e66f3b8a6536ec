// Functor transformers as values, with their tags and Functor:
//   Backwards<F, A>   an F<A> whose effects run in the other order   BackwardsF<F>
//   Reverse<F, A>     an F<A> folded and traversed the other way     ReverseF<F>
//   ReaderT<E, G, A>  a function from E to G<A>                      ReaderTF<E, G>
//   Lift<F, A>        Pure a pure value, or Other an F<A>            LiftF<F>
//   Constant<W, A>    a W and no A: Const<W, A> itself              ConstantF<W>
// Each maps through F's (G's) Functor; ReaderT's fmap maps when called.
#pragma once

#include <functional>
#include <utility>
#include <variant>

#include <Kern/Const.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F, class A>
struct Backwards {
  typename F::template apply<A> forwards;
  friend bool operator==(const Backwards&, const Backwards&) = default;
};
template <class F, class A>
struct Reverse {
  typename F::template apply<A> getReverse;
  friend bool operator==(const Reverse&, const Reverse&) = default;
};
template <class E, class G, class A>
struct ReaderT {
  std::function<typename G::template apply<A>(E)> runReaderT;
};

// Pure first, as the constructors are ordered.
template <class F, class A>
struct Lift {
  using Other = typename F::template apply<A>;
  std::variant<A, Other> v;
  [[nodiscard]] static Lift pure(A a) { return {std::variant<A, Other>(std::in_place_index<0>, std::move(a))}; }
  [[nodiscard]] static Lift other(Other fa) { return {std::variant<A, Other>(std::in_place_index<1>, std::move(fa))}; }
  [[nodiscard]] bool isPure() const noexcept { return v.index() == 0; }
  [[nodiscard]] const A& fromPure() const { return std::get<0>(v); }
  [[nodiscard]] const Other& fromOther() const { return std::get<1>(v); }
  friend bool operator==(const Lift&, const Lift&) = default;
};
// The constant functor of the transformers is Const itself.
template <class W, class A>
using Constant = Const<W, A>;

template <class F>
struct BackwardsF {
  template <class A>
  using apply = Backwards<F, A>;
};
template <class F>
struct ReverseF {
  template <class A>
  using apply = Reverse<F, A>;
};
template <class E, class G>
struct ReaderTF {
  template <class A>
  using apply = ReaderT<E, G, A>;
};
template <class F>
struct LiftF {
  template <class A>
  using apply = Lift<F, A>;
};
template <class W>
using ConstantF = ConstF<W>;
template <class F, class A>
struct TyCon<Lift<F, A>> {
  using type = LiftF<F>;
  using arg = A;
};
template <class F, class A>
struct TyCon<Backwards<F, A>> {
  using type = BackwardsF<F>;
  using arg = A;
};
template <class F, class A>
struct TyCon<Reverse<F, A>> {
  using type = ReverseF<F>;
  using arg = A;
};
template <class E, class G, class A>
struct TyCon<ReaderT<E, G, A>> {
  using type = ReaderTF<E, G>;
  using arg = A;
};

template <class F>
struct Functor<BackwardsF<F>> : FunctorBase<Functor<BackwardsF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return Backwards<F, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<F>::fmap(std::forward<Fn>(f), x.forwards)};
  }
};
template <class F>
struct Functor<ReverseF<F>> : FunctorBase<Functor<ReverseF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return Reverse<F, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<F>::fmap(std::forward<Fn>(f), x.getReverse)};
  }
};
template <class E, class G>
struct Functor<ReaderTF<E, G>> : FunctorBase<Functor<ReaderTF<E, G>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return ReaderT<E, G, B>{[f = std::move(f), r = x.runReaderT](E e) { return Functor<G>::fmap(f, r(std::move(e))); }};
  }
};
template <class F>
struct Functor<LiftF<F>> : FunctorBase<Functor<LiftF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    using R = Lift<F, detail::ResultOf<Fn&, const TyConArg<X>&>>;
    if (x.isPure()) return R::pure(std::invoke(f, x.fromPure()));
    return R::other(Functor<F>::fmap(std::forward<Fn>(f), x.fromOther()));
  }
};

}  // namespace Kern
