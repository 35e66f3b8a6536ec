// Apply and Bind for kern's types: optional values, vectors, NonEmpty,
// Either, pairs over a semigroup, std::function, IO actions, Identity,
// Complex, Proxy, Const over a semigroup, Tagged, Down and the one-value
// monoid and semigroup wrappers. Part of Data/Functor/Bind/Class.hpp.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Complex.hpp>
#include <Kern/Const.hpp>
#include <Kern/Down.hpp>
#include <Kern/Either.hpp>
#include <Kern/Function.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Monad.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/NonEmpty.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Semigroup.hpp>

#include <Data/Functor/Bind/Class.hpp>

namespace Kern {
// IO actions are nullary callables; fmap runs the action and maps its result.
template <>
struct Functor<Layers::IO> : FunctorBase<Functor<Layers::IO>> {
  // The action and the function are taken by value and moved into the returned closure, so it can
  // outlive the call that built it. Nothing runs while fmap builds it; x runs when the result is
  // called, and again on each further call. The closure is not mutable, so f must be callable as
  // const.
  template <class Fn, class X>
  static auto fmap(Fn f, X x) {
    return [f = std::move(f), x = std::move(x)] { return std::invoke(f, Layers::detail::callU(x)); };
  }
};
}  // namespace Kern

namespace Data::Functor::Bind::Class {

namespace detail {
// The result type of f on one element from each operand. Both elements arrive as const lvalues and
// f itself is const, so a function that wants to modify or move from its arguments does not fit.
template <class Fn, class X, class Y>
using Lift2 = ResultOf<const Fn&, const Kern::TyConArg<Plain<X>>&, const Kern::TyConArg<Plain<Y>>&>;
template <class X>
using Arg = Kern::TyConArg<Plain<X>>;

// A row with no values at all (Proxy, the generic U1): every result is the
// empty structure of the right type, nothing looked at.
template <class Self, class F>
struct NoValueApply : ApplyBase<Self, F> {
  // The tag states which of ap and liftF2 a row writes itself; here it is both. A row tagged
  // liftF2 writes no ap of its own.
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF&, const FA&) {
    // The function type held by FF serves just to work out the result's element type; no function
    // is called, as there is none to call.
    return typename F::template apply<ResultOf<const Arg<FF>&, const Arg<FA>&>>{};
  }
  // f is taken for its type alone, which picks the element type of the empty result.
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn, const FA&, const FB&) {
    return typename F::template apply<Lift2<Fn, FA, FB>>{};
  }
  template <class FA, class FB>
  static Plain<FB> apRight(const FA&, const FB&) {
    return {};
  }
  template <class FA, class FB>
  static Plain<FA> apLeft(const FA&, const FB&) {
    return {};
  }
};
// A row whose .> is its second operand and <. its first, the other never
// looked at; <.> is liftF2 of application.
template <class Self, class F>
struct ProjectingApply : ApplyBase<Self, F> {
  // Tagged as giving both, yet there is no liftF2 here: the deriving row has to bring its own, and
  // ap reaches it through Self.
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& f, const FA& x) {
    return Self::liftF2(ApplyTo{}, f, x);
  }
  // The result is a plain value of the operand's own structure, even when b arrives deferred.
  template <class FA, class FB>
  static Plain<FB> apRight(const FA&, const FB& b) {
    return forced(b);
  }
  template <class FA, class FB>
  static Plain<FA> apLeft(const FA& a, const FB&) {
    return forced(a);
  }
};
// The rows of keyed maps (the ordered, integer and hash maps): the keys in
// both, through Ops::intersectionWith.
template <class T, class Ops>
struct KeyedApply : ApplyBase<Apply<T>, T> {
  // Ops has to offer a static intersectionWith taking the combining function, then the left map,
  // then the right one. All four operations go through it, so they agree on which keys survive.
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    return Ops::intersectionWith(ApplyTo{}, forced(ff), forced(fa));
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return Ops::intersectionWith(f, forced(fa), forced(fb));
  }
  // Not simply the second operand: entries whose key is absent from fa are dropped. With {1: a, 2:
  // b} and {2: c, 3: d} the result is {2: c}, while apLeft gives {2: b}.
  template <class FA, class FB>
  static auto apRight(const FA& fa, const FB& fb) {
    return Ops::intersectionWith(KeepSecond{}, forced(fa), forced(fb));
  }
  template <class FA, class FB>
  static auto apLeft(const FA& fa, const FB& fb) {
    return Ops::intersectionWith(KeepFirst{}, forced(fa), forced(fb));
  }
};
}  // namespace detail

