// Proxy (no value, only a type) and Tagged (a value with a phantom tag type),
// with their tags ProxyF and TaggedF<S> and their Functor instances; Tagged2F
// is Tagged as a bifunctor, whose first function is never called.
#pragma once

#include <compare>
#include <utility>

#include <Kern/Bifunctor.hpp>
#include <Kern/Functor.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class A>
struct Proxy {
  friend constexpr bool operator==(Proxy, Proxy) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Proxy, Proxy) noexcept { return std::strong_ordering::equal; }
};
template <class S, class A>
struct Tagged {
  A value;
  [[nodiscard]] const A& unTagged() const noexcept { return value; }
  friend bool operator==(const Tagged&, const Tagged&) = default;
  friend auto operator<=>(const Tagged&, const Tagged&) = default;
};

struct ProxyF {
  template <class A>
  using apply = Proxy<A>;
};
template <class S>
struct TaggedF {
  template <class A>
  using apply = Tagged<S, A>;
};
template <class A>
struct TyCon<Proxy<A>> {
  using type = ProxyF;
  using arg = A;
};
template <class S, class A>
struct TyCon<Tagged<S, A>> {
  using type = TaggedF<S>;
  using arg = A;
};

template <>
struct Functor<ProxyF> : FunctorBase<Functor<ProxyF>> {
  template <class Fn, class X>
  static auto fmap(Fn&&, X&&) {
    return Proxy<detail::ResultOf<Fn&, const TyConArg<X>&>>{};
  }
};
template <class S>
struct Functor<TaggedF<S>> : FunctorBase<Functor<TaggedF<S>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, TyConArg<X>>>;
    return Tagged<S, B>{std::invoke(f, detail::fwdLike<X>(x.value))};
  }
};

struct Tagged2F {
  template <class S, class A>
  using apply = Tagged<S, A>;
};
template <class S, class A>
struct TyCon2<Tagged<S, A>> {
  using type = Tagged2F;
  using first = S;
  using second = A;
};
template <>
struct Bifunctor<Tagged2F> : BifunctorBase<Bifunctor<Tagged2F>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&&, Gn&& g, X&& x) {
    using T = TyCon2<std::remove_cvref_t<X>>;
    using C = detail::ResultOf<Fn&, const typename T::first&>;
    using D = detail::ResultOf<Gn&, detail::FwdLikeT<X, typename T::second>>;
    return Tagged<C, D>{std::invoke(g, detail::fwdLike<X>(x.value))};
  }
};

}  // namespace Kern
