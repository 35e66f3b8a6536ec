// Apply and Bind for the layers of Kern/Layers.hpp over any base context:
// ReaderT, IdentityT, MaybeT, ExceptT, ContT, and the state and output
// layers in their strict, lazy and continuation-passing forms (StateT,
// LazyStateT, WriterT, LazyWriterT, CPSWriterT, RWST, LazyRWST, CPSRWST).
// Their Functor is here too (fmap through the layer).
//
// Actions are callables, so the front ends take the tag:
// apF<Kern::Layers::StateT<int, Kern::Layers::IO>>(mf, mx). The left
// operand's effects run first (ContT: the right computation runs inside the
// left one's continuation); MaybeT's Nothing and ExceptT's Left stop the
// sequence, the right operand not run; the environment reaches both; the state (and, in the continuation-passing
// forms, the output so far) runs from the left operand into the right one;
// outputs meet as w1 <> w2, the left's first. <.> is the left's value
// applied to the right's, sequenced by the layer's own bind, so the lazy
// forms force no result tuple: the combined value is a deferred application
// and states and outputs are passed on as the handles they are. In the lazy
// forms a continuation of >>- receives the value as a Kern::Lazy.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Lazy.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Bind::Class::detail {
template <class T>
inline constexpr bool lazyLayer = false;
template <class S, class M>
inline constexpr bool lazyLayer<Kern::Layers::LazyStateT<S, M>> = true;
template <class W, class M>
inline constexpr bool lazyLayer<Kern::Layers::LazyWriterT<W, M>> = true;
template <class R, class W, class S, class M>
inline constexpr bool lazyLayer<Kern::Layers::LazyRWST<R, W, S, M>> = true;

// g applied to a: at once in the strict forms, deferred in the lazy ones.
template <class T, class G, class A>
auto applyValue(const G& g, const A& a) {
  if constexpr (lazyLayer<T>)
    return Kern::delay([g, a] { return std::invoke(*g, *a); });
  else
    return std::invoke(g, a);
}

template <class T>
struct LayerFunctor : Kern::FunctorBase<LayerFunctor<T>> {
  template <class Fn, class X>
  static auto fmap(Fn f, X x) {
    if constexpr (lazyLayer<T>)
      return Kern::Layers::fmap<T>([f = std::move(f)](const auto& a) { return a.map(f); }, std::move(x));
    else
      return Kern::Layers::fmap<T>(std::move(f), std::move(x));
  }
};

template <class T>
struct LayerApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(MF mf, MX mx) {
    return Kern::Layers::bind<T>(std::move(mf), [mx = std::move(mx)](const auto& g, auto&&... ins) -> decltype(auto) {
      return Kern::Layers::mapRun<T>(mx, [&g](const auto& a) { return applyValue<T>(g, a); },
                                     std::forward<decltype(ins)>(ins)...);
    });
  }
  // The lazy forms pass the handles on: a function of a value would force
  // the values it ignores.
  template <class MA, class MB>
  static auto apRight(const MA& a, const MB& b) {
    if constexpr (lazyLayer<T>)
      return Kern::Layers::then<T>(a, b);
    else
      return ApplyBase<Apply<T>, T>::apRight(a, b);
  }
  template <class MA, class MB>
  static auto apLeft(const MA& a, const MB& b) {
    if constexpr (lazyLayer<T>)
      return Kern::Layers::bind<T>(a, [b](const auto& x, auto&&... ins) -> decltype(auto) {
        return Kern::Layers::mapRun<T>(b, [&x](const auto&) { return x; }, std::forward<decltype(ins)>(ins)...);
      });
    else
      return ApplyBase<Apply<T>, T>::apLeft(a, b);
  }
  template <class Fn, class MA, class MB>
  static auto liftF2(Fn h, const MA& a, const MB& b) {
    if constexpr (lazyLayer<T>)
      return Kern::Layers::bind<T>(a, [h = std::move(h), b](const auto& x, auto&&... ins) -> decltype(auto) {
        return Kern::Layers::mapRun<T>(
            b, [&](const auto& y) { return Kern::delay([h, x, y] { return std::invoke(h, *x, *y); }); },
            std::forward<decltype(ins)>(ins)...);
      });
    else
      return ApplyBase<Apply<T>, T>::liftF2(std::move(h), a, b);
  }
};

template <class T>
struct LayerBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(MA m, K k) {
    return Kern::Layers::bind<T>(std::move(m), [k = std::move(k)](const auto& x, auto&&... ins) -> decltype(auto) {
      return std::invoke(k, x)(std::forward<decltype(ins)>(ins)...);
    });
  }
  // The outer action, then the action it gave, from where the outer one left off.
  template <class MM>
  static auto join(MM mm) {
    return Kern::Layers::bind<T>(std::move(mm), [](const auto& inner, auto&&... ins) -> decltype(auto) {
      return Kern::whnf(inner)(std::forward<decltype(ins)>(ins)...);
    });
  }
};
}  // namespace Data::Functor::Bind::Class::detail