// Optional values: the second operand is looked at only after a present first.
template <>
struct Apply<Kern::MaybeF> : ApplyBase<Apply<Kern::MaybeF>, Kern::MaybeF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using C = detail::Lift2<Fn, FA, FB>;
    // The order of these steps is the row's laziness: fb is forced below the first return, so a
    // deferred second operand stays unevaluated when the first is empty. Forcing both up front
    // would lose that.
    const auto& a = forced(fa);
    if (!a) return std::optional<C>();
    const auto& b = forced(fb);
    if (!b) return std::optional<C>();
    // All three returns spell out std::optional<C>, since the deduced return type has to be the
    // same in each; a bare std::nullopt would not match.
    return std::optional<C>(std::invoke(f, *a, *b));
  }
};
template <>
struct Bind<Kern::MaybeF> : BindBase<Bind<Kern::MaybeF>, Kern::MaybeF> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return Kern::Monad<Kern::MaybeF>::bind(forced(m), std::move(k));
  }
  // An empty outer value and a present outer value holding an empty one both come out empty, so
  // the caller cannot tell the two apart.
  template <class MM>
  static detail::Arg<MM> join(const MM& mm) {
    const auto& m = forced(mm);
    if (!m) return {};
    return forced(*m);
  }
};

// Vectors: every combination, the first operand outer.
template <>
struct Apply<Kern::VectorF> : ApplyBase<Apply<Kern::VectorF>, Kern::VectorF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    std::vector<detail::Lift2<Fn, FA, FB>> out;
    const auto& xs = forced(fa);
    // Returning here leaves fb unforced when there is nothing to combine it with. An empty fb
    // needs no such test, because the inner loop then adds nothing.
    if (xs.empty()) return out;
    const auto& ys = forced(fb);
    out.reserve(xs.size() * ys.size());
    // Results are grouped by the first operand: {1, 2} and {10, 20} under addition give 11, 21,
    // 12, 22.
    for (const auto& x : xs)
      for (const auto& y : ys) out.push_back(std::invoke(f, x, y));
    return out;
  }
  // Each of fb's elements once for every element of fa.
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    detail::Plain<FB> out;
    const auto& xs = forced(fa);
    if (xs.empty()) return out;
    const auto& ys = forced(fb);
    out.reserve(xs.size() * ys.size());
    // Whole copies of ys, one per element of xs, whose values are not read: {a, b} and {1, 2} give
    // 1, 2, 1, 2. This is the order liftF2 would give, with block inserts in place of calls.
    for (std::size_t i = 0; i < xs.size(); ++i) out.insert(out.end(), ys.begin(), ys.end());
    return out;
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    detail::Plain<FA> out;
    const auto& xs = forced(fa);
    if (xs.empty()) return out;
    const auto& ys = forced(fb);
    out.reserve(xs.size() * ys.size());
    // Each x is repeated ys.size() times before the next one: {a, b} and {1, 2} give a, a, b, b.
    // An empty ys gives zero repeats and so an empty result.
    for (const auto& x : xs) out.insert(out.end(), ys.size(), x);
    return out;
  }
};
template <>
struct Bind<Kern::VectorF> : BindBase<Bind<Kern::VectorF>, Kern::VectorF> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    return Kern::Monad<Kern::VectorF>::bind(forced(m), std::move(k));
  }
  // Concatenates the inner vectors in order, so empty ones leave no trace: {{1}, {}, {2, 3}}
  // becomes {1, 2, 3}.
  template <class MM>
  static detail::Arg<MM> join(const MM& mm) {
    detail::Arg<MM> out;
    for (const auto& inner : forced(mm)) {
      const auto& xs = forced(inner);
      out.insert(out.end(), xs.begin(), xs.end());
    }
    return out;
  }
};

