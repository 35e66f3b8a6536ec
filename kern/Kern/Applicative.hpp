// The applicative interface over type constructors. An instance
// Applicative<G> (which needs Functor<G>) writes
//   pure(x)             x in G with no effect
//   liftA2(f, fa, mkb)  the combination of fa and the action that mkb()
//                       returns, fa's effects first, f applied to the results
// The second operand is deferred: mkb is a callable that builds it, called
// at most once and only when fa's outcome leaves something to combine, so an
// absent optional or a Left stops a traversal before its later elements are
// computed. ApplicativeBase derives ap (<*>), apRight (*>) and apLeft (<*).
//
// Front ends: pure<G>(x), liftA2(f, fa, fb) with fb as a value,
// liftA2Lazy(f, fa, mkb), ap, apRight, apLeft (tags deduced from fa).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class G>
struct Applicative;

template <class G>
concept ApplicativeTag = requires {
  sizeof(Applicative<G>);
};

namespace detail {

template <class Mk>
using Made = std::remove_cvref_t<std::invoke_result_t<Mk&>>;

// The result of f on the elements of fa and of what mkb builds, with the
// value categories that the instances pass.
template <class Fn, class FA, class MkB>
using Lift2Result =
    ResultOf<Fn&, FwdLikeT<FA, TyConArg<FA>>, FwdLikeT<std::invoke_result_t<MkB&>, TyConArg<Made<MkB>>>>;

}  // namespace detail

template <class Self>
struct ApplicativeBase {
  template <class FF, class FA>
  static auto ap(FF&& ff, FA&& fa) {
    return Self::liftA2(
        [](auto&& g, auto&& a) { return std::invoke(std::forward<decltype(g)>(g), std::forward<decltype(a)>(a)); },
        std::forward<FF>(ff), [&fa]() -> FA&& { return std::forward<FA>(fa); });
  }
  template <class FA, class FB>
  static auto apRight(FA&& fa, FB&& fb) {
    return Self::liftA2([](auto&&, auto&& b) { return std::forward<decltype(b)>(b); }, std::forward<FA>(fa),
                        [&fb]() -> FB&& { return std::forward<FB>(fb); });
  }
  template <class FA, class FB>
  static auto apLeft(FA&& fa, FB&& fb) {
    return Self::liftA2([](auto&& a, auto&&) { return std::forward<decltype(a)>(a); }, std::forward<FA>(fa),
                        [&fb]() -> FB&& { return std::forward<FB>(fb); });
  }
};

template <class G, class A>
auto pure(A&& a) {
  return Applicative<G>::pure(std::forward<A>(a));
}
template <class Fn, class FA, class MkB>
requires ApplicativeTag<TyConOf<FA>>
auto liftA2Lazy(Fn&& f, FA&& fa, MkB&& mkb) {
  return Applicative<TyConOf<FA>>::liftA2(std::forward<Fn>(f), std::forward<FA>(fa), std::forward<MkB>(mkb));
}
template <class Fn, class FA, class FB>
requires ApplicativeTag<TyConOf<FA>>
auto liftA2(Fn&& f, FA&& fa, FB&& fb) {
  return Applicative<TyConOf<FA>>::liftA2(std::forward<Fn>(f), std::forward<FA>(fa),
                                          [&fb]() -> FB&& { return std::forward<FB>(fb); });
}
// ff <*> fa
template <class FF, class FA>
requires ApplicativeTag<TyConOf<FF>>
auto ap(FF&& ff, FA&& fa) { return Applicative<TyConOf<FF>>::ap(std::forward<FF>(ff), std::forward<FA>(fa)); }
// fa *> fb
template <class FA, class FB>
requires ApplicativeTag<TyConOf<FA>>
auto apRight(FA&& fa, FB&& fb) { return Applicative<TyConOf<FA>>::apRight(std::forward<FA>(fa), std::forward<FB>(fb)); }
// fa <* fb
template <class FA, class FB>
requires ApplicativeTag<TyConOf<FA>>
auto apLeft(FA&& fa, FB&& fb) { return Applicative<TyConOf<FA>>::apLeft(std::forward<FA>(fa), std::forward<FB>(fb)); }

// Instances.

