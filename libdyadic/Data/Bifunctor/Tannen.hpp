// Tannen<F, P, A, B>: an F (P A B) (one member, runTannen): a functor outside
// a bifunctor. Every slot applies P's operation to each P value inside and
// lets F carry it through its own operation of the same kind (fmap,
// foldMap, traverse, pure and <*>); F's structure and effects are outside,
// P's inside. Tags TannenF<F, P>, TannenF1<F, P, A>; Tannen F itself (tag
// TannenT<F>) is a BifunctorFunctor, and a BifunctorMonad when F is a
// Kern::Monad and a BifunctorComonad when F is a comonad (libcoalg). Shown "Tannen {runTannen = Just (1,2)}".
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad.hpp>
#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Data/Bifunctor/Internal/Skip.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Swap.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Tannen {

template <class F, class P, class A, class B>
struct Tannen {
  using Held = typename F::template apply<typename P::template apply<A, B>>;
  Held runTannen;
};

template <class F, class P>
struct TannenF {
  template <class A, class B>
  using apply = Tannen<F, P, A, B>;
};
template <class F, class P, class A>
struct TannenF1 {
  template <class B>
  using apply = Tannen<F, P, A, B>;
};
// Tannen F, as a constructor of bifunctors from bifunctors.
template <class F>
struct TannenT {};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
// An F (Q A B) held as a Tannen again.
template <class F, class H>
auto wrap(H&& held) {
  using T = Kern::TyCon2<Kern::TyConArg<H>>;
  return Tannen<F, typename T::type, typename T::first, typename T::second>{std::forward<H>(held)};
}
template <class F>
struct Wrap {
  template <class H>
  auto operator()(H&& held) const {
    return wrap<F>(std::forward<H>(held));
  }
};
// F's fold over its P values, each folded by P's bifoldMap into monoid M.
template <class M, class F, class P, class Fn, class Gn, class X>
M foldInside(Fn& h, Gn& k, const X& x) {
  return Kern::Foldable<F>::foldr(
      [&](const auto& p, M acc) { return Kern::Monoid<M>::mappend(Kern::Bifoldable<P>::bifoldMap(h, k, p), std::move(acc)); },
      Kern::Monoid<M>::mempty(), x.runTannen);
}
}  // namespace detail

}  // namespace Data::Bifunctor::Tannen

template <class F, class P, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Tannen", "Data.Bifunctor.Tannen", "Tannen", "runTannen"> {
  static const auto& held(const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) noexcept { return x.runTannen; }
};

namespace Kern {

template <class F, class P, class A, class B>
struct TyCon<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>> {
  using type = ::Data::Bifunctor::Tannen::TannenF1<F, P, A>;
  using arg = B;
};
template <class F, class P, class A, class B>
struct TyCon2<::Data::Bifunctor::Tannen::Tannen<F, P, A, B>> {
  using type = ::Data::Bifunctor::Tannen::TannenF<F, P>;
  using first = A;
  using second = B;
};

template <class F, class P>
struct Bifunctor<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& h, Gn&& k, X&& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Functor<F>::fmap(
        [&](auto&& p) { return Bifunctor<P>::bimap(h, k, std::forward<decltype(p)>(p)); }, detail::fwdLike<X>(x.runTannen)));
  }
  template <class Fn, class X>
  static auto first(Fn&& h, X&& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Functor<F>::fmap(
        [&](auto&& p) { return Bifunctor<P>::first(h, std::forward<decltype(p)>(p)); }, detail::fwdLike<X>(x.runTannen)));
  }
  template <class Gn, class X>
  static auto second(Gn&& k, X&& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Functor<F>::fmap(
        [&](auto&& p) { return Bifunctor<P>::second(k, std::forward<decltype(p)>(p)); }, detail::fwdLike<X>(x.runTannen)));
  }
};

// The P values in F's order, each one's elements in P's order.
template <class F, class P>
struct Bifoldable<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Foldable<F>::foldr([&](const auto& p, std::decay_t<Z> acc) { return Bifoldable<P>::bifoldr(h, k, std::move(acc), p); },
                              std::forward<Z>(z), x.runTannen);
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Foldable<F>::foldl([&](std::decay_t<Z> acc, const auto& p) { return Bifoldable<P>::bifoldl(h, k, std::move(acc), p); },
                              std::forward<Z>(z), x.runTannen);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& h, Gn&& k, const X& x) {
    using M = detail::ResultOf<Fn&, const typename TyCon2<X>::first&>;
    return ::Data::Bifunctor::Tannen::detail::foldInside<M, F, P>(h, k, x);
  }
};

template <class F, class P>
struct Bitraversable<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class Ap, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&& k, X&& x) {
    return Functor<Ap>::fmap(::Data::Bifunctor::Tannen::detail::Wrap<F>{},
                             Traversable<F>::template traverse<Ap>(
                                 [&](auto&& p) { return Bitraversable<P>::template bitraverse<Ap>(h, k, std::forward<decltype(p)>(p)); },
                                 detail::fwdLike<X>(x.runTannen)));
  }
};

