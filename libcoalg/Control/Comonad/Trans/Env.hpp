// The environment comonad transformer: EnvT<E, W, A> is a W<A> with an
// environment E beside it. Both fields are deferred (Kern::Lazy) and never
// forced when a value is built; the comonad works on the W part and carries
// the environment along. Over Kern::Identity it is the plain environment
// comonad (env, runEnv). Tag EnvTF<E, W>.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Control::Comonad::Trans::Env {

template <class E, class W, class A>
struct EnvT {
  using Inner = typename W::template apply<A>;
  Kern::Lazy<E> env;
  Kern::Lazy<Inner> lower;
};

template <class E, class W>
struct EnvTF {
  template <class A>
  using apply = EnvT<E, W, A>;
};

// EnvT(e, w): neither is forced.
template <class W, class E, class A>
[[nodiscard]] EnvT<E, W, A> envT(Kern::Lazy<E> e, Kern::Lazy<typename W::template apply<A>> w) {
  return {std::move(e), std::move(w)};
}
// env(e, a) = EnvT(e, Identity(a)); nothing forced.
template <class E, class A>
[[nodiscard]] EnvT<E, Kern::IdentityF, A> env(Kern::Lazy<E> e, Kern::Lazy<A> a) {
  return {std::move(e), a.map([](const A& x) { return Kern::Identity<A>{x}; })};
}
// runEnv: the environment and the value, neither forced.
template <class E, class A>
[[nodiscard]] std::pair<Kern::Lazy<E>, Kern::Lazy<A>> runEnv(const EnvT<E, Kern::IdentityF, A>& v) {
  return {v.env, v.lower.map([](const Kern::Identity<A>& i) { return i.value; })};
}
template <class E, class W, class A>
[[nodiscard]] std::pair<Kern::Lazy<E>, Kern::Lazy<typename W::template apply<A>>> runEnvT(const EnvT<E, W, A>& v) {
  return {v.env, v.lower};
}
template <class E, class W, class A>
[[nodiscard]] const typename W::template apply<A>& lowerEnvT(const EnvT<E, W, A>& v) {
  return v.lower.value();
}
// ask: the environment, forced.
template <class E, class W, class A>
[[nodiscard]] const E& ask(const EnvT<E, W, A>& v) {
  return v.env.value();
}
template <class Fn, class E, class W, class A>
[[nodiscard]] auto asks(Fn&& f, const EnvT<E, W, A>& v) {
  return std::invoke(std::forward<Fn>(f), v.env.value());
}
// local(f, v): the environment f(e), deferred; the W part shared.
template <class Fn, class E, class W, class A>
[[nodiscard]] auto local(Fn f, const EnvT<E, W, A>& v) {
  using E2 = std::remove_cvref_t<std::invoke_result_t<Fn&, const E&>>;
  return EnvT<E2, W, A>{v.env.map(std::move(f)), v.lower};
}

}  // namespace Control::Comonad::Trans::Env

template <class E, class W, class A>
struct Kern::TyCon<Control::Comonad::Trans::Env::EnvT<E, W, A>> {
  using type = Control::Comonad::Trans::Env::EnvTF<E, W>;
  using arg = A;
};

// fmap(f, EnvT(e, w)) = EnvT(e, fmap_W(f, w)), the new W part deferred.
template <class E, class W>
struct Kern::Functor<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : Kern::FunctorBase<Kern::Functor<Control::Comonad::Trans::Env::EnvTF<E, W>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& v) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return Control::Comonad::Trans::Env::EnvT<E, W, B>{
        v.env, v.lower.map([f = std::move(f)](const auto& w) { return Functor<W>::fmap(f, w); })};
  }
};

// The W part folds; the environment is never folded.
template <class E, class W>
struct Kern::Foldable<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : Kern::FoldableBase<Kern::Foldable<Control::Comonad::Trans::Env::EnvTF<E, W>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const X& v) {
    return Foldable<W>::foldr(std::forward<Fn>(f), std::forward<Z>(z), v.lower.value());
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const X& v) {
    return Foldable<W>::foldl(std::forward<Fn>(f), std::forward<Z>(z), v.lower.value());
  }
};

