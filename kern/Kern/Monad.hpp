// The monad interface over type constructors: Monad<M> (which needs
// Applicative<M>) writes bind(ma, f) (>>=); the front end bind(ma, f)
// deduces the tag from ma, and returnM<M>(x) is pure.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Applicative.hpp>

namespace Kern {

template <class M>
struct Monad;

template <class M>
concept MonadTag = requires {
  sizeof(Monad<M>);
};

template <class MA, class Fn>
requires MonadTag<TyConOf<MA>>
auto bind(MA&& ma, Fn&& f) { return Monad<TyConOf<MA>>::bind(std::forward<MA>(ma), std::forward<Fn>(f)); }

template <class M, class A>
auto returnM(A&& a) {
  return Applicative<M>::pure(std::forward<A>(a));
}

template <>
struct Monad<MaybeF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    if (!ma) return R();
    return R(std::invoke(f, detail::fwdLike<MA>(*ma)));
  }
};

template <>
struct Monad<VectorF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    R out;
    for (auto&& a : ma) {
      R part = std::invoke(f, detail::fwdLike<MA>(a));
      if (out.empty()) {
        out = std::move(part);
      } else {
        out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      }
    }
    return out;
  }
};

template <class E>
struct Monad<EitherF<E>> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    if (ma.isLeft()) return R::left(detail::fwdLike<MA>(ma.fromLeft()));
    return R(std::invoke(f, detail::fwdLike<MA>(ma.fromRight())));
  }
};

template <>
struct Monad<NonEmptyF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    R out = std::invoke(f, detail::fwdLike<MA>(ma.head));
    for (auto&& a : ma.tail) {
      R part = std::invoke(f, detail::fwdLike<MA>(a));
      out.tail.push_back(std::move(part.head));
      out.tail.insert(out.tail.end(), std::make_move_iterator(part.tail.begin()),
                      std::make_move_iterator(part.tail.end()));
    }
    return out;
  }
};

template <>
struct Monad<IdentityF> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using R = detail::ResultOf<Fn&, detail::FwdLikeT<MA, TyConArg<MA>>>;
    return R(std::invoke(f, detail::fwdLike<MA>(ma.value)));
  }
};

}  // namespace Kern