// In B: P's second side of every P value.
template <class F, class P, class A>
struct Functor<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>
    : FunctorBase<Functor<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& k, X&& x) {
    return Bifunctor<::Data::Bifunctor::Tannen::TannenF<F, P>>::second(std::forward<Fn>(k), std::forward<X>(x));
  }
};
template <class F, class P, class A>
struct Foldable<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const X& x) {
    return Bifoldable<::Data::Bifunctor::Tannen::TannenF<F, P>>::bifoldr(::Data::Bifunctor::detail::SkipR{}, k,
                                                                          std::forward<Z>(z), x);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const X& x) {
    return Bifoldable<::Data::Bifunctor::Tannen::TannenF<F, P>>::bifoldl(::Data::Bifunctor::detail::SkipL{}, k,
                                                                          std::forward<Z>(z), x);
  }
};
// First-argument elements come back through pure: rebuilt, without effect.
template <class F, class P, class A>
struct Traversable<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Tannen::TannenF1<F, P, A>>> {
  template <class Ap, class Fn, class X>
  static auto traverse(Fn&& k, X&& x) {
    return Bitraversable<::Data::Bifunctor::Tannen::TannenF<F, P>>::template bitraverse<Ap>(
        [](auto&& a) { return Applicative<Ap>::pure(std::forward<decltype(a)>(a)); }, k, std::forward<X>(x));
  }
};

}  // namespace Kern

// bipure is F's pure of P's bipure; <<*>> maps P's <<*>> over the held
// functions and applies F's <*> to the values: x's effects, then y's.
template <class F, class P>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Tannen::TannenF<F, P>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Tannen::TannenF<F, P>>, ::Data::Bifunctor::Tannen::TannenF<F, P>> {
  static constexpr Gives gives = Gives::ap;
  template <class U, class V>
  static auto bipure(U&& u, V&& v) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Kern::Applicative<F>::pure(Biapplicative<P>::bipure(std::forward<U>(u), std::forward<V>(v))));
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Kern::Applicative<F>::liftA2(
        [](const auto& pf, const auto& px) { return Biapplicative<P>::biap(pf, px); }, fs.runTannen,
        [&xs]() -> const auto& { return xs.runTannen; }));
  }
};

// bifmap t applies t to every P value inside.
template <class F>
struct Data::Bifunctor::Functor::BifunctorFunctor<::Data::Bifunctor::Tannen::TannenT<F>> {
  template <class Fn>
  static auto bifmap(Fn t) {
    return [t = std::move(t)](const auto& w) {
      return ::Data::Bifunctor::Tannen::detail::wrap<F>(Kern::Functor<F>::fmap(t, w.runTannen));
    };
  }
};
// bireturn is F's pure; bibind and bijoin are F's >>= (bijoin unwraps each
// inner Tannen).
template <class F>
requires requires { sizeof(Kern::Monad<F>); }
struct Data::Bifunctor::Functor::BifunctorMonad<::Data::Bifunctor::Tannen::TannenT<F>> {
  static constexpr MonadGives gives = MonadGives::both;
  template <class Y>
  static auto bireturn(Y&& y) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(Kern::Applicative<F>::pure(std::forward<Y>(y)));
  }
  template <class Fn>
  static auto bibind(Fn k) {
    return [k = std::move(k)](const auto& w) {
      return ::Data::Bifunctor::Tannen::detail::wrap<F>(
          Kern::Monad<F>::bind(w.runTannen, [&k](const auto& p) { return k(p).runTannen; }));
    };
  }
  template <class W>
  static auto bijoin(const W& w) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Kern::Monad<F>::bind(w.runTannen, [](const auto& inner) { return inner.runTannen; }));
  }
};
// biextract is F's extract; biextend k is F's extend with k over each
// position's view wrapped as a Tannen; biduplicate holds at each position
// the whole value seen from there.
template <class F>
requires Control::Comonad::ComonadTag<F>
struct Data::Bifunctor::Functor::BifunctorComonad<::Data::Bifunctor::Tannen::TannenT<F>> {
  static constexpr ComonadGives gives = ComonadGives::both;
  template <class W>
  static decltype(auto) biextract(const W& w) {
    return Control::Comonad::Comonad<F>::extract(w.runTannen);
  }
  template <class Fn>
  static auto biextend(Fn k) {
    return [k = std::move(k)](const auto& w) {
      using Wr = std::remove_cvref_t<decltype(w)>;
      return ::Data::Bifunctor::Tannen::detail::wrap<F>(Control::Comonad::Comonad<F>::extend(
          [&k](const typename Wr::Held& view) { return k(Wr{view}); }, w.runTannen));
    };
  }
  template <class W>
  static auto biduplicate(const W& w) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Control::Comonad::Comonad<F>::extend([](const typename W::Held& view) { return W{view}; }, w.runTannen));
  }
};

// F's foldMap1 of P's bifoldMap1 over each P value.
template <class F, class P>
struct Kern::Bifoldable1<::Data::Bifunctor::Tannen::TannenF<F, P>>
    : Kern::Bifoldable1Base<Kern::Bifoldable1<::Data::Bifunctor::Tannen::TannenF<F, P>>> {
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&& f, Gn&& g, const X& x) {
    return Foldable1<F>::foldMap1([&](const auto& p) { return Bifoldable1<P>::bifoldMap1(f, g, p); }, x.runTannen);
  }
};
// swap maps P's swap through F.
template <class F, class P>
struct Kern::Swap<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class X>
  static auto swap(const X& x) {
    return ::Data::Bifunctor::Tannen::detail::wrap<F>(
        Kern::Functor<F>::fmap([](const auto& p) { return Swap<P>::swap(p); }, x.runTannen));
  }
};
