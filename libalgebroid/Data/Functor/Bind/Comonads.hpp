// Apply for libcoalg's comonad transformers and co-Kleisli arrows (none has
// a Bind):
//   EnvT e w     environments joined e1 <> e2, the structures with w's <.>
//   StoreT s w   positions joined s1 <> s2; the accessor read at a position
//                reads both operands' accessors at that same position
//   TracedT m w  the one trace handed to both operands' functions (m needs
//                no Semigroup)
//   Cokleisli w  both arrows read the same structure; .> never runs the
//                left arrow, <. never the right one
// EnvT and StoreT force both operands, the first first, and return fields
// that are deferred: neither <> nor w's <.> runs until a field is demanded.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad/Cokleisli.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
// S f g p = f p (g p), over the functions of an argument P.
template <class P>
struct ReadBoth {
  template <class G>
  auto operator()(const G& f) const {
    return [f](const auto& g) {
      using B = std::remove_cvref_t<std::invoke_result_t<std::invoke_result_t<const G&, P>, decltype(g(std::declval<P>()))>>;
      return std::function<B(P)>([f, g](P p) { return std::invoke(f(p), g(p)); });
    };
  }
};
template <class W>
auto joined(const Kern::Lazy<W>& a, const Kern::Lazy<W>& b) {
  return Kern::Lazy<W>::defer([a, b] { return Kern::Semigroup<W>::sappend(*a, *b); });
}
}  // namespace detail

template <class E, class W>
struct Apply<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : ApplyBase<Apply<Control::Comonad::Trans::Env::EnvTF<E, W>>, Control::Comonad::Trans::Env::EnvTF<E, W>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf0, const MX& mx0) {
    const auto& mf = forced(mf0);
    const auto& mx = forced(mx0);
    using R = decltype(Apply<W>::ap(*mf.lower, mx.lower));
    return Control::Comonad::Trans::Env::EnvT<E, W, Kern::TyConArg<R>>{
        detail::joined(mf.env, mx.env),
        Kern::Lazy<R>::defer([a = mf.lower, b = mx.lower] { return Apply<W>::ap(*a, b); })};
  }
};

template <class S, class W>
struct Apply<Control::Comonad::Trans::Store::StoreTF<S, W>>
    : ApplyBase<Apply<Control::Comonad::Trans::Store::StoreTF<S, W>>, Control::Comonad::Trans::Store::StoreTF<S, W>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf0, const MX& mx0) {
    const auto& mf = forced(mf0);
    const auto& mx = forced(mx0);
    auto run = [a = mf.accessor, b = mx.accessor] {
      return Apply<W>::ap(Kern::Functor<W>::fmap(detail::ReadBoth<S>{}, *a), b);
    };
    using R = std::invoke_result_t<decltype(run)&>;
    using B = std::invoke_result_t<Kern::TyConArg<R>, S>;
    return Control::Comonad::Trans::Store::StoreT<S, W, B>{Kern::Lazy<R>::defer(std::move(run)),
                                                           detail::joined(mf.position, mx.position)};
  }
};

template <class M, class W>
struct Apply<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : ApplyBase<Apply<Control::Comonad::Trans::Traced::TracedTF<M, W>>,
                Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    auto r = Apply<W>::ap(Kern::Functor<W>::fmap(detail::ReadBoth<M>{}, forced(mf).runTracedT), forced(mx).runTracedT);
    using B = std::invoke_result_t<Kern::TyConArg<decltype(r)>, M>;
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{std::move(r)};
  }
};

template <class W, class A>
struct Apply<Control::Comonad::CokleisliResultF<W, A>>
    : detail::ProjectingApply<Apply<Control::Comonad::CokleisliResultF<W, A>>, Control::Comonad::CokleisliResultF<W, A>> {
  using Context = typename W::template apply<A>;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn h, const FA& a, const FB& b) {
    using C = detail::Lift2<Fn, FA, FB>;
    return Control::Comonad::Cokleisli<W, A, C>{
        [h = std::move(h), a = forced(a), b = forced(b)](const Context& w) { return std::invoke(h, a(w), b(w)); }};
  }
};

}  // namespace Data::Functor::Bind::Class
