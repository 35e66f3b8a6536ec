// Apply and Bind for kern's one-argument generic representation pieces
// (Kern/Generic1.hpp), so a type that describes itself through Generic1
// combines through its description: gliftF2, gliftF3, gbind.
//
//   U1        U1, nothing looked at            V1    forces its operand (no values)
//   Par1      the wrapped values               K1 c  the constants appended, left first
//                                                    (Apply only; the function never called)
//   M1, Rec1  the wrapped type's operations    :*:   side by side, both operands
//   :.:       the inner <.> under the outer    forced, the first first (Bind too)
//             one (Apply only)
// There is no Apply of the sum and no Bind of K1, the sum or :.:.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Transformers.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
namespace GR = Kern::GenericRep;
[[noreturn]] inline void noV1Value() { throw Kern::ErrorCall("V1: a value of a type without constructors"); }
}  // namespace detail

template <>
struct Apply<Kern::GenericRep::U1F> : detail::NoValueApply<Apply<Kern::GenericRep::U1F>, Kern::GenericRep::U1F> {};
template <>
struct Bind<Kern::GenericRep::U1F> : BindBase<Bind<Kern::GenericRep::U1F>, Kern::GenericRep::U1F> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA&, K) {
    using B = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<K&, const detail::Arg<MA>&>>>;
    return Kern::GenericRep::U1of<B>{};
  }
  template <class MM>
  static auto join(const MM&) {
    return Kern::GenericRep::U1of<Kern::TyConArg<detail::Arg<MM>>>{};
  }
};

// V1 has no values: every operation forces its first operand and cannot return.
template <>
struct Apply<Kern::GenericRep::V1F> : ApplyBase<Apply<Kern::GenericRep::V1F>, Kern::GenericRep::V1F> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  [[noreturn]] static Kern::GenericRep::V1of<detail::ResultOf<const detail::Arg<FF>&, const detail::Arg<FA>&>> ap(
      const FF& x, const FA&) {
    (void)forced(x);
    detail::noV1Value();
  }
  template <class Fn, class FA, class FB>
  [[noreturn]] static Kern::GenericRep::V1of<detail::Lift2<Fn, FA, FB>> liftF2(Fn, const FA& x, const FB&) {
    (void)forced(x);
    detail::noV1Value();
  }
  template <class FA, class FB>
  [[noreturn]] static detail::Plain<FB> apRight(const FA& x, const FB&) {
    (void)forced(x);
    detail::noV1Value();
  }
  template <class FA, class FB>
  [[noreturn]] static detail::Plain<FA> apLeft(const FA& x, const FB&) {
    (void)forced(x);
    detail::noV1Value();
  }
};
template <>
struct Bind<Kern::GenericRep::V1F> : BindBase<Bind<Kern::GenericRep::V1F>, Kern::GenericRep::V1F> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  [[noreturn]] static std::remove_cvref_t<std::invoke_result_t<K&, const detail::Arg<MA>&>> bind(const MA& m, K) {
    (void)forced(m);
    detail::noV1Value();
  }
  template <class MM>
  [[noreturn]] static detail::Arg<MM> join(const MM& mm) {
    (void)forced(mm);
    detail::noV1Value();
  }
};

// Par1: plain application; <. is its first operand, the second never looked at.
template <>
struct Apply<Kern::GenericRep::Par1F> : detail::ProjectingApply<Apply<Kern::GenericRep::Par1F>, Kern::GenericRep::Par1F> {
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn h, const FA& a, const FB& b) {
    return Kern::GenericRep::Par1<detail::Lift2<Fn, FA, FB>>{std::invoke(h, forced(a).unPar1, forced(b).unPar1)};
  }
};
template <>
struct Bind<Kern::GenericRep::Par1F> : BindBase<Bind<Kern::GenericRep::Par1F>, Kern::GenericRep::Par1F> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return std::invoke(k, forced(m).unPar1);
  }
  template <class MM>
  static auto join(const MM& mm) {
    return forced(mm).unPar1;
  }
};

// K1: the two constants appended; no value is ever made.
template <class T>
struct Apply<Kern::GenericRep::K1F<T>> : ApplyBase<Apply<Kern::GenericRep::K1F<T>>, Kern::GenericRep::K1F<T>> {
  static constexpr Gives gives = Gives::both;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn, const FA& a, const FB& b) {
    return Kern::GenericRep::K1of<T, detail::Lift2<Fn, FA, FB>>{
        Kern::Semigroup<T>::sappend(forced(a).unK1, forced(b).unK1)};
  }
  template <class FF, class FA>
  static auto ap(const FF& f, const FA& x) {
    return liftF2(detail::ApplyTo{}, f, x);
  }
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& a, const FB& b) {
    return {Kern::Semigroup<T>::sappend(forced(a).unK1, forced(b).unK1)};
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& a, const FB& b) {
    return {Kern::Semigroup<T>::sappend(forced(a).unK1, forced(b).unK1)};
  }
};

