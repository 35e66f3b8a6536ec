// Static<F, A, B>: an arrow from A to B that is an effect of F producing a
// plain function (runStatic, an F of std::function<B(A)>).
//
// Static f a, the input fixed (tag StaticF1<F, A>): Functor (the produced
// functions mapped after), Apply (F's <.>: the functions applied pointwise,
// g x (k x)), Kern::Applicative (F's pure and <*>), Alt (F's <!>), Plus
// (F's zero), Extend over a Kern::Semigroup input (each function's input
// shifted to n <> x), libcoalg's Comonad over a Kern::Monoid input (extract
// passes mempty; extend shifts to mappend n x). Static f as an arrow (tag
// StaticF<F>): Semigroupoid (F's <.>, the left operand's function applied
// last), Kern::Category, Kern::Arrow and Kern::ArrowChoice through F's
// Kern::Applicative, Kern::ArrowZero and Kern::ArrowPlus through F's
// Kern::Alternative.
//
// Every two-operand operation maps the first operand's functions with F's
// fmap and hands the result with the second operand to F's <.> (or <*>),
// so the effects combine in the order F gives its operands; nothing forces
// the operands itself.
#pragma once

#include <functional>
#include <utility>

#include <Kern/Alternative.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Either.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Semigroup.hpp>

#include <Control/Comonad.hpp>

#include <Data/Functor/Alt.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Extend.hpp>
#include <Data/Functor/Plus.hpp>
#include <Data/Semigroupoid.hpp>

namespace Data::Semigroupoid::Static {

template <class F, class A, class B>
struct Static {
  using Fn = std::function<B(A)>;
  typename F::template apply<Fn> runStatic;
};
template <class F>
struct StaticF {
  template <class A, class B>
  using apply = Static<F, A, B>;
};
template <class F, class A>
struct StaticF1 {
  template <class B>
  using apply = Static<F, A, B>;
};

namespace detail {
// The function of each g: x -> h (g x).
template <class A, class H>
auto after(H h) {
  return [h = std::move(h)](const auto& g) {
    using C = std::remove_cvref_t<std::invoke_result_t<const H&, decltype(g(std::declval<const A&>()))>>;
    return std::function<C(A)>([h, g](const A& x) { return h(g(x)); });
  };
}
// The combining step of a two-operand operation: g becomes the function
// taking k and giving the function x -> c(g, k, x).
template <class A, class C, class K, class Comb>
auto pointwise(Comb comb) {
  return [comb = std::move(comb)](const auto& g) {
    return std::function<std::function<C(A)>(K)>(
        [comb, g](const K& k) { return std::function<C(A)>([comb, g, k](const A& x) { return comb(g, k, x); }); });
  };
}
template <class G, class Static1, class Static2, class A, class C, class Comb, class Apf>
auto combine(const Static1& u, const Static2& v, Comb comb, Apf apf) {
  using K = typename Static2::Fn;
  auto mapped = Kern::Functor<G>::fmap(pointwise<A, C, K>(std::move(comb)), u.runStatic);
  return apf(mapped, v.runStatic);
}
}  // namespace detail

template <class F, class A, class B>
[[nodiscard]] const typename F::template apply<std::function<B(A)>>& runStatic(const Static<F, A, B>& s) {
  return s.runStatic;
}

}  // namespace Data::Semigroupoid::Static

