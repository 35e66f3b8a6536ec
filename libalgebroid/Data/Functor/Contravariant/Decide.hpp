// Decide<F>: contravariant consumers that choose, input by input, which of
// two consumers takes it; Decidable without lose. Slots, in order: the
// Kern::Contravariant of F, decide(pick, x, y) (pick: A -> Either<B, C>;
// Left inputs to x, Right to y).
//
// Rows: Op<R> (no semigroup needed) and Predicate (exactly one of the two
// called), Comparison (every input sent left orders before every one sent
// right), Equivalence (inputs sent to different sides never equivalent),
// Proxy, WrappedDivisible over a Kern::Decidable. decided(x, y) consumes
// an Either. The interface as a value: DecideTable<F> (decideTable<F>()).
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

template <class F>
concept DecideTag = requires {
  sizeof(Decide<F>);
};

// Decide as a value, its two slots in order.
template <class F>
struct DecideTable {
  ::Data::Functor::Contravariant::Divise::ContravariantTable<F> contravariant{};
  template <class A, class Pick, class X, class Y>
  [[nodiscard]] auto decide(Pick pick, const X& x, const Y& y) const {
    return Decide<F>::template decide<A>(std::move(pick), x, y);
  }
};
template <DecideTag F>
[[nodiscard]] constexpr DecideTable<F> decideTable() {
  return {};
}

// A is the input of the result; T the tag where x carries none.
template <class A, class T = void, class Pick, class X, class Y>
[[nodiscard]] auto decide(Pick pick, const X& x, const Y& y) {
  return Decide<::Data::Functor::Bind::Class::detail::Tag<T, X>>::template decide<A>(std::move(pick), x, y);
}
template <class X, class Y>
[[nodiscard]] auto decided(const X& x, const Y& y) {
  using B = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<X>>;
  using C = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<Y>>;
  return decide<Kern::Either<B, C>>([](const Kern::Either<B, C>& e) { return e; }, x, y);
}

// The function rows hold their operands as given, forced when the consumer
// runs.
template <class R>
struct Decide<Kern::OpF<R>> {
  template <class A, class Pick, class X, class Y>
  static Kern::Op<R, A> decide(Pick pick, const X& x, const Y& y) {
    return {[pick = std::move(pick), x, y](const A& a) {
      const auto e = pick(a);
      return e.isLeft() ? forced(x).getOp(e.fromLeft()) : forced(y).getOp(e.fromRight());
    }};
  }
};
template <>
struct Decide<Kern::PredicateF> {
  template <class A, class Pick, class X, class Y>
  static Kern::Predicate<A> decide(Pick pick, const X& x, const Y& y) {
    return {[pick = std::move(pick), x, y](const A& a) {
      const auto e = pick(a);
      return e.isLeft() ? forced(x).getPredicate(e.fromLeft()) : forced(y).getPredicate(e.fromRight());
    }};
  }
};
template <>
struct Decide<Kern::ComparisonF> {
  template <class A, class Pick, class X, class Y>
  static Kern::Comparison<A> decide(Pick pick, const X& x, const Y& y) {
    return {[pick = std::move(pick), x, y](const A& u, const A& v) {
      const auto p = pick(u);
      const auto q = pick(v);
      if (p.isLeft()) return q.isLeft() ? forced(x).getComparison(p.fromLeft(), q.fromLeft()) : Kern::Ordering::LT;
      return q.isRight() ? forced(y).getComparison(p.fromRight(), q.fromRight()) : Kern::Ordering::GT;
    }};
  }
};
template <>
struct Decide<Kern::EquivalenceF> {
  template <class A, class Pick, class X, class Y>
  static Kern::Equivalence<A> decide(Pick pick, const X& x, const Y& y) {
    return {[pick = std::move(pick), x, y](const A& u, const A& v) {
      const auto p = pick(u);
      const auto q = pick(v);
      if (p.isLeft() != q.isLeft()) return false;
      return p.isLeft() ? forced(x).getEquivalence(p.fromLeft(), q.fromLeft())
                        : forced(y).getEquivalence(p.fromRight(), q.fromRight());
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
  template <class A, class Pick, class X, class Y>
  static WrappedDivisible<F, A> decide(Pick pick, const X& x, const Y& y) {
    return {Kern::Decidable<F>::template choose<A>(std::move(pick), forced(x).value, forced(y).value)};
  }
};

}  // namespace Data::Functor::Contravariant::Decide
