// Functor transformers as values, with their tags and Functor:
//   Backwards<F, A>   an F<A> whose effects run in the other order   BackwardsF<F>
//   Reverse<F, A>     an F<A> folded and traversed the other way     ReverseF<F>
//   ReaderT<E, G, A>  a function from E to G<A>                      ReaderTF<E, G>
// Each maps through F's (G's) Functor; ReaderT's fmap maps when called.
#pragma once

#include <functional>
#include <utility>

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

}  // namespace Kern