// traverse(f, EnvT(e, w)) = fmap_G(u -> EnvT(e, u), traverse_W(f, w)).
template <class E, class W>
struct Kern::Traversable<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : Kern::TraversableBase<Kern::Traversable<Control::Comonad::Trans::Env::EnvTF<E, W>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, const X& v) {
    auto t = Traversable<W>::template traverse<G>(std::forward<Fn>(f), v.lower.value());
    return Functor<G>::fmap(
        [e = v.env](auto&& u) {
          using U = std::remove_cvref_t<decltype(u)>;
          return Control::Comonad::Trans::Env::EnvT<E, W, TyConArg<U>>{e, Lazy<U>(std::forward<decltype(u)>(u))};
        },
        std::move(t));
  }
};

// pure(x) = EnvT(mempty, pure_W(x)); liftA2 combines the environments by
// their monoid (the left one first) and the W parts by W's, both deferred.
template <class E, class W>
requires Kern::MonoidT<E>
struct Kern::Applicative<Control::Comonad::Trans::Env::EnvTF<E, W>>
    : Kern::ApplicativeBase<Kern::Applicative<Control::Comonad::Trans::Env::EnvTF<E, W>>> {
  template <class A>
  static auto pure(A&& a) {
    using V = Control::Comonad::Trans::Env::EnvT<E, W, std::decay_t<A>>;
    return V{
        Lazy<E>::defer([] { return Monoid<E>::mempty(); }),
        Lazy<typename V::Inner>::defer([a = std::decay_t<A>(std::forward<A>(a))] { return Applicative<W>::pure(a); })};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, const FA&, MkB>;
    using V = Control::Comonad::Trans::Env::EnvT<E, W, C>;
    const auto fb = std::invoke(mkb);
    return V{Lazy<E>::defer([a = fa.env, b = fb.env] { return Monoid<E>::mappend(*a, *b); }),
             Lazy<typename V::Inner>::defer([f = std::move(f), a = fa.lower, b = fb.lower] {
               return Applicative<W>::liftA2(
                   f, *a, [&b]() -> const auto& { return *b; });
             })};
  }
};

namespace Control::Comonad {

template <class E, class W>
struct Comonad<Trans::Env::EnvTF<E, W>> : ComonadBase<Comonad<Trans::Env::EnvTF<E, W>>, Trans::Env::EnvTF<E, W>> {
  template <class A>
  static decltype(auto) extract(const Trans::Env::EnvT<E, W, A>& v) {
    return Comonad<W>::extract(v.lower.value());
  }
  // duplicate(EnvT(e, w)) = EnvT(e, extend_W(u -> EnvT(e, u), w)), deferred.
  template <class A>
  static auto duplicate(const Trans::Env::EnvT<E, W, A>& v) {
    using V = Trans::Env::EnvT<E, W, A>;
    return Trans::Env::EnvT<E, W, V>{
        v.env, v.lower.map([e = v.env](const auto& w) {
          return Comonad<W>::extend([e](const auto& u) { return V{e, Kern::Lazy<typename V::Inner>(u)}; }, w);
        })};
  }
  // extend(f, v) = EnvT(e, fmap_W(f, d)) with d the deferred W part of duplicate(v).
  template <class Fn, class A>
  static auto extend(Fn f, const Trans::Env::EnvT<E, W, A>& v) {
    using V = Trans::Env::EnvT<E, W, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const V&>>;
    return Trans::Env::EnvT<E, W, B>{
        v.env, duplicate(v).lower.map([f = std::move(f)](const auto& d) { return Kern::Functor<W>::fmap(f, d); })};
  }
};

// EnvT(e1, wf) <@> EnvT(e2, wx) = EnvT(e1 <> e2, wf <@> wx), both deferred.
template <class E, class W>
requires Kern::SemigroupT<E>
struct ComonadApply<Trans::Env::EnvTF<E, W>>
    : ComonadApplyBase<ComonadApply<Trans::Env::EnvTF<E, W>>, Trans::Env::EnvTF<E, W>> {
  template <class Fn, class A>
  static auto ap(const Trans::Env::EnvT<E, W, Fn>& fs, const Trans::Env::EnvT<E, W, A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    using Inner = typename W::template apply<B>;
    return Trans::Env::EnvT<E, W, B>{
        Kern::Lazy<E>::defer([a = fs.env, b = xs.env] { return Kern::Semigroup<E>::sappend(*a, *b); }),
        Kern::Lazy<Inner>::defer([a = fs.lower, b = xs.lower] { return ComonadApply<W>::ap(*a, *b); })};
  }
};

}  // namespace Control::Comonad
