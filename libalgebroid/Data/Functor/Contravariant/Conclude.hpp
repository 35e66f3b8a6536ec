// Conclude<F>: a Decide with a consumer of an input that cannot exist, the
// unit of decide. Slots, in order: the Decide of F, conclude<A>(v) (v: A ->
// Kern::Void, so the consumer never returns for any input; decide never
// sends it one). Rows: Op, Predicate, Equivalence (v applied to the first
// input), Comparison (the second input never looked at), Proxy,
// WrappedDivisible over a Kern::Decidable. concluded<F>() is conclude of the
// identity; lazyFst(p) is p's first component. The interface as a value:
// ConcludeTable<F> (concludeTable<F>()), its first slot a DecideTable<F>.
#pragma once

#include <utility>

#include <Kern/Contravariant.hpp>
#include <Kern/Void.hpp>

#include <Data/Functor/Contravariant/Decide.hpp>

namespace Data::Functor::Contravariant::Conclude {

using ::Data::Functor::Contravariant::Divise::WrappedDivisible;
using ::Data::Functor::Contravariant::Divise::WrappedDivisibleF;

template <class F>
struct Conclude;

template <class F>
concept ConcludeTag = requires {
  sizeof(Conclude<F>);
};

// Conclude as a value, its two slots in order.
template <class F>
struct ConcludeTable {
  ::Data::Functor::Contravariant::Decide::DecideTable<F> decide{};
  template <class A, class V>
  [[nodiscard]] auto conclude(V v) const {
    return Conclude<F>::template conclude<A>(std::move(v));
  }
};
template <ConcludeTag F>
[[nodiscard]] constexpr ConcludeTable<F> concludeTable() {
  return {};
}

template <class F, class A, class V>
[[nodiscard]] auto conclude(V v) {
  return Conclude<F>::template conclude<A>(std::move(v));
}
template <class F>
[[nodiscard]] auto concluded() {
  return Conclude<F>::template conclude<Kern::Void>([](const Kern::Void& v) -> Kern::Void { return v; });
}
template <class P>
[[nodiscard]] auto lazyFst(const P& p) {
  return ::Data::Functor::Bind::Class::forced(p).first;
}

template <class R>
struct Conclude<Kern::OpF<R>> {
  template <class A, class V>
  static Kern::Op<R, A> conclude(V v) {
    return {[v = std::move(v)](const A& a) -> R { return Kern::absurd<R>(v(a)); }};
  }
};
template <>
struct Conclude<Kern::PredicateF> {
  template <class A, class V>
  static Kern::Predicate<A> conclude(V v) {
    return {[v = std::move(v)](const A& a) -> bool { return Kern::absurd<bool>(v(a)); }};
  }
};
template <>
struct Conclude<Kern::EquivalenceF> {
  template <class A, class V>
  static Kern::Equivalence<A> conclude(V v) {
    return {[v = std::move(v)](const A& a, const A&) -> bool { return Kern::absurd<bool>(v(a)); }};
  }
};
template <>
struct Conclude<Kern::ComparisonF> {
  template <class A, class V>
  static Kern::Comparison<A> conclude(V v) {
    return {[v = std::move(v)](const A& a, const A&) -> Kern::Ordering { return Kern::absurd<Kern::Ordering>(v(a)); }};
  }
};
template <>
struct Conclude<Kern::ProxyF> {
  template <class A, class V>
  static Kern::Proxy<A> conclude(V) {
    return {};
  }
};
template <class F>
struct Conclude<WrappedDivisibleF<F>> {
  template <class A, class V>
  static WrappedDivisible<F, A> conclude(V v) {
    return {Kern::Decidable<F>::template lose<A>(std::move(v))};
  }
};

}  // namespace Data::Functor::Contravariant::Conclude
