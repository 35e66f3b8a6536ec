// Exchanging and reassociating the two arguments of a two-argument type
// constructor (tags with `template <class A, class B> using apply`):
//   Swap<P>   swap(x)      P a b to P b a
//   Assoc<P>  assoc(x)     P (P a b) c to P a (P b c)
//             unassoc(x)   the inverse
// Assoc's superclass is Bifunctor<P>. Instances: pairs and Either.
#pragma once

#include <type_traits>
#include <utility>

#include <Kern/Bifunctor.hpp>
#include <Kern/Either.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class P>
struct Swap;
template <class P>
struct Assoc;

template <class X>
requires Applied2<X>
[[nodiscard]] auto swap(X&& x) {
  return Swap<TyCon2Of<X>>::swap(std::forward<X>(x));
}
template <class X>
requires Applied2<X>
[[nodiscard]] auto assoc(X&& x) {
  return Assoc<TyCon2Of<X>>::assoc(std::forward<X>(x));
}
template <class X>
requires Applied2<X>
[[nodiscard]] auto unassoc(X&& x) {
  return Assoc<TyCon2Of<X>>::unassoc(std::forward<X>(x));
}

template <>
struct Swap<Pair2F> {
  template <class A, class B>
  static std::pair<B, A> swap(const std::pair<A, B>& p) {
    return {p.second, p.first};
  }
  template <class A, class B>
  static std::pair<B, A> swap(std::pair<A, B>&& p) {
    return {std::move(p.second), std::move(p.first)};
  }
};

template <>
struct Swap<Either2F> {
  template <class A, class B>
  static Either<B, A> swap(const Either<A, B>& e) {
    return e.isLeft() ? Either<B, A>::right(e.fromLeft()) : Either<B, A>::left(e.fromRight());
  }
};

template <>
struct Assoc<Pair2F> {
  template <class A, class B, class C>
  static std::pair<A, std::pair<B, C>> assoc(const std::pair<std::pair<A, B>, C>& p) {
    return {p.first.first, {p.first.second, p.second}};
  }
  template <class A, class B, class C>
  static std::pair<std::pair<A, B>, C> unassoc(const std::pair<A, std::pair<B, C>>& p) {
    return {{p.first, p.second.first}, p.second.second};
  }
};

template <>
struct Assoc<Either2F> {
  template <class A, class B, class C>
  static Either<A, Either<B, C>> assoc(const Either<Either<A, B>, C>& e) {
    using R = Either<A, Either<B, C>>;
    if (e.isRight()) return R::right(Either<B, C>::right(e.fromRight()));
    const Either<A, B>& i = e.fromLeft();
    return i.isLeft() ? R::left(i.fromLeft()) : R::right(Either<B, C>::left(i.fromRight()));
  }
  template <class A, class B, class C>
  static Either<Either<A, B>, C> unassoc(const Either<A, Either<B, C>>& e) {
    using R = Either<Either<A, B>, C>;
    if (e.isLeft()) return R::left(Either<A, B>::left(e.fromLeft()));
    const Either<B, C>& i = e.fromRight();
    return i.isLeft() ? R::left(Either<A, B>::right(i.fromLeft())) : R::right(i.fromRight());
  }
};

}  // namespace Kern
