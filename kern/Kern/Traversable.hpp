// The traversable interface over type constructors. An instance
// Traversable<F> writes traverse<G>(f, xs) for any applicative tag G: f is
// applied to the elements left to right and the effects are combined in that
// order with G's pure and liftA2 (the running result first, so a
// short-circuiting G never computes f on later elements). sequenceA, mapM
// and sequence derive from it.
//
// Front ends: traverse(f, xs) deduces G from f's result through TyCon;
// traverse<G>(f, xs) names it. sequenceA(xs) takes G from the elements.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Traversable;

template <class F>
concept TraversableTag = requires {
  sizeof(Traversable<F>);
};

namespace detail {

template <class G, class R>
struct PickTag {
  using type = G;
};
template <class R>
struct PickTag<void, R> {
  using type = TyConOf<R>;
};

// The result of f on an element of xs, as the instances pass it.
template <class Fn, class X>
using ElemResult = ResultOf<Fn&, FwdLikeT<X, TyConArg<X>>>;

struct Same {
  template <class T>
  T&& operator()(T&& x) const noexcept {
    return std::forward<T>(x);
  }
};

}  // namespace detail

template <class Self>
struct TraversableBase {
  template <class G, class X>
  static auto sequenceA(X&& xs) {
    return Self::template traverse<G>(detail::Same{}, std::forward<X>(xs));
  }
};

template <class G = void, class Fn, class X>
requires TraversableTag<TyConOf<X>>
auto traverse(Fn&& f, X&& xs) {
  using G2 = typename detail::PickTag<G, detail::ElemResult<Fn, X>>::type;
  return Traversable<TyConOf<X>>::template traverse<G2>(std::forward<Fn>(f), std::forward<X>(xs));
}
template <class G = void, class Fn, class X>
requires TraversableTag<TyConOf<X>>
auto mapM(Fn&& f, X&& xs) { return traverse<G>(std::forward<Fn>(f), std::forward<X>(xs)); }
template <class G = void, class X>
requires TraversableTag<TyConOf<X>>
auto sequenceA(X&& xs) {
  using G2 = typename detail::PickTag<G, TyConArg<X>>::type;
  return Traversable<TyConOf<X>>::template sequenceA<G2>(std::forward<X>(xs));
}
template <class G = void, class X>
requires TraversableTag<TyConOf<X>>
auto sequence(X&& xs) { return sequenceA<G>(std::forward<X>(xs)); }

// Instances.

template <>
struct Traversable<MaybeF> : TraversableBase<Traversable<MaybeF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    if (!x) return Applicative<G>::pure(std::optional<B>());
    return Functor<G>::fmap([](auto&& b) { return std::optional<B>(std::forward<decltype(b)>(b)); },
                            std::invoke(f, detail::fwdLike<X>(*x)));
  }
};

template <>
struct Traversable<VectorF> : TraversableBase<Traversable<VectorF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& xs) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    std::vector<B> start;
    start.reserve(xs.size());
    auto acc = Applicative<G>::pure(std::move(start));
    for (auto&& x : xs) {
      acc = Applicative<G>::liftA2(
          [](std::vector<B> v, B b) {
            v.push_back(std::move(b));
            return v;
          },
          std::move(acc), [&]() { return std::invoke(f, detail::fwdLike<X>(x)); });
    }
    return acc;
  }
};

template <class E>
struct Traversable<EitherF<E>> : TraversableBase<Traversable<EitherF<E>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    if (x.isLeft()) return Applicative<G>::pure(Either<E, B>::left(detail::fwdLike<X>(x.fromLeft())));
    return Functor<G>::fmap([](auto&& b) { return Either<E, B>::right(std::forward<decltype(b)>(b)); },
                            std::invoke(f, detail::fwdLike<X>(x.fromRight())));
  }
};

template <class P>
struct Traversable<PairF<P>> : TraversableBase<Traversable<PairF<P>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    auto r = std::invoke(f, detail::fwdLike<X>(x.second));
    return Functor<G>::fmap(
        [p = P(detail::fwdLike<X>(x.first))](auto&& b) { return std::pair<P, B>(p, std::forward<decltype(b)>(b)); },
        std::move(r));
  }
};

template <>
struct Traversable<NonEmptyF> : TraversableBase<Traversable<NonEmptyF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& xs) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    auto acc = Functor<G>::fmap(
        [n = xs.tail.size()](auto&& b) {
          NonEmpty<B> out{B(std::forward<decltype(b)>(b)), {}};
          out.tail.reserve(n);
          return out;
        },
        std::invoke(f, detail::fwdLike<X>(xs.head)));
    for (auto&& x : xs.tail) {
      acc = Applicative<G>::liftA2(
          [](NonEmpty<B> v, B b) {
            v.tail.push_back(std::move(b));
            return v;
          },
          std::move(acc), [&]() { return std::invoke(f, detail::fwdLike<X>(x)); });
    }
    return acc;
  }
};

template <>
struct Traversable<IdentityF> : TraversableBase<Traversable<IdentityF>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using B = TyConArg<detail::ElemResult<Fn, X>>;
    return Functor<G>::fmap([](auto&& b) { return Identity<B>{B(std::forward<decltype(b)>(b))}; },
                            std::invoke(f, detail::fwdLike<X>(x.value)));
  }
};

}  // namespace Kern
