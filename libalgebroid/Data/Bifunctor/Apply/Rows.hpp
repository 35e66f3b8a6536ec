// Biapply rows: pairs, tuples of three to five components over a
// Kern::Semigroup for each leading one (joined, the first tuple's on the
// left), Kern::Arg, Const (the first operand's function on the second's
// value), Tagged, and libdyadic's Clown, Joker, Flip, WrappedBifunctor,
// Product, Biff and Tannen; the Apply of libdyadic's Join from its
// bifunctor's Biapply.
//
// Pairs' .>> returns the second operand and never looks at the first; <<.
// looks only at the second. Arg looks at both.
//
// The wrapper rows are built from the tables of what they wrap (the Apply
// or Biapply tables of the parts, as applyTable and biapplyTable give them),
// and their Bifunctor slot is libdyadic's table for the wrapper
// (Data/Bifunctor/Tables.hpp): biapplyTable<BiffF<P, F, G>>().bifunctor is
// biffBifunctor<P, F, G>(), and the defaults .>> and <<. map with its bimap.
#pragma once

#include <functional>
#include <tuple>
#include <utility>

#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tables.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <Kern/Arg.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Const.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Tuple.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
template <class X>
using First = typename Kern::TyCon2<Plain<X>>::first;
template <class X>
using Second = typename Kern::TyCon2<Plain<X>>::second;
template <class Fs, class Xs>
using BiResult1 = ResultOf<const First<Fs>&, const First<Xs>&>;
template <class Fs, class Xs>
using BiResult2 = ResultOf<const Second<Fs>&, const Second<Xs>&>;
}  // namespace detail

template <>
struct Biapply<Kern::Pair2F> : BiapplyBase<Biapply<Kern::Pair2F>, Kern::Pair2F> {
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    const auto& f = forced(fs);
    const auto& x = forced(xs);
    return std::pair<detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>(std::invoke(f.first, x.first),
                                                                           std::invoke(f.second, x.second));
  }
  template <class X, class Y>
  static detail::Plain<Y> biapRight(const X&, const Y& y) {
    return forced(y);
  }
  template <class X, class Y>
  static detail::Plain<X> biapLeft(const X& x, const Y& y) {
    (void)forced(y);
    return forced(x);
  }
};

template <>
struct Biapply<Kern::Arg2F> : BiapplyBase<Biapply<Kern::Arg2F>, Kern::Arg2F> {
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    const auto& f = forced(fs);
    const auto& x = forced(xs);
    return Kern::Arg<detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{std::invoke(f.key, x.key),
                                                                          std::invoke(f.value, x.value)};
  }
  template <class X, class Y>
  static detail::Plain<Y> biapRight(const X& x, const Y& y) {
    (void)forced(x);
    return forced(y);
  }
  template <class X, class Y>
  static detail::Plain<X> biapLeft(const X& x, const Y& y) {
    const auto& a = forced(x);
    (void)forced(y);
    return a;
  }
};

// Tuples: the leading components joined, the first tuple's on the left.
template <class... Lead>
requires(sizeof...(Lead) >= 1 && sizeof...(Lead) <= 3 && (Kern::SemigroupT<Lead> && ...))
struct Biapply<Kern::TupleF<Lead...>> : BiapplyBase<Biapply<Kern::TupleF<Lead...>>, Kern::TupleF<Lead...>> {
  static constexpr std::size_t n = sizeof...(Lead);
  template <class T1, class T2, std::size_t... I>
  static std::tuple<Lead...> leads(const T1& a, const T2& b, std::index_sequence<I...>) {
    return {Kern::Semigroup<Lead>::sappend(std::get<I>(a), std::get<I>(b))...};
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    const auto& f = forced(fs);
    const auto& x = forced(xs);
    using B = detail::BiResult1<Fs, Xs>;
    using D = detail::BiResult2<Fs, Xs>;
    return std::tuple_cat(leads(f, x, std::make_index_sequence<n>{}),
                          std::tuple<B, D>(std::invoke(std::get<n>(f), std::get<n>(x)),
                                           std::invoke(std::get<n + 1>(f), std::get<n + 1>(x))));
  }
  template <class X, class Y>
  static detail::Plain<Y> biapRight(const X& x, const Y& y) {
    const auto& b = forced(y);
    return std::tuple_cat(leads(forced(x), b, std::make_index_sequence<n>{}),
                          std::make_tuple(std::get<n>(b), std::get<n + 1>(b)));
  }
  template <class X, class Y>
  static detail::Plain<X> biapLeft(const X& x, const Y& y) {
    const auto& b = forced(y);
    const auto& a = forced(x);
    return std::tuple_cat(leads(a, b, std::make_index_sequence<n>{}), std::make_tuple(std::get<n>(a), std::get<n + 1>(a)));
  }
};

