// Folds over non-empty structures (kern's Foldable1) that run effects
// without a unit: traverse1_ and for1_ (each element's effect, combined with
// the Apply's .>, the result replaced by () once), sequenceA1_, asum1 (the
// values chosen with <!>), intercalateMap1 and intercalate1 (results joined
// with a separator between neighbours, none at the ends).
//
// The three semigroups they fold with are public: Act<F, A> (<> is F's .>),
// AltOf<F, A> (the Alt_ of the platform: <> is <!>) and JoinWith<A> (a
// function from a separator; p <> q is j -> p j <> (j <> q j)).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Class.hpp>

namespace Data::Semigroup::Foldable {

template <class F, class A>
struct Act {
  typename F::template apply<A> getAct;
};
template <class F, class A>
struct AltOf {
  typename F::template apply<A> getAlt_;
};
template <class A>
struct JoinWith {
  std::function<A(const A&)> joinee;
};

}  // namespace Data::Semigroup::Foldable

namespace Kern {
template <class F, class A>
struct Semigroup<::Data::Semigroup::Foldable::Act<F, A>> {
  static ::Data::Semigroup::Foldable::Act<F, A> sappend(const ::Data::Semigroup::Foldable::Act<F, A>& x,
                                                      const ::Data::Semigroup::Foldable::Act<F, A>& y) {
    return {::Data::Functor::Bind::Class::Apply<F>::apRight(x.getAct, y.getAct)};
  }
};
template <class F, class A>
struct Semigroup<::Data::Semigroup::Foldable::AltOf<F, A>> {
  static ::Data::Semigroup::Foldable::AltOf<F, A> sappend(const ::Data::Semigroup::Foldable::AltOf<F, A>& x,
                                                        const ::Data::Semigroup::Foldable::AltOf<F, A>& y) {
    return {::Data::Functor::Alt::Alt<F>::alt(x.getAlt_, y.getAlt_)};
  }
};
template <class A>
requires SemigroupT<A>
struct Semigroup<::Data::Semigroup::Foldable::JoinWith<A>> {
  static ::Data::Semigroup::Foldable::JoinWith<A> sappend(const ::Data::Semigroup::Foldable::JoinWith<A>& p,
                                                        const ::Data::Semigroup::Foldable::JoinWith<A>& q) {
    return {[p = p.joinee, q = q.joinee](const A& j) {
      return Semigroup<A>::sappend(p(j), Semigroup<A>::sappend(j, q(j)));
    }};
  }
};
}  // namespace Kern

namespace Data::Semigroup::Foldable {

namespace detail {
template <class R>
using Tag = Kern::TyConOf<R>;
template <class T>
using Unit = Kern::Layers::Unit;
}  // namespace detail

// Each element's effect, left to right, the results dropped.
template <class H, class X>
[[nodiscard]] auto traverse1_(H h, const X& xs) {
  using R = std::remove_cvref_t<std::invoke_result_t<H&, const Kern::TyConArg<X>&>>;
  using F = detail::Tag<R>;
  const auto all = Kern::Foldable1<Kern::TyConOf<X>>::foldMap1(
      [&h](const auto& x) { return Act<F, Kern::TyConArg<R>>{std::invoke(h, x)}; }, xs);
  return Kern::Functor<F>::mapConst(Kern::Layers::Unit{}, all.getAct);
}
template <class X, class H>
[[nodiscard]] auto for1_(const X& xs, H h) {
  return traverse1_(std::move(h), xs);
}
template <class X>
[[nodiscard]] auto sequenceA1_(const X& xs) {
  return traverse1_([](const auto& e) { return e; }, xs);
}
// The values chosen with <!>, left to right.
template <class X>
[[nodiscard]] auto asum1(const X& xs) {
  using E = Kern::TyConArg<X>;
  using F = detail::Tag<E>;
  return Kern::Foldable1<Kern::TyConOf<X>>::foldMap1(
             [](const E& e) { return AltOf<F, Kern::TyConArg<E>>{e}; }, xs)
      .getAlt_;
}
// h's results joined, j between each two neighbours.
template <class M, class H, class X>
[[nodiscard]] M intercalateMap1(const M& j, H h, const X& xs) {
  const auto joined = Kern::Foldable1<Kern::TyConOf<X>>::foldMap1(
      [&h](const auto& x) { return JoinWith<M>{[r = M(std::invoke(h, x))](const M&) { return r; }}; }, xs);
  return joined.joinee(j);
}
template <class M, class X>
[[nodiscard]] M intercalate1(const M& j, const X& xs) {
  return intercalateMap1(j, [](const M& m) { return m; }, xs);
}

// A foldMap for an implementer of Foldable1: the Foldable's, with mappend.
template <class H, class X>
[[nodiscard]] auto foldMapDefault1(H h, const X& xs) {
  return Kern::Foldable<Kern::TyConOf<X>>::foldMap(std::move(h), xs);
}

// The folds of T's generic description, for a T without a Foldable1.
template <class T, class H, class X>
[[nodiscard]] auto gfoldMap1(H h, const X& x) {
  using Rep = typename Kern::Generic1<T>::Rep1;
  return Kern::Foldable1<Rep>::foldMap1(std::move(h), Kern::Generic1<T>::from1(x));
}
template <class T, class X>
[[nodiscard]] auto gfold1(const X& x) {
  return gfoldMap1<T>([](const auto& m) { return m; }, x);
}
template <class T, class X>
[[nodiscard]] auto gtoNonEmpty(const X& x) {
  using Rep = typename Kern::Generic1<T>::Rep1;
  return Kern::Foldable1<Rep>::toNonEmpty(Kern::Generic1<T>::from1(x));
}

}  // namespace Data::Semigroup::Foldable