// NonEmpty: the cartesian order of its bind, the first operand outer. The
// elements themselves are only handed to the functions, so .> never looks
// at the first operand's elements.
template <>
struct Apply<Kern::NonEmptyF> : ApplyBase<Apply<Kern::NonEmptyF>, Kern::NonEmptyF> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using C = detail::Lift2<Fn, FA, FB>;
    // Both operands are forced without any test between them: a NonEmpty has at least its head, so
    // the second operand is needed every time.
    const auto& xs = forced(fa);
    const auto& ys = forced(fb);
    // The head has to exist when the result is built, so the first combination is made here and
    // the loops below fill in the tail.
    Kern::NonEmpty<C> out{std::invoke(f, xs.head, ys.head), {}};
    // The number of combinations less the one already in the head: tails of 2 and 1 elements give
    // 3 * 2 - 1 = 5.
    out.tail.reserve((xs.tail.size() + 1) * (ys.tail.size() + 1) - 1);
    // Finishes the row of xs.head, which must come before the rows of xs.tail. For 1 with tail {2}
    // and 10 with tail {20}, the head is f(1, 10) and the tail f(1, 20), f(2, 10), f(2, 20).
    for (const auto& y : ys.tail) out.tail.push_back(std::invoke(f, xs.head, y));
    for (const auto& x : xs.tail) {
      out.tail.push_back(std::invoke(f, x, ys.head));
      for (const auto& y : ys.tail) out.tail.push_back(std::invoke(f, x, y));
    }
    return out;
  }
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    const auto& xs = forced(fa);
    const auto& ys = forced(fb);
    // This copy already stands for the row of xs.head, so the loop adds one more copy for each
    // element of xs.tail and none for the head. With 3 elements in xs and 2 in ys, the result has
    // 2 + 2 * 2 = 6.
    detail::Plain<FB> out = ys;
    out.tail.reserve((xs.tail.size() + 1) * (ys.tail.size() + 1) - 1);
    for (std::size_t i = 0; i < xs.tail.size(); ++i) {
      out.tail.push_back(ys.head);
      out.tail.insert(out.tail.end(), ys.tail.begin(), ys.tail.end());
    }
    return out;
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    return liftF2(detail::KeepFirst{}, fa, fb);
  }
};
template <>
struct Bind<Kern::NonEmptyF> : BindBase<Bind<Kern::NonEmptyF>, Kern::NonEmptyF> {
  static constexpr BindGives bindGives = BindGives::bind;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    // The wrapping lambda forces what k returns, so the underlying bind receives a plain NonEmpty
    // even from a k that answers with a deferred one. It holds k by reference and must not be kept
    // beyond this call.
    return Kern::Monad<Kern::NonEmptyF>::bind(forced(m), [&k](const auto& a) { return forced(std::invoke(k, a)); });
  }
};

// Either: the first Left wins and the second operand is then never looked at.
template <class E>
struct Apply<Kern::EitherF<E>> : ApplyBase<Apply<Kern::EitherF<E>>, Kern::EitherF<E>> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using R = Kern::Either<E, detail::Lift2<Fn, FA, FB>>;
    // The side is tested before either accessor is used, and fb is forced after the first Left has
    // been ruled out. With two Lefts the result carries the first one's error.
    const auto& a = forced(fa);
    if (a.isLeft()) return R::left(a.fromLeft());
    const auto& b = forced(fb);
    if (b.isLeft()) return R::left(b.fromLeft());
    return R::right(std::invoke(f, a.fromRight(), b.fromRight()));
  }
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    const auto& a = forced(fa);
    // The Left is rebuilt, not returned, because fa and the result may differ in their Right type;
    // just the error carries over.
    if (a.isLeft()) return detail::Plain<FB>::left(a.fromLeft());
    return forced(fb);
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    const auto& a = forced(fa);
    if (a.isLeft()) return a;
    // A Right in fa is not enough: fb still has to be looked at, since a Left there replaces the
    // result. Returning a early would lose that error.
    const auto& b = forced(fb);
    if (b.isLeft()) return detail::Plain<FA>::left(b.fromLeft());
    return a;
  }
};
template <class E>
struct Bind<Kern::EitherF<E>> : BindBase<Bind<Kern::EitherF<E>>, Kern::EitherF<E>> {
  static constexpr BindGives bindGives = BindGives::both;
  // k runs just for a Right. A Left is rebuilt under k's result type, so k's Either must have the
  // same error type E.
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    using R = detail::Plain<detail::ResultOf<K&, const detail::Arg<MA>&>>;
    const auto& a = forced(m);
    if (a.isLeft()) return R::left(a.fromLeft());
    return R(forced(std::invoke(k, a.fromRight())));
  }
  // An outer Left is re-typed as the inner Either; an outer Right hands over its inner Either
  // unchanged, whichever side that is on.
  template <class MM>
  static detail::Plain<detail::Arg<MM>> join(const MM& mm) {
    const auto& a = forced(mm);
    if (a.isLeft()) return detail::Plain<detail::Arg<MM>>::left(a.fromLeft());
    return forced(a.fromRight());
  }
};

