// Alt for kern's one-argument generic representation pieces: U1 (neither
// operand looked at), V1 (forces its operand: no values), K1 (the constants
// appended, left first), M1 and Rec1 (the wrapped type's <!>, some and
// many), :*: (side by side, both operands forced, the first first: the
// routine of the functor Product) and :.:
// (the outer <!>). galt chooses through a type's Generic1 description.
#pragma once

#include <utility>

#include <Kern/Generic1.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Alt/Transformers.hpp>
#include <Data/Functor/Bind/Generic.hpp>

namespace Data::Functor::Alt {

template <>
struct Alt<Kern::GenericRep::U1F> : AltBase<Alt<Kern::GenericRep::U1F>, Kern::GenericRep::U1F> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X&, const Y&) {
    return {};
  }
  template <class App = Kern::GenericRep::U1F, class V>
  static auto some(const V&) {
    return Kern::GenericRep::U1of<std::vector<detail::Arg<V>>>{};
  }
  template <class App = Kern::GenericRep::U1F, class V>
  static auto many(const V&) {
    return Kern::GenericRep::U1of<std::vector<detail::Arg<V>>>{};
  }
};
template <>
struct Alt<Kern::GenericRep::V1F> : AltBase<Alt<Kern::GenericRep::V1F>, Kern::GenericRep::V1F> {
  template <class X, class Y>
  [[noreturn]] static detail::Plain<X> alt(const X& x, const Y&) {
    (void)forced(x);
    ::Data::Functor::Bind::Class::detail::noV1Value();
  }
};
template <class T>
struct Alt<Kern::GenericRep::K1F<T>> : AltBase<Alt<Kern::GenericRep::K1F<T>>, Kern::GenericRep::K1F<T>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return {Kern::Semigroup<T>::sappend(forced(x).unK1, forced(y).unK1)};
  }
};

namespace detail {
// M1 and Rec1 hand everything, some and many included, to the wrapped type.
template <class T, class F, class Rewrap, class Get>
struct GenericWrapperAlt {
  template <class X, class Y>
  static Plain<X> alt(const X& x, const Y& y) {
    return {Alt<F>::alt(Get{}(forced(x)), ::Data::Functor::Bind::Class::detail::fieldOf(y, Get{}))};
  }
  template <class App = T, class V>
  static auto some(const V& v) {
    return Rewrap{}(Alt<F>::template some<App>(Get{}(forced(v))));
  }
  template <class App = T, class V>
  static auto many(const V& v) {
    return Rewrap{}(Alt<F>::template many<App>(Get{}(forced(v))));
  }
};
}  // namespace detail

template <class R, class Meta>
struct Alt<Kern::GenericRep::M1F<R, Meta>>
    : detail::GenericWrapperAlt<Kern::GenericRep::M1F<R, Meta>, R, ::Data::Functor::Bind::Class::detail::RewrapM1<R, Meta>,
                                ::Data::Functor::Bind::Class::detail::GetM1> {};
template <class F>
struct Alt<Kern::GenericRep::Rec1F<F>>
    : detail::GenericWrapperAlt<Kern::GenericRep::Rec1F<F>, F, ::Data::Functor::Bind::Class::detail::RewrapRec1<F>,
                                ::Data::Functor::Bind::Class::detail::GetRec1> {};

template <class R, class S>
struct Alt<Kern::GenericRep::ProdF<R, S>>
    : detail::SideBySideAlt<Kern::GenericRep::ProdF<R, S>, R, S, detail::C::MakeProd1<R, S>, detail::C::GetLeft,
                            detail::C::GetRight> {};
template <class F, class R>
struct Alt<Kern::GenericRep::CompF<F, R>> : AltBase<Alt<Kern::GenericRep::CompF<F, R>>, Kern::GenericRep::CompF<F, R>> {
  template <class X, class Y>
  static detail::Plain<X> alt(const X& x, const Y& y) {
    return {Alt<F>::alt(forced(x).unComp1, ::Data::Functor::Bind::Class::detail::fieldOf(y, &detail::Plain<Y>::unComp1))};
  }
};

// x <!> y through G's description.
template <class G, class X, class Y>
[[nodiscard]] auto galt(const X& x, const Y& y) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  return Kern::Generic1<G>::to1(Alt<Rep>::alt(Kern::Generic1<G>::from1(x), Kern::Generic1<G>::from1(y)));
}

}  // namespace Data::Functor::Alt