namespace detail {
// Rows whose .>> and <<. give one operand whole and never read the other.
template <class Self, class P>
struct WholeOperand : BiapplyBase<Self, P> {
  template <class X, class Y>
  static Plain<Y> biapRight(const X&, const Y& y) {
    return forced(y);
  }
  template <class X, class Y>
  static Plain<X> biapLeft(const X& x, const Y&) {
    return forced(x);
  }
};
}  // namespace detail

// Const: the first operand's function on the second's value; <<. never
// looks at the second operand.
template <>
struct Biapply<Kern::Const2F> : detail::WholeOperand<Biapply<Kern::Const2F>, Kern::Const2F> {
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return Kern::Const<detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        std::invoke(forced(fs).value, forced(xs).value)};
  }
};
template <>
struct Biapply<Kern::Tagged2F> : detail::WholeOperand<Biapply<Kern::Tagged2F>, Kern::Tagged2F> {
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return Kern::Tagged<detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        std::invoke(forced(fs).value, forced(xs).value)};
  }
};

namespace detail {
// A row of one of libdyadic's wrappers, built from the tables it needs: its
// Bifunctor slot is libdyadic's table for the wrapper (Self::bifunctor()),
// and .>> and <<. map with that table's bimap before the row's <<.>>.
template <class Self>
struct TabledBiapply {
  template <class X, class Y>
  static auto biapRight(const X& x, const Y& y) {
    return Self::biap(Self::bifunctor().bimap(ConstId{}, ConstId{}, forced(x)), y);
  }
  template <class X, class Y>
  static auto biapLeft(const X& x, const Y& y) {
    return Self::biap(Self::bifunctor().bimap(ConstOf{}, ConstOf{}, forced(x)), y);
  }
};
template <class P>
concept TabledBifunctor = BiapplyTag<P> && requires { Biapply<P>::bifunctor(); };
}  // namespace detail

// The table of such a row: libdyadic's Bifunctor table first.
template <detail::TabledBifunctor P>
[[nodiscard]] constexpr auto biapplyTable() {
  return makeBiapplyTable<P>(Biapply<P>::bifunctor(), slots::Biap<P>{}, slots::BiapRight<P>{}, slots::BiapLeft<P>{});
}

