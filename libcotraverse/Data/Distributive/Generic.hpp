// The distributive default from a type's generic representation: a G with
// Kern::Generic1 (one constructor, every field the element, an F of it, or a
// composition) gets collect and distribute as genericCollect and
// genericDistribute. GDistributive<R> gives gcollect for each piece of
// Kern/Generic1.hpp; a type with no constructor, with several, or with a
// field that does not hold the element has no default (no instance).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Data/Distributive.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Distributive {

template <class R>
struct GDistributive;

namespace detail {
// For gcollect(f, x) over R: F<b>, the element of R in the result, where f
// gives R<b> and x is an F.
template <class Fn, class X>
using CollectedElem = typename Kern::TyConOf<X>::template apply<
    typename Kern::GenericRep::RepArg<std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>>>::type>;
}  // namespace detail

// U1: the constructor, looking at nothing.
template <>
struct GDistributive<Kern::GenericRep::U1F> {
  template <class Fn, class X>
  static Kern::GenericRep::U1of<detail::CollectedElem<Fn, X>> gcollect(Fn&&, const X&) {
    return {};
  }
};
// Par1: F's fmap with the unwrapping after f.
template <>
struct GDistributive<Kern::GenericRep::Par1F> {
  template <class Fn, class X>
  static Kern::GenericRep::Par1<detail::CollectedElem<Fn, X>> gcollect(Fn f, const X& x) {
    return {Kern::Functor<Kern::TyConOf<X>>::fmap([f](const auto& a) { return std::invoke(f, a).unPar1; }, x)};
  }
};
// Rec1 G: G's own collect.
template <class G>
struct GDistributive<Kern::GenericRep::Rec1F<G>> {
  template <class Fn, class X>
  static Kern::GenericRep::Rec1<G, detail::CollectedElem<Fn, X>> gcollect(Fn f, const X& x) {
    return {Distributive<G>::collect([f](const auto& a) { return std::invoke(f, a).unRec1; }, x)};
  }
};
template <class R, class Meta>
struct GDistributive<Kern::GenericRep::M1F<R, Meta>> {
  template <class Fn, class X>
  static Kern::GenericRep::M1of<R, Meta, detail::CollectedElem<Fn, X>> gcollect(Fn f, const X& x) {
    return {GDistributive<R>::gcollect([f](const auto& a) { return std::invoke(f, a).unM1; }, x)};
  }
};
// R :*: S: f mapped over x once and shared, each side collecting its field.
template <class R, class S>
struct GDistributive<Kern::GenericRep::ProdF<R, S>> {
  template <class Fn, class X>
  static Kern::GenericRep::Prod1<R, S, detail::CollectedElem<Fn, X>> gcollect(Fn f, const X& x) {
    const auto mapped = Kern::Functor<Kern::TyConOf<X>>::fmap(f, x);
    return {GDistributive<R>::gcollect([](const auto& p) { return p.left; }, mapped),
            GDistributive<S>::gcollect([](const auto& p) { return p.right; }, mapped)};
  }
};
// A :.: R: A's collect, then R's gcollect of each position's values.
template <class A, class R>
struct GDistributive<Kern::GenericRep::CompF<A, R>> {
  template <class Fn, class X>
  static Kern::GenericRep::Comp1<A, R, detail::CollectedElem<Fn, X>> gcollect(Fn f, const X& x) {
    auto outer = Distributive<A>::collect([f](const auto& a) { return std::invoke(f, a).unComp1; }, x);
    return {Kern::Functor<A>::fmap(
        [](const auto& y) { return GDistributive<R>::gcollect([](const auto& v) { return v; }, y); }, outer)};
  }
};

// genericCollect<G>(f, x): to1 of the representation's gcollect of from1 . f.
template <class G, class Fn, class X>
[[nodiscard]] auto genericCollect(Fn f, const X& x) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  return Kern::Generic1<G>::to1(
      GDistributive<Rep>::gcollect([f](const auto& a) { return Kern::Generic1<G>::from1(std::invoke(f, a)); }, x));
}
// genericDistribute<G>(x): the same over from1 of every element of x.
template <class G, class X>
[[nodiscard]] auto genericDistribute(const X& x) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  return Kern::Generic1<G>::to1(
      GDistributive<Rep>::gcollect([](const auto& g) { return Kern::Generic1<G>::from1(g); }, x));
}

}  // namespace Data::Distributive
