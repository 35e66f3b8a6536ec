// Indexed interfaces over type constructors: the map, fold and traversal
// whose function also receives each element's index.
//
//   FunctorWithIndex<F>      Index; imap(f, x)          f(i, a)
//   FoldableWithIndex<F>     ifoldr(f, z, x)            f(i, a, acc), right to left
//   TraversableWithIndex<F>  itraverse<G>(f, x)         f(i, a) -> G<b>, left to right
//
// An instance may also give the other indexed folds, which have front ends
// here: ifoldMap(f, x) and ifoldMapPrime(f, x) (f(i, a) a monoid value),
// ifoldl(f, z, x) and ifoldlPrime(f, z, x) (f(i, acc, a), left to right),
// ifoldrPrime(f, z, x) (f(i, a, acc), the accumulator evaluated each step).
//
// Instances: VectorF (index std::size_t), MaybeF and IdentityF (the unit
// index std::monostate), NonEmptyF (std::size_t, the head 0).
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct FunctorWithIndex;
template <class F>
struct FoldableWithIndex;
template <class F>
struct TraversableWithIndex;

template <>
struct FunctorWithIndex<VectorF> {
  using Index = std::size_t;
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::vector<A>& xs) {
    using B = detail::ResultOf<Fn&, std::size_t, const A&>;
    std::vector<B> out;
    out.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) out.push_back(f(i, xs[i]));
    return out;
  }
};
template <>
struct FunctorWithIndex<NonEmptyF> {
  using Index = std::size_t;
  template <class Fn, class A>
  static auto imap(Fn&& f, const NonEmpty<A>& xs) {
    using B = detail::ResultOf<Fn&, std::size_t, const A&>;
    NonEmpty<B> out{f(std::size_t{0}, xs.head), {}};
    out.tail.reserve(xs.tail.size());
    for (std::size_t i = 0; i < xs.tail.size(); ++i) out.tail.push_back(f(i + 1, xs.tail[i]));
    return out;
  }
};
template <>
struct FunctorWithIndex<MaybeF> {
  using Index = std::monostate;
  template <class Fn, class A>
  static auto imap(Fn&& f, const std::optional<A>& x) {
    using B = detail::ResultOf<Fn&, std::monostate, const A&>;
    return x ? std::optional<B>(f(std::monostate{}, *x)) : std::optional<B>();
  }
};
template <>
struct FunctorWithIndex<IdentityF> {
  using Index = std::monostate;
  template <class Fn, class A>
  static auto imap(Fn&& f, const Identity<A>& x) {
    return Identity<detail::ResultOf<Fn&, std::monostate, const A&>>{f(std::monostate{}, x.value)};
  }
};

template <>
struct FoldableWithIndex<VectorF> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const std::vector<A>& xs) {
    std::decay_t<Z> acc = std::forward<Z>(z);
    for (std::size_t i = xs.size(); i-- > 0;) acc = f(i, xs[i], std::move(acc));
    return acc;
  }
};
template <>
struct FoldableWithIndex<MaybeF> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> ifoldr(Fn&& f, Z&& z, const std::optional<A>& x) {
    if (!x) return std::forward<Z>(z);
    return f(std::monostate{}, *x, std::forward<Z>(z));
  }
};

// The traversal of the indexed elements, through the plain one.
template <class F>
struct TraversableWithIndexThrough {
  template <class G, class Fn, class X>
  static auto itraverse(Fn&& f, const X& xs) {
    using I = typename FunctorWithIndex<F>::Index;
    auto pairs = FunctorWithIndex<F>::imap([](const I& i, const auto& a) { return std::pair(i, a); }, xs);
    return Traversable<F>::template traverse<G>([&f](const auto& p) { return f(p.first, p.second); }, pairs);
  }
};
template <>
struct TraversableWithIndex<VectorF> : TraversableWithIndexThrough<VectorF> {};
template <>
struct TraversableWithIndex<MaybeF> : TraversableWithIndexThrough<MaybeF> {};

// Front ends: the tag from the argument.
template <class Fn, class X>
[[nodiscard]] auto imap(Fn&& f, const X& x) {
  return FunctorWithIndex<TyConOf<X>>::imap(std::forward<Fn>(f), x);
}
template <class Fn, class Z, class X>
[[nodiscard]] auto ifoldr(Fn&& f, Z&& z, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldr(std::forward<Fn>(f), std::forward<Z>(z), x);
}
template <class Fn, class X>
[[nodiscard]] auto ifoldMap(Fn&& f, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldMap(std::forward<Fn>(f), x);
}
template <class Fn, class X>
[[nodiscard]] auto ifoldMapPrime(Fn&& f, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldMapPrime(std::forward<Fn>(f), x);
}
template <class Fn, class Z, class X>
[[nodiscard]] auto ifoldl(Fn&& f, Z&& z, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldl(std::forward<Fn>(f), std::forward<Z>(z), x);
}
template <class Fn, class Z, class X>
[[nodiscard]] auto ifoldrPrime(Fn&& f, Z&& z, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldrPrime(std::forward<Fn>(f), std::forward<Z>(z), x);
}
template <class Fn, class Z, class X>
[[nodiscard]] auto ifoldlPrime(Fn&& f, Z&& z, const X& x) {
  return FoldableWithIndex<TyConOf<X>>::ifoldlPrime(std::forward<Fn>(f), std::forward<Z>(z), x);
}
template <class G, class Fn, class X>
[[nodiscard]] auto itraverse(Fn&& f, const X& x) {
  return TraversableWithIndex<TyConOf<X>>::template itraverse<G>(std::forward<Fn>(f), x);
}

}  // namespace Kern