// The one-sided wrappers: the wrapped functor's <.>.
template <class F>
struct Biapply<::Data::Bifunctor::Clown::ClownF<F>> : detail::TabledBiapply<Biapply<::Data::Bifunctor::Clown::ClownF<F>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::clownBifunctor<F>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Clown::Clown<F, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        applyTable<F>().ap(forced(fs).runClown, forced(xs).runClown)};
  }
};
template <class G>
struct Biapply<::Data::Bifunctor::Joker::JokerF<G>> : detail::TabledBiapply<Biapply<::Data::Bifunctor::Joker::JokerF<G>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::jokerBifunctor<G>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Joker::Joker<G, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        applyTable<G>().ap(forced(fs).runJoker, forced(xs).runJoker)};
  }
};
template <class P>
struct Biapply<::Data::Bifunctor::Flip::FlipF<P>> : detail::TabledBiapply<Biapply<::Data::Bifunctor::Flip::FlipF<P>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::flipBifunctor<P>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Flip::Flip<P, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        biapplyTable<P>().biap(forced(fs).runFlip, forced(xs).runFlip)};
  }
};
template <class P>
struct Biapply<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : detail::TabledBiapply<Biapply<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::wrappedBifunctor<P>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        biapplyTable<P>().biap(forced(fs).unwrapBifunctor, forced(xs).unwrapBifunctor)};
  }
};
// Product: each component with its own Biapply, both deferred.
template <class F, class G>
struct Biapply<::Data::Bifunctor::Product::ProductF<F, G>>
    : detail::TabledBiapply<Biapply<::Data::Bifunctor::Product::ProductF<F, G>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::productBifunctor<F, G>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fsx, const Xs& xsx) {
    const auto& fs = forced(fsx);
    const auto& xs = forced(xsx);
    using R = ::Data::Bifunctor::Product::Product<F, G, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>;
    return R{decltype(R::first)::defer([a = fs.first, b = xs.first] { return biapplyTable<F>().biap(*a, *b); }),
             decltype(R::second)::defer([a = fs.second, b = xs.second] { return biapplyTable<G>().biap(*a, *b); })};
  }
};
// Biff: p's <<.>> over f's and g's <.>, mapped in with p's bimap.
template <class P, class F, class G>
struct Biapply<::Data::Bifunctor::Biff::BiffF<P, F, G>>
    : detail::TabledBiapply<Biapply<::Data::Bifunctor::Biff::BiffF<P, F, G>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::biffBifunctor<P, F, G>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    constexpr auto p = biapplyTable<P>();
    auto lifted = p.bifunctor.bimap(
        [](const auto& ff) { return [ff](const auto& fa) { return applyTable<F>().ap(ff, fa); }; },
        [](const auto& gf) { return [gf](const auto& ga) { return applyTable<G>().ap(gf, ga); }; }, forced(fs).runBiff);
    return ::Data::Bifunctor::Biff::Biff<P, F, G, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        p.biap(lifted, forced(xs).runBiff)};
  }
};
// Tannen: f's <.> of p's <<.>>.
template <class F, class P>
struct Biapply<::Data::Bifunctor::Tannen::TannenF<F, P>>
    : detail::TabledBiapply<Biapply<::Data::Bifunctor::Tannen::TannenF<F, P>>> {
  static constexpr auto bifunctor() { return ::Data::Bifunctor::Tables::tannenBifunctor<F, P>(); }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    constexpr auto f = applyTable<F>();
    auto lifted = f.functor.fmap(
        [](const auto& pf) { return [pf](const auto& px) { return biapplyTable<P>().biap(pf, px); }; },
        forced(fs).runTannen);
    return ::Data::Bifunctor::Tannen::Tannen<F, P, detail::BiResult1<Fs, Xs>, detail::BiResult2<Fs, Xs>>{
        f.ap(lifted, forced(xs).runTannen)};
  }
};

// Join's Apply is its bifunctor's Biapply on both sides at once; its Functor
// slot (kern's FunctorTable of JoinF) is what libdyadic's joinFunctor gives.
template <class P>
struct Apply<::Data::Bifunctor::Join::JoinF<P>>
    : ApplyBase<Apply<::Data::Bifunctor::Join::JoinF<P>>, ::Data::Bifunctor::Join::JoinF<P>> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    auto r = biapplyTable<P>().biap(forced(ff).runJoin, forced(fa).runJoin);
    return ::Data::Bifunctor::Join::Join<P, typename Kern::TyCon2<decltype(r)>::first>{std::move(r)};
  }
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    return {biapplyTable<P>().biapRight(forced(fa).runJoin, forced(fb).runJoin)};
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    return {biapplyTable<P>().biapLeft(forced(fa).runJoin, forced(fb).runJoin)};
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    constexpr auto p = biapplyTable<P>();
    auto c = detail::curry(std::move(f));
    auto r = p.biap(p.bifunctor.bimap(c, c, forced(fa).runJoin), forced(fb).runJoin);
    return ::Data::Bifunctor::Join::Join<P, typename Kern::TyCon2<decltype(r)>::first>{std::move(r)};
  }
};

}  // namespace Data::Functor::Bind::Class
