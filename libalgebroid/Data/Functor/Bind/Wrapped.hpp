// Apply and Bind for kern's adaptors and the remaining wrappers:
//
//   ZipList            position by position, as long as the shorter (Apply only)
//   WrappedMonad<M>    the monad's bind: <.> is ap, .> and <. its *> and <*
//   WrappedArrow<P,B>  both arrows fed the one input (&&&), then applied (Apply only)
//   FirstMonoid, LastMonoid  the optional value's rows: an absent first
//                      operand stops, the second never looked at
//   Q                  the computation, then the second, under the one Quasi
//
// A deferred second operand stays deferred until the row needs it.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <Kern/Arrow.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Monad.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/WrappedArrow.hpp>
#include <Kern/WrappedMonad.hpp>
#include <Kern/ZipList.hpp>
#include <Language/Lumen/TH/Quasi.hpp>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Transformers.hpp>

namespace Data::Functor::Bind::Class {

// ZipList: f on the elements in step; the core <*>, *> and <* are the same zip.
template <>
struct Apply<Kern::ZipListF> : ApplyBase<Apply<Kern::ZipListF>, Kern::ZipListF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Kern::ZipList<detail::Lift2<Fn, FA, FB>>{
        Kern::zipWithList(std::move(f), forced(fa).getZipList, forced(fb).getZipList)};
  }
};

// WrappedMonad: everything through the monad's bind and return.
template <class M>
struct Apply<Kern::WrappedMonadF<M>> : ApplyBase<Apply<Kern::WrappedMonadF<M>>, Kern::WrappedMonadF<M>> {
  static constexpr Gives gives = Gives::both;
  // ap: mf bound, then mx, then g x returned.
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    auto r = Kern::Monad<M>::bind(forced(mf).unwrapMonad, [mx](const auto& g) {
      return Kern::Monad<M>::bind(forced(mx).unwrapMonad,
                                  [&g](const auto& x) { return Kern::Applicative<M>::pure(std::invoke(g, x)); });
    });
    return Kern::WrappedMonad<M, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
  // ap (a >>= return . f) b, with f x y returned at once instead of a
  // partial application held in M.
  template <class Fn, class MA, class MB>
  static auto liftF2(Fn f, const MA& a, const MB& b) {
    auto r = Kern::Monad<M>::bind(forced(a).unwrapMonad, [f = std::move(f), b](const auto& x) {
      return Kern::Monad<M>::bind(forced(b).unwrapMonad,
                                  [&f, &x](const auto& y) { return Kern::Applicative<M>::pure(std::invoke(f, x, y)); });
    });
    return Kern::WrappedMonad<M, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
  // a >>= \_ -> b
  template <class MA, class MB>
  static detail::Plain<MB> apRight(const MA& a, const MB& b) {
    return {Kern::Monad<M>::bind(forced(a).unwrapMonad, [b](const auto&) { return forced(b).unwrapMonad; })};
  }
  // a >>= \x -> b >>= \_ -> return x
  template <class MA, class MB>
  static detail::Plain<MA> apLeft(const MA& a, const MB& b) {
    return {Kern::Monad<M>::bind(forced(a).unwrapMonad, [b](const auto& x) {
      return Kern::Monad<M>::bind(forced(b).unwrapMonad, [&x](const auto&) { return Kern::Applicative<M>::pure(x); });
    })};
  }
};
template <class M>
struct Bind<Kern::WrappedMonadF<M>> : BindBase<Bind<Kern::WrappedMonadF<M>>, Kern::WrappedMonadF<M>> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    auto r = Kern::Monad<M>::bind(forced(m).unwrapMonad,
                                  [k = std::move(k)](const auto& a) { return forced(std::invoke(k, a)).unwrapMonad; });
    return Kern::WrappedMonad<M, Kern::TyConArg<decltype(r)>>{std::move(r)};
  }
};

