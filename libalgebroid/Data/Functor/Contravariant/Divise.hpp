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
//
// The interface as a value: DiviseTable<F> (diviseTable<F>()), its
// Contravariant slot a ContravariantTable<F>.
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

template <class F>
concept DiviseTag = requires {
  sizeof(Divise<F>);
};

// The Kern::Contravariant of F as a value: contramap, then >$.
template <class F>
struct ContravariantTable {
  template <class A, class K, class X>
  [[nodiscard]] auto contramap(K k, const X& x) const {
    return Kern::Contravariant<F>::template contramap<A>(std::move(k), x);
  }
  template <class A, class B, class X>
  [[nodiscard]] auto contramapConst(const B& b, const X& x) const {
    return Kern::Contravariant<F>::template contramapConst<A>(b, x);
  }
};
// Divise as a value, its two slots in order.
template <class F>
struct DiviseTable {
  ContravariantTable<F> contravariant{};
  template <class A, class Split, class X, class Y>
  [[nodiscard]] auto divise(Split split, const X& x, const Y& y) const {
    return Divise<F>::template divise<A>(std::move(split), x, y);
  }
};
template <DiviseTag F>
[[nodiscard]] constexpr DiviseTable<F> diviseTable() {
  return {};
}

// A is the input of the result; T the tag, named where x carries none (kern's
// layers: `divise<A, Kern::Layers::StateT<S, M>>(split, x, y)`).
template <class A, class T = void, class Split, class X, class Y>
[[nodiscard]] auto divise(Split split, const X& x, const Y& y) {
  return Divise<::Data::Functor::Bind::Class::detail::Tag<T, X>>::template divise<A>(std::move(split), x, y);
}
// The consumer of pairs: the first component to x, the second to y.
template <class X, class Y>
[[nodiscard]] auto divised(const X& x, const Y& y) {
  using B = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<X>>;
  using C = Kern::TyConArg<::Data::Functor::Bind::Class::detail::Plain<Y>>;
  return divise<std::pair<B, C>>([](const std::pair<B, C>& p) { return p; }, x, y);
}

// ((b, s), (c, s)) of one deferred split of the first cell, over a pair of
// cells (the result pairs of kern's lazy layers): nothing forced until a
// component is looked at.
template <class Split, class A, class S>
[[nodiscard]] auto lazyFanout(Split split, const std::pair<Kern::Lazy<A>, Kern::Lazy<S>>& p) {
  using BC = std::remove_cvref_t<std::invoke_result_t<Split&, const A&>>;
  using B = typename BC::first_type;
  using C = typename BC::second_type;
  const auto t = Kern::Lazy<BC>::defer([split = std::move(split), a = p.first]() -> BC { return split(*a); });
  using PB = std::pair<Kern::Lazy<B>, Kern::Lazy<S>>;
  using PC = std::pair<Kern::Lazy<C>, Kern::Lazy<S>>;
  return std::pair<PB, PC>(PB(t.map([](const BC& bc) { return bc.first; }), p.second),
                           PC(t.map([](const BC& bc) { return bc.second; }), p.second));
}
// The same of one deferred pair.
template <class Split, class A, class S>
[[nodiscard]] auto lazyFanout(Split split, const Kern::Lazy<std::pair<A, S>>& p) {
  return lazyFanout(std::move(split),
                    std::pair(p.map([](const std::pair<A, S>& q) { return q.first; }),
                              p.map([](const std::pair<A, S>& q) { return q.second; })));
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

// The function rows hold their operands as given (a Kern::Lazy stays
// deferred until the consumer runs), as a newtype's field would be.
template <class R>
requires Kern::SemigroupT<R>
struct Divise<Kern::OpF<R>> {
  template <class A, class Split, class X, class Y>
  static Kern::Op<R, A> divise(Split split, const X& x, const Y& y) {
    return {[split = std::move(split), x, y](const A& a) {
      const auto bc = split(a);
      return Kern::Semigroup<R>::sappend(forced(x).getOp(bc.first), forced(y).getOp(bc.second));
    }};
  }
};
template <class M>
requires Kern::SemigroupT<M>
struct Divise<Kern::ConstF<M>> {
  template <class A, class Split, class X, class Y>
  static Kern::Const<M, A> divise(Split, const X& x, const Y& y) {
    return {Kern::Semigroup<M>::sappend(forced(x).value, forced(y).value)};
  }
};
// Lexicographic: h only on EQ.
template <>
struct Divise<Kern::ComparisonF> {
  template <class A, class Split, class X, class Y>
  static Kern::Comparison<A> divise(Split split, const X& x, const Y& y) {
    return {[split = std::move(split), x, y](const A& u, const A& v) {
      const auto bc1 = split(u);
      const auto bc2 = split(v);
      const Kern::Ordering o = forced(x).getComparison(bc1.first, bc2.first);
      return o == Kern::Ordering::EQ ? forced(y).getComparison(bc1.second, bc2.second) : o;
    }};
  }
};
// Conjunction: h only after true.
template <>
struct Divise<Kern::EquivalenceF> {
  template <class A, class Split, class X, class Y>
  static Kern::Equivalence<A> divise(Split split, const X& x, const Y& y) {
    return {[split = std::move(split), x, y](const A& u, const A& v) {
      const auto bc1 = split(u);
      const auto bc2 = split(v);
      return forced(x).getEquivalence(bc1.first, bc2.first) && forced(y).getEquivalence(bc1.second, bc2.second);
    }};
  }
};
template <>
struct Divise<Kern::PredicateF> {
  template <class A, class Split, class X, class Y>
  static Kern::Predicate<A> divise(Split split, const X& x, const Y& y) {
    return {[split = std::move(split), x, y](const A& a) {
      const auto bc = split(a);
      return forced(x).getPredicate(bc.first) && forced(y).getPredicate(bc.second);
    }};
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
  template <class A, class Split, class X, class Y>
  static WrappedDivisible<F, A> divise(Split split, const X& x, const Y& y) {
    return {Kern::Divisible<F>::template divide<A>(std::move(split), forced(x).value, forced(y).value)};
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