namespace Kern {
template <class F, class A, class B>
struct TyCon<::Data::Semigroupoid::Static::Static<F, A, B>> {
  using type = ::Data::Semigroupoid::Static::StaticF1<F, A>;
  using arg = B;
};
template <class F, class A, class B>
struct TyCon2<::Data::Semigroupoid::Static::Static<F, A, B>> {
  using type = ::Data::Semigroupoid::Static::StaticF<F>;
  using first = A;
  using second = B;
};

template <class F, class A>
struct Functor<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : FunctorBase<Functor<::Data::Semigroupoid::Static::StaticF1<F, A>>> {
  template <class H, class X>
  static auto fmap(H h, const X& u) {
    using B = TyConArg<X>;
    using C = std::remove_cvref_t<std::invoke_result_t<H&, const B&>>;
    return ::Data::Semigroupoid::Static::Static<F, A, C>{
        Functor<F>::fmap(::Data::Semigroupoid::Static::detail::after<A>(std::move(h)), u.runStatic)};
  }
};

// pure b ignores its input; <*> is F's, the functions applied pointwise.
template <class F, class A>
struct Applicative<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : ApplicativeBase<Applicative<::Data::Semigroupoid::Static::StaticF1<F, A>>> {
  template <class B>
  static auto pure(B&& b) {
    using C = std::decay_t<B>;
    return ::Data::Semigroupoid::Static::Static<F, A, C>{
        Applicative<F>::pure(std::function<C(A)>([b = C(std::forward<B>(b))](const A&) { return b; }))};
  }
  template <class Fn, class U, class MkV>
  static auto liftA2(Fn&& f, const U& u, MkV&& mkv) {
    const auto& v = std::invoke(mkv);
    using B = TyConArg<U>;
    using B2 = TyConArg<std::remove_cvref_t<decltype(v)>>;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const B&, const B2&>>;
    auto r = ::Data::Semigroupoid::Static::detail::combine<F, U, std::remove_cvref_t<decltype(v)>, A, C>(
        u, v, [f = std::forward<Fn>(f)](const auto& g, const auto& k, const A& x) { return f(g(x), k(x)); },
        [](const auto& mf, const auto& mx) { return Applicative<F>::ap(mf, mx); });
    return ::Data::Semigroupoid::Static::Static<F, A, C>{std::move(r)};
  }
};
}  // namespace Kern

namespace Data::Functor::Bind::Class {
template <class F, class A>
struct Apply<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : ApplyBase<Apply<::Data::Semigroupoid::Static::StaticF1<F, A>>, ::Data::Semigroupoid::Static::StaticF1<F, A>> {
  static constexpr Gives gives = Gives::liftF2;
  template <class Fn, class U, class V>
  static auto liftF2(Fn f, const U& u, const V& v) {
    using B = Kern::TyConArg<U>;
    using B2 = Kern::TyConArg<V>;
    using C = std::remove_cvref_t<std::invoke_result_t<Fn&, const B&, const B2&>>;
    auto r = ::Data::Semigroupoid::Static::detail::combine<F, U, V, A, C>(
        u, v, [f = std::move(f)](const auto& g, const auto& k, const A& x) { return f(g(x), k(x)); },
        [](const auto& mf, const auto& mx) { return Apply<F>::ap(mf, mx); });
    return ::Data::Semigroupoid::Static::Static<F, A, C>{std::move(r)};
  }
};
}  // namespace Data::Functor::Bind::Class

namespace Data::Functor::Alt {
template <class F, class A>
struct Alt<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : AltBase<Alt<::Data::Semigroupoid::Static::StaticF1<F, A>>, ::Data::Semigroupoid::Static::StaticF1<F, A>> {
  template <class U, class V>
  static auto alt(const U& u, const V& v) {
    return U{Alt<F>::alt(forced(u).runStatic, forced(v).runStatic)};
  }
};
}  // namespace Data::Functor::Alt

namespace Data::Functor::Plus {
template <class F, class A>
struct Plus<::Data::Semigroupoid::Static::StaticF1<F, A>> {
  template <class B>
  static auto zero() {
    return ::Data::Semigroupoid::Static::Static<F, A, B>{Plus<F>::template zero<std::function<B(A)>>()};
  }
};
}  // namespace Data::Functor::Plus

namespace Data::Semigroupoid::Static::detail {
// extended / extend of F applied to the function that hands q each context
// with its functions' inputs shifted from x to join(n, x).
template <class F, class A, class Q, class U, class Ext, class Join>
auto extendShifted(Q q, const U& u, Ext ext, Join join) {
  using Fn = typename U::Fn;
  using C = std::remove_cvref_t<std::invoke_result_t<Q&, const U&>>;
  auto t = [q = std::move(q), join](const auto& wf) {
    return std::function<C(A)>([q, join, wf](const A& n) {
      auto shifted =
          Kern::Functor<F>::fmap([n, join](const Fn& g) { return Fn([g, n, join](const A& x) { return g(join(n, x)); }); },
                                 wf);
      return q(U{std::move(shifted)});
    });
  };
  return Static<F, A, C>{ext(std::move(t), u.runStatic)};
}
}  // namespace Data::Semigroupoid::Static::detail

