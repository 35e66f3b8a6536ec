// Alt for kern's adaptors and the monoid First and Last:
//
//   WrappedMonad<M>    mplus of the monad's MonadPlus; some and many the
//                      defaults over it ((:) <$> v binds v and returns)
//   WrappedArrow<P,B>  <+> of the arrow's ArrowPlus; the defaults over it
//   FirstMonoid        x if it holds a value, else y (x looked at first); the
//                      defaults over the optional value's <*>, whatever
//                      applicative the caller names
//   LastMonoid         y if it holds a value, else x (y looked at first);
//                      some v is [a] for a present a, absent for an absent
//                      one; many is present [] without looking at v
#pragma once

#include <vector>

#include <Kern/Alternative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/WrappedArrow.hpp>
#include <Kern/WrappedMonad.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Wrapped.hpp>

namespace Data::Functor::Alt {

template <class M>
struct Alt<Kern::WrappedMonadF<M>> : AltBase<Alt<Kern::WrappedMonadF<M>>, Kern::WrappedMonadF<M>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return {Kern::MonadPlus<M>::mplus(forced(x).unwrapMonad, forced(y).unwrapMonad)};
  }
};

template <class P, class B>
struct Alt<Kern::WrappedArrowF<P, B>> : AltBase<Alt<Kern::WrappedArrowF<P, B>>, Kern::WrappedArrowF<P, B>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return {Kern::ArrowPlus<P>::plusArrow(forced(x).unwrapArrow, forced(y).unwrapArrow)};
  }
};

template <>
struct Alt<Kern::FirstMonoidF> : AltOwnRepetitions<Alt<Kern::FirstMonoidF>, Kern::FirstMonoidF> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    const auto& a = forced(x);
    if (a.value) return a;
    return forced(y);
  }
};

template <>
struct Alt<Kern::LastMonoidF> : AltBase<Alt<Kern::LastMonoidF>, Kern::LastMonoidF> {
  template <class X, class Y>
  static detail::Plain<Y> alt(const X& x, const Y& y) {
    const auto& b = forced(y);
    if (b.value) return b;
    return forced(x);
  }
  template <class App = Kern::LastMonoidF, class V>
  static auto some(const V& v) {
    using L = std::vector<detail::Arg<V>>;
    const auto& a = forced(v).value;
    if (!a) return Kern::LastMonoid<L>{};
    return Kern::LastMonoid<L>{L{*a}};
  }
  template <class App = Kern::LastMonoidF, class V>
  static auto many(const V&) {
    using L = std::vector<detail::Arg<V>>;
    return Kern::LastMonoid<L>{L{}};
  }
};

}  // namespace Data::Functor::Alt
