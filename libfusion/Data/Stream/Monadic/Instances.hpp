// The type-constructor interfaces of the stream library: Functor of Step
// (over the element, for one state type), Functor, Applicative and Monad of
// Box, and Functor of erased streams (fmap is map, mapConst is <$).
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Stream/Monadic/Any.hpp>
#include <Data/Stream/Monadic/Core.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>

namespace Data::Stream::Monadic {

template <class S>
struct StepF {
  template <class A>
  using apply = Step<A, S>;
};

template <class M>
struct AnyStreamF {
  template <class A>
  using apply = AnyStream<M, A>;
};

}  // namespace Data::Stream::Monadic

namespace Kern {

template <class A, class S>
struct TyCon<Data::Stream::Monadic::Step<A, S>> {
  using type = Data::Stream::Monadic::StepF<S>;
  using arg = A;
};

template <class M, class A>
struct TyCon<Data::Stream::Monadic::AnyStream<M, A>> {
  using type = Data::Stream::Monadic::AnyStreamF<M>;
  using arg = A;
};

// Yield x s gives Yield (f x) s, f x deferred over a Lazy element; Skip and
// Done are passed on.
template <class S>
struct Functor<Data::Stream::Monadic::StepF<S>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& o) {
    namespace SM = Data::Stream::Monadic;
    using A = typename std::remove_cvref_t<X>::element_type;
    using B = Kern::DeferredOf<A, Fn, const A&>;
    using Out = SM::Step<B, S>;
    if (o.isYield()) return Out(SM::Yield<B, S>{Kern::deferTo<B>(f, o.yield().element), o.yield().state});
    if (o.isSkip()) return Out(SM::Skip<S>{o.skip().state});
    return Out(SM::Done{});
  }
  template <class B, class X>
  static auto mapConst(const B& b, X&& o) {
    namespace SM = Data::Stream::Monadic;
    using Out = SM::Step<B, S>;
    if (o.isYield()) return Out(SM::Yield<B, S>{b, o.yield().state});
    if (o.isSkip()) return Out(SM::Skip<S>{o.skip().state});
    return Out(SM::Done{});
  }
};

template <class M>
struct Functor<Data::Stream::Monadic::AnyStreamF<M>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& s) {
    return Data::Stream::Monadic::erase(Data::Stream::Monadic::map(std::forward<Fn>(f), std::forward<X>(s)));
  }
  template <class B, class X>
  static auto mapConst(const B& b, X&& s) {
    return Data::Stream::Monadic::erase(Data::Stream::Monadic::mapConst(b, std::forward<X>(s)));
  }
};

template <>
struct Functor<Data::Stream::Monadic::BoxF> : FunctorBase<Functor<Data::Stream::Monadic::BoxF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& b) {
    using A = std::remove_cvref_t<decltype(b.unBox)>;
    using B = Kern::DeferredOf<A, Fn, const A&>;
    return Data::Stream::Monadic::Box<B>{Kern::deferTo<B>(f, b.unBox)};
  }
};

// liftA2 f ba mkb: f applied to both contents, deferred when either is a Lazy.
template <>
struct Applicative<Data::Stream::Monadic::BoxF> : ApplicativeBase<Applicative<Data::Stream::Monadic::BoxF>> {
  template <class X>
  static auto pure(X&& x) {
    return Data::Stream::Monadic::Box<std::decay_t<X>>{std::forward<X>(x)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& ba, MkB&& mkb) {
    auto bb = mkb();
    using A = std::remove_cvref_t<decltype(ba.unBox)>;
    using B = std::remove_cvref_t<decltype(bb.unBox)>;
    using R = Kern::DeferredIf<Kern::anyLazy<A, B>, std::invoke_result_t<Fn&, const A&, const B&>>;
    return Data::Stream::Monadic::Box<R>{Kern::deferTo<R>(f, ba.unBox, std::move(bb.unBox))};
  }
};

// b >>= k: k applied to the content, which is not forced.
template <>
struct Monad<Data::Stream::Monadic::BoxF> {
  template <class MA, class Fn>
  static auto bind(MA&& b, Fn&& k) {
    return std::invoke(std::forward<Fn>(k), std::forward<MA>(b).unBox);
  }
};

}  // namespace Kern