namespace detail {
// M1 and Rec1: the wrapped type's operations on the unwrapped values.
template <class T, class F, class Rewrap, class Get>
struct GenericWrapperApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& f, const FA& x) {
    return Rewrap{}(Apply<F>::ap(Get{}(forced(f)), fieldOf(x, Get{})));
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn h, const FA& a, const FB& b) {
    return Rewrap{}(Apply<F>::liftF2(std::move(h), Get{}(forced(a)), fieldOf(b, Get{})));
  }
  template <class FA, class FB>
  static auto apRight(const FA& a, const FB& b) {
    return Rewrap{}(Apply<F>::apRight(Get{}(forced(a)), fieldOf(b, Get{})));
  }
  template <class FA, class FB>
  static auto apLeft(const FA& a, const FB& b) {
    return Rewrap{}(Apply<F>::apLeft(Get{}(forced(a)), fieldOf(b, Get{})));
  }
};
// >>- of the wrapped type with k's results unwrapped; join is >>- of the
// identity, not the wrapped type's own join.
template <class T, class F, class Rewrap, class Get>
struct GenericWrapperBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return Rewrap{}(Bind<F>::bind(Get{}(forced(m)), [k = std::move(k)](const auto& a) { return Get{}(std::invoke(k, a)); }));
  }
};
struct GetM1 {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.unM1;
  }
};
struct GetRec1 {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.unRec1;
  }
};
template <class R, class Meta>
struct RewrapM1 {
  template <class X>
  auto operator()(X x) const {
    return Kern::GenericRep::M1of<R, Meta, Kern::TyConArg<X>>{std::move(x)};
  }
};
template <class F>
struct RewrapRec1 {
  template <class X>
  auto operator()(X x) const {
    return Kern::GenericRep::Rec1<F, Kern::TyConArg<X>>{std::move(x)};
  }
};
}  // namespace detail

template <class R, class Meta>
struct Apply<Kern::GenericRep::M1F<R, Meta>>
    : detail::GenericWrapperApply<Kern::GenericRep::M1F<R, Meta>, R, detail::RewrapM1<R, Meta>, detail::GetM1> {};
template <class R, class Meta>
struct Bind<Kern::GenericRep::M1F<R, Meta>>
    : detail::GenericWrapperBind<Kern::GenericRep::M1F<R, Meta>, R, detail::RewrapM1<R, Meta>, detail::GetM1> {};
template <class F>
struct Apply<Kern::GenericRep::Rec1F<F>>
    : detail::GenericWrapperApply<Kern::GenericRep::Rec1F<F>, F, detail::RewrapRec1<F>, detail::GetRec1> {};
template <class F>
struct Bind<Kern::GenericRep::Rec1F<F>>
    : detail::GenericWrapperBind<Kern::GenericRep::Rec1F<F>, F, detail::RewrapRec1<F>, detail::GetRec1> {};

// :*: side by side, each side with its own table (the routine of the functor Product).
namespace detail {
template <class R, class S>
struct MakeProd1 {
  template <class RA, class SA>
  auto operator()(RA ra, SA sa) const {
    return GR::Prod1<R, S, Kern::TyConArg<RA>>{std::move(ra), std::move(sa)};
  }
};
}  // namespace detail
template <class R, class S>
struct Apply<Kern::GenericRep::ProdF<R, S>>
    : detail::SideBySideApply<Kern::GenericRep::ProdF<R, S>, R, S, detail::MakeProd1<R, S>, detail::GetLeft, detail::GetRight> {};
template <class R, class S>
struct Bind<Kern::GenericRep::ProdF<R, S>>
    : detail::SideBySideBind<Kern::GenericRep::ProdF<R, S>, R, S, detail::MakeProd1<R, S>, detail::GetLeft, detail::GetRight> {};

// :.: the inner <.> mapped over the outer structure, then the outer <.>.
template <class F, class R>
struct Apply<Kern::GenericRep::CompF<F, R>> : ApplyBase<Apply<Kern::GenericRep::CompF<F, R>>, Kern::GenericRep::CompF<F, R>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    auto r = Apply<F>::ap(Kern::Functor<F>::fmap(detail::ApInner<R>{}, forced(mf).unComp1),
                          detail::fieldOf(mx, &detail::Plain<MX>::unComp1));
    return Kern::GenericRep::Comp1<F, R, Kern::TyConArg<Kern::TyConArg<decltype(r)>>>{std::move(r)};
  }
};

// The generic front ends: through G's description and back.
template <class G, class Fn, class X, class Y>
[[nodiscard]] auto gliftF2(Fn h, const X& x, const Y& y) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  return Kern::Generic1<G>::to1(Apply<Rep>::liftF2(std::move(h), Kern::Generic1<G>::from1(x), Kern::Generic1<G>::from1(y)));
}
template <class G, class Fn, class X, class Y, class Z>
[[nodiscard]] auto gliftF3(Fn h, const X& x, const Y& y, const Z& z) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  auto pairUp = [h = std::move(h)](const auto& a, const auto& b) {
    return [h, a, b](const auto& c) { return std::invoke(h, a, b, c); };
  };
  auto xy = Apply<Rep>::liftF2(std::move(pairUp), Kern::Generic1<G>::from1(x), Kern::Generic1<G>::from1(y));
  return Kern::Generic1<G>::to1(Apply<Rep>::liftF2(detail::ApplyTo{}, xy, Kern::Generic1<G>::from1(z)));
}
template <class G, class X, class K>
[[nodiscard]] auto gbind(const X& m, K k) {
  using Rep = typename Kern::Generic1<G>::Rep1;
  return Kern::Generic1<G>::to1(
      Bind<Rep>::bind(Kern::Generic1<G>::from1(m), [k = std::move(k)](const auto& a) { return Kern::Generic1<G>::from1(std::invoke(k, a)); }));
}

}  // namespace Data::Functor::Bind::Class
