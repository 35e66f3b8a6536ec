// Apply and Bind for kern's functor transformers and compositions as values:
// ReaderT (Kern/Transformers.hpp), IdentityT, Reverse, Lift, Compose and the
// functor Product (Kern/Compose.hpp), the monoid Alt wrapper (every slot F's); Constant is Const, whose row is in Rows.hpp. Backwards' Apply is in
// Data/Semigroup/Traversable/Class.hpp; the layers' in Data/Functor/Bind/Layers.hpp.
//
// Of the base only <.>, >>- and fmap are used, the left operand's effects
// first. A wrapped second operand given as a Kern::Lazy reaches the base
// still deferred, so the base decides whether to look at it (Nothing <.> y
// through IdentityT never forces y).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Compose.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/Transformers.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
// The field of a wrapper; of a deferred wrapper, the field deferred.
template <class X, class Get>
auto fieldOf(const X& x, Get get) {
  if constexpr (Kern::IsLazy<X>::value)
    return x.map([get](const auto& w) { return std::invoke(get, w); });
  else
    return std::invoke(get, x);
}
// A wrapper's Apply: the base's <.> on the wrapped values, rewrapped.
template <class T, class Base, template <class, class> class Wrap, class Get>
struct WrapperApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    auto r = Apply<Base>::ap(Get{}(forced(mf)), fieldOf(mx, Get{}));
    return Wrap<Base, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
};
#define ALGEBROID_FIELD_GETTER(Name, field) \
  struct Name {                             \
    template <class X>                      \
    const auto& operator()(const X& x) const { \
      return x.field;                       \
    }                                       \
  };
ALGEBROID_FIELD_GETTER(GetIdentityT, runIdentityT)
ALGEBROID_FIELD_GETTER(GetReverse, getReverse)
ALGEBROID_FIELD_GETTER(GetForwards, forwards)
ALGEBROID_FIELD_GETTER(GetCompose, getCompose)
ALGEBROID_FIELD_GETTER(GetFirst, first)
ALGEBROID_FIELD_GETTER(GetSecond, second)
ALGEBROID_FIELD_GETTER(GetLeft, left)
ALGEBROID_FIELD_GETTER(GetRight, right)
ALGEBROID_FIELD_GETTER(GetAlt, getAlt)
ALGEBROID_FIELD_GETTER(GetUnRec1, unRec1)
ALGEBROID_FIELD_GETTER(GetUnM1, unM1)
#undef ALGEBROID_FIELD_GETTER
// The two-sided products (the functor Product, the generic :*:): both
// operands forced, the first first; each side computed with its own table
// only, .> and <. through that side's fmap and <.>, never its own .> or <..
// Make builds the product from the two sides; L and R read them.
template <class T, class F, class G, class Make, class L, class R>
struct SideBySideApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::both;
  template <class MF, class MX>
  static auto ap(const MF& mf0, const MX& mx0) {
    const auto& mf = forced(mf0);
    const auto& mx = forced(mx0);
    return Make{}(Apply<F>::ap(L{}(mf), L{}(mx)), Apply<G>::ap(R{}(mf), R{}(mx)));
  }
  template <class Fn, class MA, class MB>
  static auto liftF2(Fn h, const MA& a, const MB& b) {
    return sides(curry(std::move(h)), a, b);
  }
  template <class MA, class MB>
  static Plain<MB> apRight(const MA& a, const MB& b) {
    return sides(ConstId{}, a, b);
  }
  template <class MA, class MB>
  static Plain<MA> apLeft(const MA& a, const MB& b) {
    return sides(ConstOf{}, a, b);
  }

 private:
  // (fmap_F h a1 <.>_F b1, fmap_G h a2 <.>_G b2).
  template <class H, class MA, class MB>
  static auto sides(const H& h, const MA& a0, const MB& b0) {
    const auto& a = forced(a0);
    const auto& b = forced(b0);
    return Make{}(Apply<F>::ap(Kern::Functor<F>::fmap(h, L{}(a)), L{}(b)),
                  Apply<G>::ap(Kern::Functor<G>::fmap(h, R{}(a)), R{}(b)));
  }
};
// k is applied on each side separately, once per value that side passes on.
template <class T, class F, class G, class Make, class L, class R>
struct SideBySideBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m0, K k) {
    const auto& m = forced(m0);
    return Make{}(Bind<F>::bind(L{}(m), [&k](const auto& x) { return L{}(forced(std::invoke(k, x))); }),
                  Bind<G>::bind(R{}(m), [&k](const auto& x) { return R{}(forced(std::invoke(k, x))); }));
  }
};
template <class F, class G>
struct MakeProduct {
  template <class FA, class GA>
  auto operator()(FA fa, GA ga) const {
    return Kern::Product<F, G, Kern::TyConArg<FA>>{std::move(fa), std::move(ga)};
  }
};
// The function that applies G's <.> to a G of functions.
template <class G>
struct ApInner {
  template <class GF>
  auto operator()(const GF& gf) const {
    return [gf](const auto& gx) { return Apply<G>::ap(gf, gx); };
  }
};
}  // namespace detail