// Pairs over a semigroup: the first components joined, the left one first.
template <class W>
requires Kern::SemigroupT<W>
struct Apply<Kern::PairF<W>> : ApplyBase<Apply<Kern::PairF<W>>, Kern::PairF<W>> {
  static constexpr Gives gives = Gives::liftF2;
  // Both operands are forced whatever f does, as both first components go into the result. The
  // order given to sappend matters when W does not commute: with a concatenating W, ("ab", 1) and
  // ("cd", 2) under addition give ("abcd", 3).
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    const auto& a = forced(fa);
    const auto& b = forced(fb);
    return std::pair<W, detail::Lift2<Fn, FA, FB>>(Kern::Semigroup<W>::sappend(a.first, b.first),
                                                    std::invoke(f, a.second, b.second));
  }
  // Goes through liftF2, not straight to fb, because fa's first component still has to be joined
  // on the left; returning fb alone would drop it.
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    return liftF2(detail::KeepSecond{}, fa, fb);
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    return liftF2(detail::KeepFirst{}, fa, fb);
  }
};
template <class W>
requires Kern::SemigroupT<W>
struct Bind<Kern::PairF<W>> : BindBase<Bind<Kern::PairF<W>>, Kern::PairF<W>> {
  static constexpr BindGives bindGives = BindGives::both;
  // k sees the second component alone. The pair it returns supplies the new second component, and
  // its first component is joined to the right of m's.
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    const auto& p = forced(m);
    const auto& r = forced(std::invoke(k, p.second));
    return detail::Plain<decltype(r)>(Kern::Semigroup<W>::sappend(p.first, r.first), r.second);
  }
  template <class MM>
  static auto join(const MM& mm) {
    // With the identity as k, (w1, (w2, a)) becomes (w1 joined with w2, a).
    return bind(mm, detail::Id{});
  }
};

// Functions out of E: both functions get the same argument.
template <class E>
struct Apply<Kern::FunctionF<E>> : ApplyBase<Apply<Kern::FunctionF<E>>, Kern::FunctionF<E>> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using C = detail::Lift2<Fn, FA, FB>;
    // Both operands are forced now and stored by value, so the function built here does not depend
    // on the caller's objects staying alive. x is passed on to both, so it must not be moved into
    // either.
    return std::function<C(E)>(
        [f = std::move(f), a = forced(fa), b = forced(fb)](E x) { return std::invoke(f, a(x), b(x)); });
  }
};
template <class E>
struct Bind<Kern::FunctionF<E>> : BindBase<Bind<Kern::FunctionF<E>>, Kern::FunctionF<E>> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    using R = detail::Plain<detail::ResultOf<K&, const detail::Arg<MA>&>>;
    using B = Kern::TyConArg<R>;
    // x is used twice: m(x) picks the function through k, then that function gets x as well. With
    // m adding 1 and k(a) multiplying by a, x = 3 gives 4 * 3 = 12.
    return std::function<B(E)>([m = forced(m), k = std::move(k)](E x) { return forced(std::invoke(k, m(x)))(x); });
  }
  template <class MM>
  static auto join(const MM& mm) {
    using B = Kern::TyConArg<detail::Arg<MM>>;
    return std::function<B(E)>([mm = forced(mm)](E x) { return mm(x)(x); });
  }
};