namespace Data::Functor::Extend {
// extended q u: F's extended, each context's functions reading n <> x.
template <class F, class A>
requires Kern::SemigroupT<A>
struct Extend<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : ExtendBase<Extend<::Data::Semigroupoid::Static::StaticF1<F, A>>, ::Data::Semigroupoid::Static::StaticF1<F, A>> {
  static constexpr Gives gives = Gives::extended;
  template <class Q, class U>
  static auto extended(Q q, const U& u) {
    return ::Data::Semigroupoid::Static::detail::extendShifted<F, A>(
        std::move(q), u, [](auto t, const auto& w) { return Extend<F>::extended(std::move(t), w); },
        [](const A& n, const A& x) { return Kern::Semigroup<A>::sappend(n, x); });
  }
};
}  // namespace Data::Functor::Extend

namespace Control::Comonad {
// extract hands the extracted function mempty; extend shifts the inputs to
// mappend n x.
template <class F, class A>
requires Kern::MonoidT<A>
struct Comonad<::Data::Semigroupoid::Static::StaticF1<F, A>>
    : ComonadBase<Comonad<::Data::Semigroupoid::Static::StaticF1<F, A>>, ::Data::Semigroupoid::Static::StaticF1<F, A>> {
  template <class U>
  static auto extract(const U& u) {
    return Comonad<F>::extract(u.runStatic)(Kern::Monoid<A>::mempty());
  }
  template <class Q, class U>
  static auto extend(Q q, const U& u) {
    return ::Data::Semigroupoid::Static::detail::extendShifted<F, A>(
        std::move(q), u, [](auto t, const auto& w) { return Comonad<F>::extend(std::move(t), w); },
        [](const A& n, const A& x) { return Kern::Monoid<A>::mappend(n, x); });
  }
};
}  // namespace Control::Comonad

namespace Data::Semigroupoid {
// o u v: v's function first, then u's; u's effect is <.>'s left operand.
template <class F>
struct Semigroupoid<Static::StaticF<F>> {
  template <class A, class B, class C>
  static Static::Static<F, A, C> o(const Static::Static<F, B, C>& u, const Static::Static<F, A, B>& v) {
    return {Static::detail::combine<F, Static::Static<F, B, C>, Static::Static<F, A, B>, A, C>(
        u, v, [](const auto& g, const auto& k, const A& x) { return g(k(x)); },
        [](const auto& mf, const auto& mx) { return ::Data::Functor::Bind::Class::Apply<F>::ap(mf, mx); })};
  }
};
}  // namespace Data::Semigroupoid