// ReaderT: both operands run with the one environment; the right one is
// handed to the base deferred.
template <class E, class G>
struct Apply<Kern::ReaderTF<E, G>> : ApplyBase<Apply<Kern::ReaderTF<E, G>>, Kern::ReaderTF<E, G>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf0, const MX& mx0) {
    auto run = [mf = forced(mf0), mx = forced(mx0)](E e) {
      auto gf = mf.runReaderT(e);
      return Apply<G>::ap(gf, Kern::delay([mx, e = std::move(e)] { return mx.runReaderT(e); }));
    };
    return Kern::ReaderT<E, G, Kern::TyConArg<std::invoke_result_t<decltype(run)&, E>>>{std::move(run)};
  }
};
template <class E, class G>
struct Bind<Kern::ReaderTF<E, G>> : BindBase<Bind<Kern::ReaderTF<E, G>>, Kern::ReaderTF<E, G>> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m0, K k) {
    auto run = [m = forced(m0), k = std::move(k)](E e) {
      return Bind<G>::bind(m.runReaderT(e), [&k, &e](const auto& a) { return std::invoke(k, a).runReaderT(e); });
    };
    return Kern::ReaderT<E, G, Kern::TyConArg<std::invoke_result_t<decltype(run)&, E>>>{std::move(run)};
  }
  // The outer reader, then the inner one with the same environment.
  template <class MM>
  static auto join(const MM& mm) {
    return bind(mm, detail::Id{});
  }
};

// IdentityT and Reverse: the base's operations on the wrapped values.
template <class W>
struct Apply<Kern::IdentityTF<W>> : detail::WrapperApply<Kern::IdentityTF<W>, W, Kern::IdentityT, detail::GetIdentityT> {};
template <class W>
struct Bind<Kern::IdentityTF<W>> : BindBase<Bind<Kern::IdentityTF<W>>, Kern::IdentityTF<W>> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    auto r = Bind<W>::bind(forced(m).runIdentityT, [k = std::move(k)](const auto& a) { return std::invoke(k, a).runIdentityT; });
    return Kern::IdentityT<W, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
};
// The monoid Alt wrapper: each of the four operations is F's own, not a
// default built over F's <.>, so F's .>, <. and liftF2 keep their forcing.
template <class F>
struct Apply<Kern::AltMonoidF<F>> : ApplyBase<Apply<Kern::AltMonoidF<F>>, Kern::AltMonoidF<F>> {
  static constexpr Gives gives = Gives::both;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    return wrap(Apply<F>::ap(forced(mf).getAlt, detail::fieldOf(mx, detail::GetAlt{})));
  }
  template <class Fn, class MA, class MB>
  static auto liftF2(Fn h, const MA& a, const MB& b) {
    return wrap(Apply<F>::liftF2(std::move(h), forced(a).getAlt, detail::fieldOf(b, detail::GetAlt{})));
  }
  template <class MA, class MB>
  static auto apRight(const MA& a, const MB& b) {
    return wrap(Apply<F>::apRight(forced(a).getAlt, detail::fieldOf(b, detail::GetAlt{})));
  }
  template <class MA, class MB>
  static auto apLeft(const MA& a, const MB& b) {
    return wrap(Apply<F>::apLeft(forced(a).getAlt, detail::fieldOf(b, detail::GetAlt{})));
  }

 private:
  template <class FA>
  static auto wrap(FA fa) {
    return Kern::AltMonoid<F, Kern::TyConArg<FA>>{std::move(fa)};
  }
};
template <class F>
struct Bind<Kern::AltMonoidF<F>> : BindBase<Bind<Kern::AltMonoidF<F>>, Kern::AltMonoidF<F>> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    auto r = Bind<F>::bind(forced(m).getAlt, [k = std::move(k)](const auto& a) { return forced(std::invoke(k, a)).getAlt; });
    return Kern::AltMonoid<F, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
};
template <class F>
struct Apply<Kern::ReverseF<F>> : detail::WrapperApply<Kern::ReverseF<F>, F, Kern::Reverse, detail::GetReverse> {};

// Lift: pure values combine without F; both operands are looked at, the first first.
template <class F>
struct Apply<Kern::LiftF<F>> : ApplyBase<Apply<Kern::LiftF<F>>, Kern::LiftF<F>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf0, const MX& mx0) {
    const auto& mf = forced(mf0);
    const auto& mx = forced(mx0);
    using G = detail::Arg<MF>;
    using A = detail::Arg<MX>;
    using R = Kern::Lift<F, detail::ResultOf<const G&, const A&>>;
    if (mf.isPure()) {
      if (mx.isPure()) return R::pure(std::invoke(mf.fromPure(), mx.fromPure()));
      return R::other(Kern::Functor<F>::fmap(mf.fromPure(), mx.fromOther()));
    }
    if (mx.isPure()) {
      const A& a = mx.fromPure();
      return R::other(Kern::Functor<F>::fmap([&a](const G& g) { return std::invoke(g, a); }, mf.fromOther()));
    }
    return R::other(Apply<F>::ap(mf.fromOther(), mx.fromOther()));
  }
};

// Compose: G's <.> mapped over the outer F, then F's <.>.
template <class F, class G>
struct Apply<Kern::ComposeF<F, G>> : ApplyBase<Apply<Kern::ComposeF<F, G>>, Kern::ComposeF<F, G>> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    auto r = Apply<F>::ap(Kern::Functor<F>::fmap(detail::ApInner<G>{}, forced(mf).getCompose),
                          detail::fieldOf(mx, detail::GetCompose{}));
    return Kern::Compose<F, G, Kern::TyConArg<Kern::TyConArg<decltype(r)>>>{std::move(r)};
  }
};

// Product: each side with its own operations (the routine below, shared
// with the generic :*:).
template <class F, class G>
struct Apply<Kern::ProductF<F, G>>
    : detail::SideBySideApply<Kern::ProductF<F, G>, F, G, detail::MakeProduct<F, G>, detail::GetFirst, detail::GetSecond> {};
template <class F, class G>
struct Bind<Kern::ProductF<F, G>>
    : detail::SideBySideBind<Kern::ProductF<F, G>, F, G, detail::MakeProduct<F, G>, detail::GetFirst, detail::GetSecond> {};

}  // namespace Data::Functor::Bind::Class
