// Divise<F>: contravariant consumers that split their input between two
// consumers, Divisible without conquer. Slots, in order: the
// Kern::Contravariant of F, divise(split, x, y) (split: A -> pair<B, C>).
//
// Rows: Op<R> over a Kern::Semigroup R (both halves' results joined),
// Const over a semigroup (split never called), Comparison (lexicographic:
// y only on EQ), Equivalence and Predicate (conjunction: y only after
// true; these three are kern's Divisible divide), Proxy, WrappedDivisible
// over a Kern::Divisible.
//
// divised(x, y) consumes pairs. lazyFanout(split, p) and strictFanout(split,
// p) turn a split of A into one of pair<A, S> that hands S to both halves:
// the lazy one forces nothing and runs split at most once, when a half is
// looked at; the strict one forces p and split's result at once.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Contravariant.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Data::Functor::Contravariant::Divise {

using ::Data::Functor::Bind::Class::forced;

template <class F>
struct Divise;

template <class A, class Split, class X, class Y>
[[nodiscard]] auto divise(Split split, const X& x, const Y& y) {
  return Divise<Kern::TyConOf<::Data::Functor::Bind::Class::detail::Plain<X>>>::template divise<A>(std::move(split), x,
                                                                                              y);
}
// The consumer of pairs: the first component to x, the second to y.
template <class X, class Y>
[[nodiscard]] auto divised(const X& x, const Y& y) {
  using B = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<X>>;
  using C = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<Y>>;
  return divise<std::pair<B, C>>([](const std::pair<B, C>& p) { return p; }, x, y);
}

// ((b, s), (c, s)) of one deferred split of p's first component, nothing
// forced until a component is looked at.
template <class Split, class A, class S>
[[nodiscard]] auto lazyFanout(Split split, const Kern::Lazy<std::pair<A, S>>& p) {
  using BC = std::remove_cvref_t<std::invoke_result_t<Split&, const A&>>;
  using B = typename BC::first_type;
  using C = typename BC::second_type;
  const auto t = Kern::Lazy<BC>::defer([split = std::move(split), p]() -> BC { return split(p->first); });
  const auto s = p.map([](const std::pair<A, S>& q) { return q.second; });
  using PB = std::pair<Kern::Lazy<B>, Kern::Lazy<S>>;
  using PC = std::pair<Kern::Lazy<C>, Kern::Lazy<S>>;
  return std::pair<PB, PC>(PB(t.map([](const BC& bc) { return bc.first; }), s),
                           PC(t.map([](const BC& bc) { return bc.second; }), s));
}
// The same with p and split's result forced at once.
template <class Split, class P>
[[nodiscard]] auto strictFanout(Split split, const P& px) {
  const auto& p = forced(px);
  const auto bc = split(p.first);
  using S = std::remove_cvref_t<decltype(p.second)>;
  using B = std::remove_cvref_t<decltype(bc.first)>;
  using C = std::remove_cvref_t<decltype(bc.second)>;
  return std::pair<std::pair<B, S>, std::pair<C, S>>({bc.first, p.second}, {bc.second, p.second});
}

template <class R>
requires Kern::SemigroupT<R>
struct Divise<Kern::OpF<R>> {
  template <class A, class Split, class B, class C>
  static Kern::Op<R, A> divise(Split split, const Kern::Op<R, B>& x, const Kern::Op<R, C>& y) {
    return {[split = std::move(split), g = x.getOp, h = y.getOp](const A& a) {
      const auto bc = split(a);
      return Kern::Semigroup<R>::sappend(g(bc.first), h(bc.second));
    }};
  }
};
template <class M>
requires Kern::SemigroupT<M>
struct Divise<Kern::ConstF<M>> {
  template <class A, class Split, class B, class C>
  static Kern::Const<M, A> divise(Split, const Kern::Const<M, B>& x, const Kern::Const<M, C>& y) {
    return {Kern::Semigroup<M>::sappend(x.value, y.value)};
  }
};
template <>
struct Divise<Kern::ComparisonF> {
  template <class A, class Split, class B, class C>
  static Kern::Comparison<A> divise(Split split, const Kern::Comparison<B>& x, const Kern::Comparison<C>& y) {
    return Kern::Divisible<Kern::ComparisonF>::template divide<A>(std::move(split), x, y);
  }
};
template <>
struct Divise<Kern::EquivalenceF> {
  template <class A, class Split, class B, class C>
  static Kern::Equivalence<A> divise(Split split, const Kern::Equivalence<B>& x, const Kern::Equivalence<C>& y) {
    return Kern::Divisible<Kern::EquivalenceF>::template divide<A>(std::move(split), x, y);
  }
};
template <>
struct Divise<Kern::PredicateF> {
  template <class A, class Split, class B, class C>
  static Kern::Predicate<A> divise(Split split, const Kern::Predicate<B>& x, const Kern::Predicate<C>& y) {
    return Kern::Divisible<Kern::PredicateF>::template divide<A>(std::move(split), x, y);
  }
};
// Proxy: both operands looked at, split never.
template <>
struct Divise<Kern::ProxyF> {
  template <class A, class Split, class X, class Y>
  static Kern::Proxy<A> divise(Split, const X& x, const Y& y) {
    (void)forced(x);
    (void)forced(y);
    return {};
  }
};

// Any Kern::Divisible as a Divise, through its divide.
template <class F, class A>
struct WrappedDivisible {
  typename F::template apply<A> value;
  [[nodiscard]] const typename F::template apply<A>& unwrapDivisible() const noexcept { return value; }
};
template <class F>
struct WrappedDivisibleF {
  template <class A>
  using apply = WrappedDivisible<F, A>;
};
template <class F>
struct Divise<WrappedDivisibleF<F>> {
  template <class A, class Split, class B, class C>
  static WrappedDivisible<F, A> divise(Split split, const WrappedDivisible<F, B>& x, const WrappedDivisible<F, C>& y) {
    return {Kern::Divisible<F>::template divide<A>(std::move(split), x.value, y.value)};
  }
};

}  // namespace Data::Functor::Contravariant::Divise

namespace Kern {
template <class F, class A>
struct TyCon<::Data::Functor::Contravariant::Divise::WrappedDivisible<F, A>> {
  using type = ::Data::Functor::Contravariant::Divise::WrappedDivisibleF<F>;
  using arg = A;
};
// Always through F's contramap, never F's own >$.
template <class F>
struct Contravariant<::Data::Functor::Contravariant::Divise::WrappedDivisibleF<F>>
    : ContravariantBase<Contravariant<::Data::Functor::Contravariant::Divise::WrappedDivisibleF<F>>> {
  template <class A, class K, class B>
  static auto contramap(K k, const ::Data::Functor::Contravariant::Divise::WrappedDivisible<F, B>& x) {
    return ::Data::Functor::Contravariant::Divise::WrappedDivisible<F, A>{
        Contravariant<F>::template contramap<A>(std::move(k), x.value)};
  }
};
}  // namespace Kern