// WrappedArrow: arr (\(g, v) -> g v) . ((arr f . a) &&& b).
template <class P, class B>
struct Apply<Kern::WrappedArrowF<P, B>> : ApplyBase<Apply<Kern::WrappedArrowF<P, B>>, Kern::WrappedArrowF<P, B>> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using A2 = detail::Arg<FB>;
    using C = detail::Lift2<Fn, FA, FB>;
    auto fs = Kern::Functor<Kern::WrappedArrowF<P, B>>::fmap(detail::curry(std::move(f)), forced(fa));
    using G = Kern::TyConArg<decltype(fs)>;
    auto both = Kern::Arrow<P>::template fanout<B, G, A2>(fs.unwrapArrow, forced(fb).unwrapArrow);
    auto applied = Kern::Category<P>::compose(
        Kern::Arrow<P>::template arr<std::pair<G, A2>>([](const std::pair<G, A2>& p) -> C { return p.first(p.second); }),
        std::move(both));
    return Kern::WrappedArrow<P, B, C>{std::move(applied)};
  }
};

namespace detail {
struct GetValue {
  template <class X>
  const auto& operator()(const X& x) const {
    return x.value;
  }
};
// The monoid First and Last: the optional value's Apply and Bind on the field.
template <class T>
struct OptionalWrapperApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return typename T::template apply<Lift2<Fn, FA, FB>>{
        Apply<Kern::MaybeF>::liftF2(std::move(f), forced(fa).value, fieldOf(fb, GetValue{}))};
  }
};
template <class T>
struct OptionalWrapperBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    using R = Plain<ResultOf<K&, const Arg<MA>&>>;
    const auto& o = forced(m).value;
    if (!o) return R{};
    return R(forced(std::invoke(k, *o)));
  }
  template <class MM>
  static Plain<Arg<MM>> join(const MM& mm) {
    const auto& o = forced(mm).value;
    if (!o) return {};
    return forced(*o);
  }
};
}  // namespace detail

template <>
struct Apply<Kern::FirstMonoidF> : detail::OptionalWrapperApply<Kern::FirstMonoidF> {};
template <>
struct Bind<Kern::FirstMonoidF> : detail::OptionalWrapperBind<Kern::FirstMonoidF> {};
template <>
struct Apply<Kern::LastMonoidF> : detail::OptionalWrapperApply<Kern::LastMonoidF> {};
template <>
struct Bind<Kern::LastMonoidF> : detail::OptionalWrapperBind<Kern::LastMonoidF> {};

// Q: mf runs, then mx, under the Quasi the result is run with.
template <>
struct Apply<::Language::Lumen::TH::Syntax::QF>
    : ApplyBase<Apply<::Language::Lumen::TH::Syntax::QF>, ::Language::Lumen::TH::Syntax::QF> {
  static constexpr Gives gives = Gives::ap;
  template <class MF, class MX>
  static auto ap(const MF& mf, const MX& mx) {
    using B = ResultOfQ<MF, MX>;
    return ::Language::Lumen::TH::Syntax::Q<B>([mf = forced(mf), mx](::Language::Lumen::TH::Syntax::Quasi& q) -> B {
      auto g = mf.run(q);
      return std::invoke(g, forced(mx).run(q));
    });
  }

 private:
  template <class MF, class MX>
  using ResultOfQ = detail::ResultOf<const detail::Arg<MF>&, const detail::Arg<MX>&>;
};
template <>
struct Bind<::Language::Lumen::TH::Syntax::QF>
    : BindBase<Bind<::Language::Lumen::TH::Syntax::QF>, ::Language::Lumen::TH::Syntax::QF> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    using B = Kern::TyConArg<detail::Plain<detail::ResultOf<K&, const detail::Arg<MA>&>>>;
    return ::Language::Lumen::TH::Syntax::Q<B>(
        [m = forced(m), k = std::move(k)](::Language::Lumen::TH::Syntax::Quasi& q) -> B {
          return forced(std::invoke(k, m.run(q))).run(q);
        });
  }
  // The outer computation, then the one it gave, under the same Quasi.
  template <class MM>
  static auto join(const MM& mm) {
    using B = Kern::TyConArg<detail::Arg<MM>>;
    return ::Language::Lumen::TH::Syntax::Q<B>(
        [mm = forced(mm)](::Language::Lumen::TH::Syntax::Quasi& q) -> B { return forced(mm.run(q)).run(q); });
  }
};

}  // namespace Data::Functor::Bind::Class
