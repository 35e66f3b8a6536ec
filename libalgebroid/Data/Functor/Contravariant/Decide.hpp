// Decide<F>: contravariant consumers that choose, input by input, which of
// two consumers takes it; Decidable without lose. Slots, in order: the
// Kern::Contravariant of F, decide(pick, x, y) (pick: A -> Either<B, C>;
// Left inputs to x, Right to y).
//
// Rows: Op<R> (no semigroup needed) and Predicate (exactly one of the two
// called), Comparison (every input sent left orders before every one sent
// right), Equivalence (inputs sent to different sides never equivalent),
// Proxy, WrappedDivisible over a Kern::Decidable. decided(x, y) consumes
// an Either.
#pragma once

#include <utility>

#include <Kern/Contravariant.hpp>
#include <Kern/Either.hpp>

#include <Data/Functor/Contravariant/Divise.hpp>

namespace Data::Functor::Contravariant::Decide {

using ::Data::Functor::Bind::Class::forced;
using ::Data::Functor::Contravariant::Divise::WrappedDivisible;
using ::Data::Functor::Contravariant::Divise::WrappedDivisibleF;

template <class F>
struct Decide;

template <class A, class Pick, class X, class Y>
[[nodiscard]] auto decide(Pick pick, const X& x, const Y& y) {
  return Decide<Kern::TyConOf<::Data::Functor::Bind::Class::detail::Plain<X>>>::template decide<A>(std::move(pick), x, y);
}
template <class X, class Y>
[[nodiscard]] auto decided(const X& x, const Y& y) {
  using B = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<X>>;
  using C = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<Y>>;
  return decide<Kern::Either<B, C>>([](const Kern::Either<B, C>& e) { return e; }, x, y);
}

template <class R>
struct Decide<Kern::OpF<R>> {
  template <class A, class Pick, class B, class C>
  static Kern::Op<R, A> decide(Pick pick, const Kern::Op<R, B>& x, const Kern::Op<R, C>& y) {
    return {[pick = std::move(pick), g = x.getOp, h = y.getOp](const A& a) {
      const auto e = pick(a);
      return e.isLeft() ? g(e.fromLeft()) : h(e.fromRight());
    }};
  }
};
template <>
struct Decide<Kern::PredicateF> {
  template <class A, class Pick, class B, class C>
  static Kern::Predicate<A> decide(Pick pick, const Kern::Predicate<B>& x, const Kern::Predicate<C>& y) {
    return Kern::Decidable<Kern::PredicateF>::template choose<A>(std::move(pick), x, y);
  }
};
template <>
struct Decide<Kern::ComparisonF> {
  template <class A, class Pick, class B, class C>
  static Kern::Comparison<A> decide(Pick pick, const Kern::Comparison<B>& x, const Kern::Comparison<C>& y) {
    return {[pick = std::move(pick), g = x.getComparison, h = y.getComparison](const A& u, const A& v) {
      const auto p = pick(u);
      const auto q = pick(v);
      if (p.isLeft()) return q.isLeft() ? g(p.fromLeft(), q.fromLeft()) : Kern::Ordering::LT;
      return q.isRight() ? h(p.fromRight(), q.fromRight()) : Kern::Ordering::GT;
    }};
  }
};
template <>
struct Decide<Kern::EquivalenceF> {
  template <class A, class Pick, class B, class C>
  static Kern::Equivalence<A> decide(Pick pick, const Kern::Equivalence<B>& x, const Kern::Equivalence<C>& y) {
    return {[pick = std::move(pick), g = x.getEquivalence, h = y.getEquivalence](const A& u, const A& v) {
      const auto p = pick(u);
      const auto q = pick(v);
      if (p.isLeft() != q.isLeft()) return false;
      return p.isLeft() ? g(p.fromLeft(), q.fromLeft()) : h(p.fromRight(), q.fromRight());
    }};
  }
};
template <>
struct Decide<Kern::ProxyF> {
  template <class A, class Pick, class X, class Y>
  static Kern::Proxy<A> decide(Pick, const X& x, const Y& y) {
    (void)forced(x);
    (void)forced(y);
    return {};
  }
};
template <class F>
struct Decide<WrappedDivisibleF<F>> {
  template <class A, class Pick, class B, class C>
  static WrappedDivisible<F, A> decide(Pick pick, const WrappedDivisible<F, B>& x, const WrappedDivisible<F, C>& y) {
    return {Kern::Decidable<F>::template choose<A>(std::move(pick), x.value, y.value)};
  }
};

}  // namespace Data::Functor::Contravariant::Decide