template <>
struct Applicative<MaybeF> : ApplicativeBase<Applicative<MaybeF>> {
  template <class A>
  static std::optional<std::decay_t<A>> pure(A&& a) {
    return std::optional<std::decay_t<A>>(std::forward<A>(a));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, FA, MkB>;
    if (!fa) return std::optional<C>();
    auto&& fb = std::invoke(mkb);
    if (!fb) return std::optional<C>();
    return std::optional<C>(std::invoke(f, detail::fwdLike<FA>(*fa), detail::fwdLike<decltype(fb)>(*fb)));
  }
};

// Every combination, the first operand's elements outermost.
template <>
struct Applicative<VectorF> : ApplicativeBase<Applicative<VectorF>> {
  template <class A>
  static std::vector<std::decay_t<A>> pure(A&& a) {
    std::vector<std::decay_t<A>> v;
    v.push_back(std::forward<A>(a));
    return v;
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::ResultOf<Fn&, const TyConArg<FA>&, const TyConArg<detail::Made<MkB>>&>;
    std::vector<C> out;
    if (fa.empty()) return out;
    auto&& fb = std::invoke(mkb);
    out.reserve(fa.size() * fb.size());
    for (const auto& a : fa)
      for (const auto& b : fb) out.push_back(std::invoke(f, a, b));
    return out;
  }
};

// The first Left wins.
template <class E>
struct Applicative<EitherF<E>> : ApplicativeBase<Applicative<EitherF<E>>> {
  template <class A>
  static Either<E, std::decay_t<A>> pure(A&& a) {
    return Either<E, std::decay_t<A>>::right(std::forward<A>(a));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, FA, MkB>;
    if (fa.isLeft()) return Either<E, C>::left(detail::fwdLike<FA>(fa.fromLeft()));
    auto&& fb = std::invoke(mkb);
    if (fb.isLeft()) return Either<E, C>::left(detail::fwdLike<decltype(fb)>(fb.fromLeft()));
    return Either<E, C>::right(
        std::invoke(f, detail::fwdLike<FA>(fa.fromRight()), detail::fwdLike<decltype(fb)>(fb.fromRight())));
  }
};

// The first components are combined by their monoid, left first.
template <class P>
requires MonoidT<P>
struct Applicative<PairF<P>> : ApplicativeBase<Applicative<PairF<P>>> {
  template <class A>
  static std::pair<P, std::decay_t<A>> pure(A&& a) {
    return {Monoid<P>::mempty(), std::forward<A>(a)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, FA, MkB>;
    auto&& fb = std::invoke(mkb);
    P p = Monoid<P>::mappend(detail::fwdLike<FA>(fa.first), fb.first);
    return std::pair<P, C>(std::move(p),
                           std::invoke(f, detail::fwdLike<FA>(fa.second), detail::fwdLike<decltype(fb)>(fb.second)));
  }
};

template <>
struct Applicative<NonEmptyF> : ApplicativeBase<Applicative<NonEmptyF>> {
  template <class A>
  static NonEmpty<std::decay_t<A>> pure(A&& a) {
    return NonEmpty<std::decay_t<A>>{std::forward<A>(a), {}};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::ResultOf<Fn&, const TyConArg<FA>&, const TyConArg<detail::Made<MkB>>&>;
    auto&& fb = std::invoke(mkb);
    std::size_t n = fa.size(), m = fb.size();
    NonEmpty<C> out{std::invoke(f, fa.head, fb.head), {}};
    out.tail.reserve(n * m - 1);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = (i == 0 ? 1 : 0); j < m; ++j) out.tail.push_back(std::invoke(f, fa[i], fb[j]));
    return out;
  }
};

template <>
struct Applicative<IdentityF> : ApplicativeBase<Applicative<IdentityF>> {
  template <class A>
  static Identity<std::decay_t<A>> pure(A&& a) {
    return Identity<std::decay_t<A>>{std::forward<A>(a)};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, FA, MkB>;
    auto&& fb = std::invoke(mkb);
    return Identity<C>{std::invoke(f, detail::fwdLike<FA>(fa.value), detail::fwdLike<decltype(fb)>(fb.value))};
  }
};

}  // namespace Kern
