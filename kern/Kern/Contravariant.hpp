// Contravariant consumers: a value of F<A> takes A's in.
//
//   Contravariant<F>  contramap(k, x) (the input mapped by k first),
//                     contramapConst(b, x) (>$: every input replaced by b)
//   Divisible<F>      divide(split, x, y) (split the input, each half to one
//                     consumer), conquer<A>() (the consumer that takes anything)
//   Decidable<F>      choose(pick, x, y) (Left inputs to x, Right to y),
//                     lose<A>(v) (the consumer of an input that cannot exist)
//
// Types: Op<R, A> (a function to R), Predicate<A>, Comparison<A> (two
// inputs to an Ordering), Equivalence<A> (two inputs to a truth value), with
// their tags OpF<R>, PredicateF, ComparisonF, EquivalenceF. Const and Proxy
// consume by ignoring. Divisible of Op needs a Kern::Monoid R; Predicate and
// Equivalence combine by conjunction, Comparison lexicographically.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <Kern/Const.hpp>
#include <Kern/Either.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Ordering.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/Void.hpp>

namespace Kern {

template <class R, class A>
struct Op {
  std::function<R(A)> getOp;
  R operator()(const A& a) const { return getOp(a); }
};
template <class A>
struct Predicate {
  std::function<bool(A)> getPredicate;
  bool operator()(const A& a) const { return getPredicate(a); }
};
template <class A>
struct Comparison {
  std::function<Ordering(A, A)> getComparison;
  Ordering operator()(const A& a, const A& b) const { return getComparison(a, b); }
};
template <class A>
struct Equivalence {
  std::function<bool(A, A)> getEquivalence;
  bool operator()(const A& a, const A& b) const { return getEquivalence(a, b); }
};

template <class R>
struct OpF {
  template <class A>
  using apply = Op<R, A>;
};
struct PredicateF {
  template <class A>
  using apply = Predicate<A>;
};
struct ComparisonF {
  template <class A>
  using apply = Comparison<A>;
};
struct EquivalenceF {
  template <class A>
  using apply = Equivalence<A>;
};
template <class R, class A>
struct TyCon<Op<R, A>> {
  using type = OpF<R>;
  using arg = A;
};
template <class A>
struct TyCon<Predicate<A>> {
  using type = PredicateF;
  using arg = A;
};
template <class A>
struct TyCon<Comparison<A>> {
  using type = ComparisonF;
  using arg = A;
};
template <class A>
struct TyCon<Equivalence<A>> {
  using type = EquivalenceF;
  using arg = A;
};

// A value of the empty type gives any type: a call never happens, as no
// such value exists.
template <class R>
[[noreturn]] R absurd(const Void&) {
  std::terminate();
}

template <class F>
struct Contravariant;
template <class F>
struct Divisible;
template <class F>
struct Decidable;

// >$ from contramap: every input replaced by b.
template <class Self>
struct ContravariantBase {
  template <class A, class B, class X>
  static auto contramapConst(const B& b, const X& x) {
    return Self::template contramap<A>([b](const A&) { return b; }, x);
  }
};

// contramap<A>(k, x): k takes the new input type A to x's.
template <class A, class K, class X>
[[nodiscard]] auto contramap(K k, const X& x) {
  return Contravariant<TyConOf<X>>::template contramap<A>(std::move(k), x);
}

template <class R>
struct Contravariant<OpF<R>> : ContravariantBase<Contravariant<OpF<R>>> {
  template <class A, class K, class B>
  static Op<R, A> contramap(K k, const Op<R, B>& x) {
    return {[k = std::move(k), g = x.getOp](const A& a) { return g(k(a)); }};
  }
};
template <>
struct Contravariant<PredicateF> : ContravariantBase<Contravariant<PredicateF>> {
  template <class A, class K, class B>
  static Predicate<A> contramap(K k, const Predicate<B>& x) {
    return {[k = std::move(k), g = x.getPredicate](const A& a) { return g(k(a)); }};
  }
};
template <>
struct Contravariant<ComparisonF> : ContravariantBase<Contravariant<ComparisonF>> {
  template <class A, class K, class B>
  static Comparison<A> contramap(K k, const Comparison<B>& x) {
    return {[k = std::move(k), g = x.getComparison](const A& a, const A& b) { return g(k(a), k(b)); }};
  }
};
template <>
struct Contravariant<EquivalenceF> : ContravariantBase<Contravariant<EquivalenceF>> {
  template <class A, class K, class B>
  static Equivalence<A> contramap(K k, const Equivalence<B>& x) {
    return {[k = std::move(k), g = x.getEquivalence](const A& a, const A& b) { return g(k(a), k(b)); }};
  }
};
template <class M>
struct Contravariant<ConstF<M>> : ContravariantBase<Contravariant<ConstF<M>>> {
  template <class A, class K, class B>
  static Const<M, A> contramap(K, const Const<M, B>& x) {
    return {x.value};
  }
};
template <>
struct Contravariant<ProxyF> : ContravariantBase<Contravariant<ProxyF>> {
  template <class A, class K, class B>
  static Proxy<A> contramap(K, const Proxy<B>&) {
    return {};
  }
};

// Divisible and Decidable of the consumers.
template <class R>
requires MonoidT<R>
struct Divisible<OpF<R>> {
  template <class A, class Split, class B, class C>
  static Op<R, A> divide(Split split, const Op<R, B>& x, const Op<R, C>& y) {
    return {[split = std::move(split), g = x.getOp, h = y.getOp](const A& a) {
      const auto [b, c] = split(a);
      return Monoid<R>::mappend(g(b), h(c));
    }};
  }
  template <class A>
  static Op<R, A> conquer() {
    return {[](const A&) { return Monoid<R>::mempty(); }};
  }
};
template <>
struct Divisible<PredicateF> {
  template <class A, class Split, class B, class C>
  static Predicate<A> divide(Split split, const Predicate<B>& x, const Predicate<C>& y) {
    return {[split = std::move(split), g = x.getPredicate, h = y.getPredicate](const A& a) {
      const auto [b, c] = split(a);
      return g(b) && h(c);
    }};
  }
  template <class A>
  static Predicate<A> conquer() {
    return {[](const A&) { return true; }};
  }
};
template <>
struct Divisible<ComparisonF> {
  template <class A, class Split, class B, class C>
  static Comparison<A> divide(Split split, const Comparison<B>& x, const Comparison<C>& y) {
    return {[split = std::move(split), g = x.getComparison, h = y.getComparison](const A& u, const A& v) {
      const auto [b1, c1] = split(u);
      const auto [b2, c2] = split(v);
      const Ordering o = g(b1, b2);
      return o == Ordering::EQ ? h(c1, c2) : o;
    }};
  }
  template <class A>
  static Comparison<A> conquer() {
    return {[](const A&, const A&) { return Ordering::EQ; }};
  }
};
template <>
struct Divisible<EquivalenceF> {
  template <class A, class Split, class B, class C>
  static Equivalence<A> divide(Split split, const Equivalence<B>& x, const Equivalence<C>& y) {
    return {[split = std::move(split), g = x.getEquivalence, h = y.getEquivalence](const A& u, const A& v) {
      const auto [b1, c1] = split(u);
      const auto [b2, c2] = split(v);
      return g(b1, b2) && h(c1, c2);
    }};
  }
  template <class A>
  static Equivalence<A> conquer() {
    return {[](const A&, const A&) { return true; }};
  }
};

template <class R>
requires MonoidT<R>
struct Decidable<OpF<R>> {
  template <class A, class Pick, class B, class C>
  static Op<R, A> choose(Pick pick, const Op<R, B>& x, const Op<R, C>& y) {
    return {[pick = std::move(pick), g = x.getOp, h = y.getOp](const A& a) {
      const auto e = pick(a);
      return e.isLeft() ? g(e.fromLeft()) : h(e.fromRight());
    }};
  }
  template <class A, class V>
  static Op<R, A> lose(V v) {
    return {[v = std::move(v)](const A& a) -> R { return absurd<R>(v(a)); }};
  }
};
template <>
struct Decidable<PredicateF> {
  template <class A, class Pick, class B, class C>
  static Predicate<A> choose(Pick pick, const Predicate<B>& x, const Predicate<C>& y) {
    return {[pick = std::move(pick), g = x.getPredicate, h = y.getPredicate](const A& a) {
      const auto e = pick(a);
      return e.isLeft() ? g(e.fromLeft()) : h(e.fromRight());
    }};
  }
  template <class A, class V>
  static Predicate<A> lose(V v) {
    return {[v = std::move(v)](const A& a) -> bool { return absurd<bool>(v(a)); }};
  }
};

}  // namespace Kern