namespace Kern {
template <class R, class M>
struct Functor<Layers::ReaderT<R, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::ReaderT<R, M>> {};
template <class M>
struct Functor<Layers::IdentityT<M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::IdentityT<M>> {};
template <class M>
struct Functor<Layers::MaybeT<M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::MaybeT<M>> {};
template <class E, class M>
struct Functor<Layers::ExceptT<E, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::ExceptT<E, M>> {};
template <class R, class M>
struct Functor<Layers::ContT<R, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::ContT<R, M>> {};
template <class S, class M>
struct Functor<Layers::StateT<S, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::StateT<S, M>> {};
template <class S, class M>
struct Functor<Layers::LazyStateT<S, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::LazyStateT<S, M>> {};
template <class W, class M>
struct Functor<Layers::WriterT<W, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::WriterT<W, M>> {};
template <class W, class M>
struct Functor<Layers::LazyWriterT<W, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::LazyWriterT<W, M>> {};
template <class W, class M>
struct Functor<Layers::CPSWriterT<W, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::CPSWriterT<W, M>> {};
template <class R, class W, class S, class M>
struct Functor<Layers::RWST<R, W, S, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::RWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Functor<Layers::LazyRWST<R, W, S, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::LazyRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Functor<Layers::CPSRWST<R, W, S, M>> : ::Data::Functor::Bind::Class::detail::LayerFunctor<Layers::CPSRWST<R, W, S, M>> {};
}  // namespace Kern

namespace Data::Functor::Bind::Class {
template <class R, class M>
struct Apply<Kern::Layers::ReaderT<R, M>> : detail::LayerApply<Kern::Layers::ReaderT<R, M>> {};
template <class R, class M>
struct Bind<Kern::Layers::ReaderT<R, M>> : detail::LayerBind<Kern::Layers::ReaderT<R, M>> {};
template <class M>
struct Apply<Kern::Layers::IdentityT<M>> : detail::LayerApply<Kern::Layers::IdentityT<M>> {};
template <class M>
struct Bind<Kern::Layers::IdentityT<M>> : detail::LayerBind<Kern::Layers::IdentityT<M>> {};
template <class M>
struct Apply<Kern::Layers::MaybeT<M>> : detail::LayerApply<Kern::Layers::MaybeT<M>> {};
template <class M>
struct Bind<Kern::Layers::MaybeT<M>> : detail::LayerBind<Kern::Layers::MaybeT<M>> {};
template <class E, class M>
struct Apply<Kern::Layers::ExceptT<E, M>> : detail::LayerApply<Kern::Layers::ExceptT<E, M>> {};
template <class E, class M>
struct Bind<Kern::Layers::ExceptT<E, M>> : detail::LayerBind<Kern::Layers::ExceptT<E, M>> {};
template <class R, class M>
struct Apply<Kern::Layers::ContT<R, M>> : detail::LayerApply<Kern::Layers::ContT<R, M>> {};
template <class R, class M>
struct Bind<Kern::Layers::ContT<R, M>> : detail::LayerBind<Kern::Layers::ContT<R, M>> {};
template <class S, class M>
struct Apply<Kern::Layers::StateT<S, M>> : detail::LayerApply<Kern::Layers::StateT<S, M>> {};
template <class S, class M>
struct Bind<Kern::Layers::StateT<S, M>> : detail::LayerBind<Kern::Layers::StateT<S, M>> {};
template <class S, class M>
struct Apply<Kern::Layers::LazyStateT<S, M>> : detail::LayerApply<Kern::Layers::LazyStateT<S, M>> {};
template <class S, class M>
struct Bind<Kern::Layers::LazyStateT<S, M>> : detail::LayerBind<Kern::Layers::LazyStateT<S, M>> {};
template <class W, class M>
struct Apply<Kern::Layers::WriterT<W, M>> : detail::LayerApply<Kern::Layers::WriterT<W, M>> {};
template <class W, class M>
struct Bind<Kern::Layers::WriterT<W, M>> : detail::LayerBind<Kern::Layers::WriterT<W, M>> {};
template <class W, class M>
struct Apply<Kern::Layers::LazyWriterT<W, M>> : detail::LayerApply<Kern::Layers::LazyWriterT<W, M>> {};
template <class W, class M>
struct Bind<Kern::Layers::LazyWriterT<W, M>> : detail::LayerBind<Kern::Layers::LazyWriterT<W, M>> {};
template <class W, class M>
struct Apply<Kern::Layers::CPSWriterT<W, M>> : detail::LayerApply<Kern::Layers::CPSWriterT<W, M>> {};
template <class W, class M>
struct Bind<Kern::Layers::CPSWriterT<W, M>> : detail::LayerBind<Kern::Layers::CPSWriterT<W, M>> {};
template <class R, class W, class S, class M>
struct Apply<Kern::Layers::RWST<R, W, S, M>> : detail::LayerApply<Kern::Layers::RWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Bind<Kern::Layers::RWST<R, W, S, M>> : detail::LayerBind<Kern::Layers::RWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Apply<Kern::Layers::LazyRWST<R, W, S, M>> : detail::LayerApply<Kern::Layers::LazyRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Bind<Kern::Layers::LazyRWST<R, W, S, M>> : detail::LayerBind<Kern::Layers::LazyRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Apply<Kern::Layers::CPSRWST<R, W, S, M>> : detail::LayerApply<Kern::Layers::CPSRWST<R, W, S, M>> {};
template <class R, class W, class S, class M>
struct Bind<Kern::Layers::CPSRWST<R, W, S, M>> : detail::LayerBind<Kern::Layers::CPSRWST<R, W, S, M>> {};
}  // namespace Data::Functor::Bind::Class