// IO actions (Kern::Layers::IO): the first action runs first.
template <>
struct Apply<Kern::Layers::IO> : ApplyBase<Apply<Kern::Layers::IO>, Kern::Layers::IO> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, FA fa, FB fb) {
    // Building the closure runs neither action. Each call of it runs both again, and the stored
    // actions and f have to be callable as const.
    return [f = std::move(f), fa = std::move(fa), fb = std::move(fb)] {
      // Two separate statements fix the order of effects. Written as arguments of one call, the
      // two runs could happen in either order.
      auto a = Kern::Layers::detail::callU(fa);
      auto b = Kern::Layers::detail::callU(fb);
      return std::invoke(f, std::move(a), std::move(b));
    };
  }
  // Dropping the first result does not drop the first action: it still runs, before the second.
  template <class FA, class FB>
  static auto apRight(FA fa, FB fb) {
    return liftF2(detail::KeepSecond{}, std::move(fa), std::move(fb));
  }
  template <class FA, class FB>
  static auto apLeft(FA fa, FB fb) {
    return liftF2(detail::KeepFirst{}, std::move(fa), std::move(fb));
  }
};
template <>
struct Bind<Kern::Layers::IO> : BindBase<Bind<Kern::Layers::IO>, Kern::Layers::IO> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(MA m, K k) {
    return [m = std::move(m), k = std::move(k)] {
      // Three steps in a fixed order on every call: run m, pass its result to k, then run the
      // action k returned. Without the outer callU the result would be an action still waiting to
      // run.
      return Kern::Layers::detail::callU(std::invoke(k, Kern::Layers::detail::callU(m)));
    };
  }
  // Runs the outer action, then the action it returned.
  template <class MM>
  static auto join(MM mm) {
    return [mm = std::move(mm)] { return Kern::Layers::detail::callU(Kern::Layers::detail::callU(mm)); };
  }
};

namespace detail {
// The rows of one-value wrappers (Identity, Tagged, the monoid and semigroup
// wrappers): f on the unwrapped values; join is the identity on the
// representation. T is the tag, its value field `value`.
template <class T>
struct OneValueApply : ApplyBase<Apply<T>, T> {
  static constexpr Gives gives = Gives::liftF2;
  // T's apply<C> must be buildable in braces from the one value. A wrapper's own way of combining
  // plays no part: multiplying a sum wrapper of 2 with one of 3 gives a sum wrapper of 6, not of
  // 5.
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using C = Lift2<Fn, FA, FB>;
    return typename T::template apply<C>{std::invoke(f, forced(fa).value, forced(fb).value)};
  }
  template <class FA, class FB>
  static Plain<FB> apRight(const FA&, const FB& fb) {
    // The first operand can be skipped because a one-value wrapper has no empty or failing case
    // and nothing to accumulate, so it could not change the result.
    return forced(fb);
  }
  // The first operand; the second is never looked at.
  template <class FA, class FB>
  static Plain<FA> apLeft(const FA& fa, const FB&) {
    return forced(fa);
  }
};
template <class T>
struct OneValueBind : BindBase<Bind<T>, T> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    // k already returns a wrapper, so its result is forced and handed back as a plain value with
    // no second wrapping.
    return Plain<ResultOf<K&, const Arg<MA>&>>(forced(std::invoke(k, forced(m).value)));
  }
  template <class MM>
  static Plain<Arg<MM>> join(const MM& mm) {
    // Forced twice: the outer wrapper first, then its field, which is itself a wrapper and may be
    // deferred on its own.
    return forced(forced(mm).value);
  }
};
}  // namespace detail

template <>
struct Apply<Kern::IdentityF> : detail::OneValueApply<Kern::IdentityF> {};
template <>
struct Bind<Kern::IdentityF> : detail::OneValueBind<Kern::IdentityF> {};
// Tagged has a type parameter, so its rows are partial specialisations covering every S; the macro
// below writes full ones and cannot serve here.
template <class S>
struct Apply<Kern::TaggedF<S>> : detail::OneValueApply<Kern::TaggedF<S>> {};
template <class S>
struct Bind<Kern::TaggedF<S>> : detail::OneValueBind<Kern::TaggedF<S>> {};
// Writes the Apply and Bind rows of one tag together. Tag is given without its namespace, and the
// wrapper it stands for must keep its content in a field called value, which the shared rows read.
#define ALGEBROID_ONE_VALUE_ROWS(Tag)                               \
  template <>                                                       \
  struct Apply<Kern::Tag> : detail::OneValueApply<Kern::Tag> {};    \
  template <>                                                       \
  struct Bind<Kern::Tag> : detail::OneValueBind<Kern::Tag> {};
ALGEBROID_ONE_VALUE_ROWS(DualF)
ALGEBROID_ONE_VALUE_ROWS(SumMonoidF)
ALGEBROID_ONE_VALUE_ROWS(ProductMonoidF)
ALGEBROID_ONE_VALUE_ROWS(MinF)
ALGEBROID_ONE_VALUE_ROWS(MaxF)
ALGEBROID_ONE_VALUE_ROWS(FirstF)
ALGEBROID_ONE_VALUE_ROWS(LastF)
ALGEBROID_ONE_VALUE_ROWS(DownF)
#undef ALGEBROID_ONE_VALUE_ROWS

