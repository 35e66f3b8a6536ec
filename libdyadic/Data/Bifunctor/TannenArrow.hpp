// Tannen<F, P, B, C> of an applicative F and a category or arrow P (kern's
// Arrow.hpp): a morphism from B to C is an F of P's. Identities and lifted
// functions are F's pure of P's; a one-morphism operation (first, left,
// loop, ...) maps P's through F; a two-morphism operation (compose, split,
// choose, ...) combines the two with F's liftA2, the left operand's effects
// first (for compose the left operand is the arrow that runs second).
#pragma once

#include <type_traits>
#include <utility>

#include <Data/Bifunctor/Tannen.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>

namespace Data::Bifunctor::Tannen::detail {
template <class F, class P, class B, class C, class H>
Tannen<F, P, B, C> held(H&& h) {
  return {std::forward<H>(h)};
}
// op of each P value inside w, as a Tannen from B to C.
template <class F, class P, class B, class C, class W, class Op>
Tannen<F, P, B, C> mapped(const W& w, Op op) {
  return {Kern::Functor<F>::fmap(std::move(op), w.runTannen)};
}
// op of the two P values, u's effects first, as a Tannen from B to C.
template <class F, class P, class B, class C, class U, class V, class Op>
Tannen<F, P, B, C> combined(const U& u, const V& v, Op op) {
  return {Kern::Applicative<F>::liftA2(std::move(op), u.runTannen, [&v]() -> const auto& { return v.runTannen; })};
}
}  // namespace Data::Bifunctor::Tannen::detail

namespace Kern {

template <class F, class P>
struct Category<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class B>
  static auto id() {
    return ::Data::Bifunctor::Tannen::detail::held<F, P, B, B>(Applicative<F>::pure(Category<P>::template id<B>()));
  }
  template <class B, class C, class D>
  static auto compose(const ::Data::Bifunctor::Tannen::Tannen<F, P, C, D>& u,
                      const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, B, D>(
        u, v, [](const auto& x, const auto& y) { return Category<P>::template compose<B, C, D>(x, y); });
  }
};

template <class F, class P>
struct Arrow<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class B, class H>
  static auto arr(H h) {
    using C = std::remove_cvref_t<std::invoke_result_t<H&, const B&>>;
    return ::Data::Bifunctor::Tannen::detail::held<F, P, B, C>(Applicative<F>::pure(Arrow<P>::template arr<B>(std::move(h))));
  }
  template <class D, class B, class C>
  static auto first(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& w) {
    return ::Data::Bifunctor::Tannen::detail::mapped<F, P, std::pair<B, D>, std::pair<C, D>>(
        w, [](const auto& x) { return Arrow<P>::template first<D, B, C>(x); });
  }
  template <class D, class B, class C>
  static auto second(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& w) {
    return ::Data::Bifunctor::Tannen::detail::mapped<F, P, std::pair<D, B>, std::pair<D, C>>(
        w, [](const auto& x) { return Arrow<P>::template second<D, B, C>(x); });
  }
  template <class B, class C, class B2, class C2>
  static auto split(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& u,
                    const ::Data::Bifunctor::Tannen::Tannen<F, P, B2, C2>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, std::pair<B, B2>, std::pair<C, C2>>(
        u, v, [](const auto& x, const auto& y) { return Arrow<P>::template split<B, C, B2, C2>(x, y); });
  }
  template <class B, class C1, class C2>
  static auto fanout(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C1>& u,
                     const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C2>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, B, std::pair<C1, C2>>(
        u, v, [](const auto& x, const auto& y) { return Arrow<P>::template fanout<B, C1, C2>(x, y); });
  }
};

template <class F, class P>
struct ArrowChoice<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class D, class B, class C>
  static auto left(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& w) {
    return ::Data::Bifunctor::Tannen::detail::mapped<F, P, Either<B, D>, Either<C, D>>(
        w, [](const auto& x) { return ArrowChoice<P>::template left<D, B, C>(x); });
  }
  template <class D, class B, class C>
  static auto right(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& w) {
    return ::Data::Bifunctor::Tannen::detail::mapped<F, P, Either<D, B>, Either<D, C>>(
        w, [](const auto& x) { return ArrowChoice<P>::template right<D, B, C>(x); });
  }
  template <class B, class C, class B2, class C2>
  static auto choose(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& u,
                     const ::Data::Bifunctor::Tannen::Tannen<F, P, B2, C2>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, Either<B, B2>, Either<C, C2>>(
        u, v, [](const auto& x, const auto& y) { return ArrowChoice<P>::template choose<B, C, B2, C2>(x, y); });
  }
  template <class B, class C, class B2>
  static auto fanin(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& u,
                    const ::Data::Bifunctor::Tannen::Tannen<F, P, B2, C>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, Either<B, B2>, C>(
        u, v, [](const auto& x, const auto& y) { return ArrowChoice<P>::template fanin<B, C, B2>(x, y); });
  }
};

template <class F, class P>
struct ArrowLoop<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class B, class C, class D>
  static auto loop(const ::Data::Bifunctor::Tannen::Tannen<F, P, std::pair<B, D>, std::pair<C, D>>& w) {
    return ::Data::Bifunctor::Tannen::detail::mapped<F, P, B, C>(
        w, [](const auto& x) { return ArrowLoop<P>::template loop<B, C, D>(x); });
  }
};

// zeroArrow: F's pure of P's; <+>: P's of the two, combined with F's liftA2.
template <class F, class P>
struct ArrowZero<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class B, class C>
  static auto zeroArrow() {
    return ::Data::Bifunctor::Tannen::detail::held<F, P, B, C>(
        Applicative<F>::pure(ArrowZero<P>::template zeroArrow<B, C>()));
  }
};
template <class F, class P>
struct ArrowPlus<::Data::Bifunctor::Tannen::TannenF<F, P>> {
  template <class B, class C>
  static auto plusArrow(const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& u,
                        const ::Data::Bifunctor::Tannen::Tannen<F, P, B, C>& v) {
    return ::Data::Bifunctor::Tannen::detail::combined<F, P, B, C>(
        u, v, [](const auto& x, const auto& y) { return ArrowPlus<P>::plusArrow(x, y); });
  }
};

}  // namespace Kern
