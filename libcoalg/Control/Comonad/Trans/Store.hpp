// The store comonad transformer: StoreT<S, W, A> is a W of accessor functions
// S -> A with a position S in focus. Both fields are deferred (Kern::Lazy)
// and never forced when a value is built; extract reads the value at the
// position, duplicate gives the whole store refocused at every position.
// Over Kern::Identity it is the plain store comonad (store, runStore). Tag
// StoreTF<S, W>.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Control/Comonad.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Identity.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/TyCon.hpp>

namespace Control::Comonad::Trans::Store {

template <class S, class W, class A>
struct StoreT {
  using Accessor = std::function<A(S)>;
  using Inner = typename W::template apply<Accessor>;
  Kern::Lazy<Inner> accessor;
  Kern::Lazy<S> position;
};

template <class S, class W>
struct StoreTF {
  template <class A>
  using apply = StoreT<S, W, A>;
};

// store(g, p) = StoreT(Identity(g), p); nothing forced.
template <class S, class Fn>
[[nodiscard]] auto store(Fn g, Kern::Lazy<S> p) {
  using A = std::remove_cvref_t<std::invoke_result_t<Fn&, const S&>>;
  using V = StoreT<S, Kern::IdentityF, A>;
  return V{Kern::Lazy<typename V::Inner>(Kern::Identity<typename V::Accessor>{std::move(g)}), std::move(p)};
}
template <class S, class A>
[[nodiscard]] std::pair<Kern::Lazy<std::function<A(S)>>, Kern::Lazy<S>> runStore(
    const StoreT<S, Kern::IdentityF, A>& v) {
  return {v.accessor.map([](const auto& i) { return i.value; }), v.position};
}
template <class S, class W, class A>
[[nodiscard]] auto runStoreT(const StoreT<S, W, A>& v) {
  return std::pair(v.accessor, v.position);
}
// pos: the position, forced.
template <class S, class W, class A>
[[nodiscard]] const S& pos(const StoreT<S, W, A>& v) {
  return v.position.value();
}
// seek(q, v): the same accessors at q; v's fields are not forced.
template <class S, class W, class A>
[[nodiscard]] StoreT<S, W, A> seek(Kern::Lazy<S> q, const StoreT<S, W, A>& v) {
  return {v.accessor, std::move(q)};
}
// seeks(f, v): at f(pos), deferred.
template <class Fn, class S, class W, class A>
[[nodiscard]] StoreT<S, W, A> seeks(Fn f, const StoreT<S, W, A>& v) {
  return {v.accessor, v.position.map(std::move(f))};
}
// peek(q, v): the value at q, extract_W(accessors)(q).
template <class S, class W, class A>
[[nodiscard]] A peek(const S& q, const StoreT<S, W, A>& v) {
  return Comonad<W>::extract(v.accessor.value())(q);
}
template <class Fn, class S, class W, class A>
[[nodiscard]] A peeks(Fn&& f, const StoreT<S, W, A>& v) {
  return Comonad<W>::extract(v.accessor.value())(std::invoke(std::forward<Fn>(f), v.position.value()));
}
// experiment(f, v): the values at every position of f(pos), in F's shape.
template <class Fn, class S, class W, class A>
[[nodiscard]] auto experiment(Fn&& f, const StoreT<S, W, A>& v) {
  auto positions = std::invoke(std::forward<Fn>(f), v.position.value());
  const auto& get = Comonad<W>::extract(v.accessor.value());
  return Kern::Functor<Kern::TyConOf<decltype(positions)>>::fmap([get](const S& q) { return get(q); }, positions);
}

}  // namespace Control::Comonad::Trans::Store

template <class S, class W, class A>
struct Kern::TyCon<Control::Comonad::Trans::Store::StoreT<S, W, A>> {
  using type = Control::Comonad::Trans::Store::StoreTF<S, W>;
  using arg = A;
};

// fmap(f, StoreT(w, p)) = StoreT(fmap_W(g -> f . g, w), p), deferred.
template <class S, class W>
struct Kern::Functor<Control::Comonad::Trans::Store::StoreTF<S, W>>
    : Kern::FunctorBase<Kern::Functor<Control::Comonad::Trans::Store::StoreTF<S, W>>> {
  template <class Fn, class X>
  static auto fmap(Fn f, const X& v) {
    using A = TyConArg<X>;
    using B = detail::ResultOf<Fn&, const A&>;
    using V = Control::Comonad::Trans::Store::StoreT<S, W, B>;
    return V{v.accessor.map([f = std::move(f)](const auto& w) {
               return Functor<W>::fmap(
                   [f](const std::function<A(S)>& g) { return typename V::Accessor([f, g](S q) { return f(g(q)); }); },
                   w);
             }),
             v.position};
  }
};

