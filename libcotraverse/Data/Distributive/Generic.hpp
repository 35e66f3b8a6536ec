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
// R's gcollect seen as a table with collect and distribute, so that the
// shapes of Data/Distributive.hpp serve the pieces made of other pieces.
template <class R>
struct GTable {
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    return GDistributive<R>::gcollect(std::forward<Fn>(f), x);
  }
  template <class X>
  static auto distribute(const X& x) {
    return GDistributive<R>::gcollect(std::identity{}, x);
  }
};
// U1, Par1 and Rec1 G: their Distributive's collect (U1 looks at nothing,
// Par1 is F's fmap, Rec1 is G's own collect).
template <class R>
struct GDistributiveAsDistributive {
  template <class Fn, class X>
  static auto gcollect(Fn&& f, const X& x) {
    return Distributive<R>::collect(std::forward<Fn>(f), x);
  }
};
// The pieces made of pieces: as their Distributive, with R's gcollect for
// R's collect.
template <class Shape>
struct GDistributiveFrom {
  template <class Fn, class X>
  static auto gcollect(Fn&& f, const X& x) {
    return Shape::collect(std::forward<Fn>(f), x);
  }
};
}  // namespace detail

template <>
struct GDistributive<Kern::GenericRep::U1F> : detail::GDistributiveAsDistributive<Kern::GenericRep::U1F> {};
template <>
struct GDistributive<Kern::GenericRep::Par1F> : detail::GDistributiveAsDistributive<Kern::GenericRep::Par1F> {};
template <class G>
struct GDistributive<Kern::GenericRep::Rec1F<G>> : detail::GDistributiveAsDistributive<Kern::GenericRep::Rec1F<G>> {};
template <class R, class Meta>
struct GDistributive<Kern::GenericRep::M1F<R, Meta>>
    : detail::GDistributiveFrom<
          detail::WrappedCollect<Kern::GenericRep::M1F<R, Meta>, detail::GTable<R>, detail::UnM1>> {};
// R :*: S: f mapped over x once and shared, each side collecting its field.
template <class R, class S>
struct GDistributive<Kern::GenericRep::ProdF<R, S>>
    : detail::GDistributiveFrom<detail::ProductCollect<Kern::GenericRep::ProdF<R, S>, detail::GTable<R>,
                                                       detail::GTable<S>, detail::Left, detail::Right>> {};
// A :.: R: A's collect, then R's gcollect of each position's values.
template <class A, class R>
struct GDistributive<Kern::GenericRep::CompF<A, R>>
    : detail::GDistributiveFrom<
          detail::ComposedCollect<Kern::GenericRep::CompF<A, R>, A, detail::GTable<R>, detail::UnComp1>> {};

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