namespace Kern {
template <class F>
struct Category<::Data::Semigroupoid::Static::StaticF<F>> {
  template <class B>
  static ::Data::Semigroupoid::Static::Static<F, B, B> id() {
    return {Applicative<F>::pure(std::function<B(B)>([](const B& b) { return b; }))};
  }
  template <class A, class B, class C>
  static ::Data::Semigroupoid::Static::Static<F, A, C> compose(const ::Data::Semigroupoid::Static::Static<F, B, C>& u,
                                                             const ::Data::Semigroupoid::Static::Static<F, A, B>& v) {
    return {::Data::Semigroupoid::Static::detail::combine<F, ::Data::Semigroupoid::Static::Static<F, B, C>,
                                                         ::Data::Semigroupoid::Static::Static<F, A, B>, A, C>(
        u, v, [](const auto& g, const auto& k, const A& x) { return g(k(x)); },
        [](const auto& mf, const auto& mx) { return Applicative<F>::ap(mf, mx); })};
  }
};
template <class F>
struct Arrow<::Data::Semigroupoid::Static::StaticF<F>>
    : ArrowBase<Arrow<::Data::Semigroupoid::Static::StaticF<F>>, ::Data::Semigroupoid::Static::StaticF<F>> {
  template <class B, class H>
  static auto arr(H h) {
    using C = std::remove_cvref_t<std::invoke_result_t<H&, const B&>>;
    return ::Data::Semigroupoid::Static::Static<F, B, C>{Applicative<F>::pure(std::function<C(B)>(std::move(h)))};
  }
  // u *** v: F's <*> of the pointwise pairs.
  template <class B, class C, class B2, class C2>
  static auto split(const ::Data::Semigroupoid::Static::Static<F, B, C>& u,
                    const ::Data::Semigroupoid::Static::Static<F, B2, C2>& v) {
    using In = std::pair<B, B2>;
    using Out = std::pair<C, C2>;
    auto mapped = Functor<F>::fmap(
        [](const std::function<C(B)>& g) {
          return std::function<std::function<Out(In)>(std::function<C2(B2)>)>([g](const std::function<C2(B2)>& k) {
            return std::function<Out(In)>([g, k](const In& p) { return Out(g(p.first), k(p.second)); });
          });
        },
        u.runStatic);
    return ::Data::Semigroupoid::Static::Static<F, In, Out>{Applicative<F>::ap(mapped, v.runStatic)};
  }
};
// left and right map F's functions; +++ and ||| map u's functions to the
// plain functions' operation waiting for v's, then F's <*>.
template <class F>
struct ArrowChoice<::Data::Semigroupoid::Static::StaticF<F>> {
  template <class D, class B, class C>
  static ::Data::Semigroupoid::Static::Static<F, Either<B, D>, Either<C, D>> left(
      const ::Data::Semigroupoid::Static::Static<F, B, C>& u) {
    return {Functor<F>::fmap([](const std::function<C(B)>& g) { return ArrowChoice<FunctionArrow>::left<D>(g); },
                             u.runStatic)};
  }
  template <class D, class B, class C>
  static ::Data::Semigroupoid::Static::Static<F, Either<D, B>, Either<D, C>> right(
      const ::Data::Semigroupoid::Static::Static<F, B, C>& u) {
    return {Functor<F>::fmap([](const std::function<C(B)>& g) { return ArrowChoice<FunctionArrow>::right<D>(g); },
                             u.runStatic)};
  }
  template <class B, class C, class B2, class C2>
  static auto choose(const ::Data::Semigroupoid::Static::Static<F, B, C>& u,
                     const ::Data::Semigroupoid::Static::Static<F, B2, C2>& v) {
    return withBoth<Either<B, B2>, Either<C, C2>>(
        u, v, [](const auto& g, const auto& k) { return ArrowChoice<FunctionArrow>::choose<B, C, B2, C2>(g, k); });
  }
  template <class B, class C, class B2>
  static auto fanin(const ::Data::Semigroupoid::Static::Static<F, B, C>& u,
                    const ::Data::Semigroupoid::Static::Static<F, B2, C>& v) {
    return withBoth<Either<B, B2>, C>(
        u, v, [](const auto& g, const auto& k) { return ArrowChoice<FunctionArrow>::fanin<B, C, B2>(g, k); });
  }

 private:
  template <class In, class Out, class U, class V, class Op>
  static ::Data::Semigroupoid::Static::Static<F, In, Out> withBoth(const U& u, const V& v, Op op) {
    using G = typename U::Fn;
    using K = typename V::Fn;
    auto mapped = Functor<F>::fmap(
        [op](const G& g) {
          return std::function<std::function<Out(In)>(K)>([op, g](const K& k) { return std::function<Out(In)>(op(g, k)); });
        },
        u.runStatic);
    return {Applicative<F>::ap(mapped, v.runStatic)};
  }
};
template <class F>
requires AlternativeTag<F>
struct ArrowZero<::Data::Semigroupoid::Static::StaticF<F>> {
  template <class B, class C>
  static ::Data::Semigroupoid::Static::Static<F, B, C> zeroArrow() {
    return {Alternative<F>::template empty<std::function<C(B)>>()};
  }
};
template <class F>
requires AlternativeTag<F>
struct ArrowPlus<::Data::Semigroupoid::Static::StaticF<F>> {
  template <class B, class C>
  static ::Data::Semigroupoid::Static::Static<F, B, C> plusArrow(const ::Data::Semigroupoid::Static::Static<F, B, C>& u,
                                                               const ::Data::Semigroupoid::Static::Static<F, B, C>& v) {
    return {Alternative<F>::orElse(u.runStatic, v.runStatic)};
  }
};
}  // namespace Kern