// pure(x) = StoreT(pure_W(q -> x), mempty); liftA2 reads both accessors at
// one position and combines the positions by their monoid, the left first.
template <class S, class W>
requires Kern::MonoidT<S>
struct Kern::Applicative<Control::Comonad::Trans::Store::StoreTF<S, W>>
    : Kern::ApplicativeBase<Kern::Applicative<Control::Comonad::Trans::Store::StoreTF<S, W>>> {
  template <class A>
  static auto pure(A&& a) {
    using V = Control::Comonad::Trans::Store::StoreT<S, W, std::decay_t<A>>;
    return V{Lazy<typename V::Inner>::defer([a = std::decay_t<A>(std::forward<A>(a))] {
               return Applicative<W>::pure(typename V::Accessor([a](S) { return a; }));
             }),
             Lazy<S>::defer([] { return Monoid<S>::mempty(); })};
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn f, const FA& fa, MkB&& mkb) {
    using C = detail::Lift2Result<Fn, const FA&, MkB>;
    using V = Control::Comonad::Trans::Store::StoreT<S, W, C>;
    const auto fb = std::invoke(mkb);
    return V{Lazy<typename V::Inner>::defer([f = std::move(f), a = fa.accessor, b = fb.accessor] {
               return Applicative<W>::liftA2(
                   [f](const auto& g, const auto& h) {
                     return typename V::Accessor([f, g, h](S q) { return f(g(q), h(q)); });
                   },
                   *a, [&b]() -> const auto& { return *b; });
             }),
             Lazy<S>::defer([a = fa.position, b = fb.position] { return Monoid<S>::mappend(*a, *b); })};
  }
};

namespace Control::Comonad {

template <class S, class W>
struct Comonad<Trans::Store::StoreTF<S, W>>
    : ComonadBase<Comonad<Trans::Store::StoreTF<S, W>>, Trans::Store::StoreTF<S, W>> {
  template <class A>
  static A extract(const Trans::Store::StoreT<S, W, A>& v) {
    return Comonad<W>::extract(v.accessor.value())(v.position.value());
  }
  // extend(f, v) = StoreT(extend_W(u -> (q -> f(StoreT(u, q))), w), p),
  // deferred; f runs when an accessor is applied to a position.
  template <class Fn, class A>
  static auto extend(Fn f, const Trans::Store::StoreT<S, W, A>& v) {
    using V = Trans::Store::StoreT<S, W, A>;
    using B = std::remove_cvref_t<std::invoke_result_t<Fn&, const V&>>;
    using R = Trans::Store::StoreT<S, W, B>;
    return R{v.accessor.map([f = std::move(f)](const auto& w) {
               return Comonad<W>::extend(
                   [f](const typename V::Inner& u) {
                     return typename R::Accessor([f, u](S q) {
                       return f(V{Kern::Lazy<typename V::Inner>(u), Kern::Lazy<S>(q)});
                     });
                   },
                   w);
             }),
             v.position};
  }
};

// StoreT(wf, p1) <@> StoreT(wx, p2) = StoreT(fmap_W(ap, wf) <@> wx, p1 <> p2).
template <class S, class W>
requires Kern::SemigroupT<S>
struct ComonadApply<Trans::Store::StoreTF<S, W>>
    : ComonadApplyBase<ComonadApply<Trans::Store::StoreTF<S, W>>, Trans::Store::StoreTF<S, W>> {
  template <class Fn, class A>
  static auto ap(const Trans::Store::StoreT<S, W, Fn>& fs, const Trans::Store::StoreT<S, W, A>& xs) {
    using B = std::remove_cvref_t<std::invoke_result_t<const Fn&, const A&>>;
    using R = Trans::Store::StoreT<S, W, B>;
    using GA = std::function<A(S)>;
    using GF = std::function<Fn(S)>;
    return R{Kern::Lazy<typename R::Inner>::defer([a = fs.accessor, b = xs.accessor] {
               auto lifted = Kern::Functor<W>::fmap(
                   [](const GF& h) {
                     return std::function(
                         [h](const GA& k) { return typename R::Accessor([h, k](S q) { return h(q)(k(q)); }); });
                   },
                   *a);
               return ComonadApply<W>::ap(lifted, *b);
             }),
             Kern::Lazy<S>::defer([a = fs.position, b = xs.position] { return Kern::Semigroup<S>::sappend(*a, *b); })};
  }
};

}  // namespace Control::Comonad