// Complex: the real parts, then the imaginary parts.
template <>
struct Apply<Kern::ComplexF> : ApplyBase<Apply<Kern::ComplexF>, Kern::ComplexF> {
  static constexpr Gives gives = Gives::liftF2;
  // The parts are combined one against the other and do not mix, so this is not complex
  // arithmetic: 1 + 2i and 3 + 4i under multiplication give 3 + 8i.
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    using C = detail::Lift2<Fn, FA, FB>;
    const auto& a = forced(fa);
    const auto& b = forced(fb);
    C re = std::invoke(f, a.realPart, b.realPart);
    return Kern::Complex<C>{std::move(re), std::invoke(f, a.imagPart, b.imagPart)};
  }
  // The first operand is forced although its value is not used, which keeps the forcing of liftF2:
  // a deferred operand that fails to evaluate still does so here, and before fb is forced.
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    (void)forced(fa);
    return forced(fb);
  }
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    // Taken before fb is forced, so the first operand is evaluated first here too.
    const auto& a = forced(fa);
    (void)forced(fb);
    return a;
  }
};
template <>
struct Bind<Kern::ComplexF> : BindBase<Bind<Kern::ComplexF>, Kern::ComplexF> {
  static constexpr BindGives bindGives = BindGives::both;
  // The real part of k re, the imaginary part of k im.
  template <class MA, class K>
  static auto bind(const MA& m, K k) {
    const auto& c = forced(m);
    // k runs twice, once for each part, and half of each answer is dropped. If k(x) is x + 10x i,
    // then 1 + 2i leads to 1 + 10i and 2 + 20i, and the result is 1 + 20i.
    auto re = forced(std::invoke(k, c.realPart));
    auto im = forced(std::invoke(k, c.imagPart));
    return decltype(re){std::move(re.realPart), std::move(im.imagPart)};
  }
  template <class MM>
  static detail::Arg<MM> join(const MM& mm) {
    const auto& c = forced(mm);
    // Keeps the diagonal, as bind does with an identity k: the real part of the inner real number
    // and the imaginary part of the inner imaginary one.
    return {c.realPart.realPart, c.imagPart.imagPart};
  }
};

// Proxy: nothing is looked at.
template <>
struct Apply<Kern::ProxyF> : detail::NoValueApply<Apply<Kern::ProxyF>, Kern::ProxyF> {};
template <>
struct Bind<Kern::ProxyF> : BindBase<Bind<Kern::ProxyF>, Kern::ProxyF> {
  static constexpr BindGives bindGives = BindGives::both;
  template <class MA, class K>
  static auto bind(const MA&, K) {
    // k is not called; its return type alone decides which empty value comes back.
    return detail::Plain<detail::ResultOf<K&, const detail::Arg<MA>&>>{};
  }
  template <class MM>
  static detail::Arg<MM> join(const MM&) {
    return {};
  }
};

// Const over a semigroup: the two constants joined, the first on the left;
// the function is never applied. No Bind.
template <class M>
requires Kern::SemigroupT<M>
struct Apply<Kern::ConstF<M>> : ApplyBase<Apply<Kern::ConstF<M>>, Kern::ConstF<M>> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    using B = detail::ResultOf<const detail::Arg<FF>&, const detail::Arg<FA>&>;
    // B exists in the type alone: it is worked out from the function type in FF, while the stored
    // value is just the two constants joined.
    return Kern::Const<M, B>{Kern::Semigroup<M>::sappend(forced(ff).value, forced(fa).value)};
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn, const FA& fa, const FB& fb) {
    return Kern::Const<M, detail::Lift2<Fn, FA, FB>>{Kern::Semigroup<M>::sappend(forced(fa).value, forced(fb).value)};
  }
  // The result has fb's type but not simply its value: fa's constant is joined in on the left.
  // Returning fb as it stands would lose it.
  template <class FA, class FB>
  static detail::Plain<FB> apRight(const FA& fa, const FB& fb) {
    return {Kern::Semigroup<M>::sappend(forced(fa).value, forced(fb).value)};
  }
  // The same constant as apRight, in the same order; the two differ just in the element type they
  // report.
  template <class FA, class FB>
  static detail::Plain<FA> apLeft(const FA& fa, const FB& fb) {
    return {Kern::Semigroup<M>::sappend(forced(fa).value, forced(fb).value)};
  }
};

}  // namespace Data::Functor::Bind::Class
