// Distributive functors: a G is distributive when any functor F of G-values
// turns inside out into a G of F-values.
//
// Distributive<G> is a trait on a tag with the slots, in order:
//   the Functor of G (Kern::Functor<G>, the superclass)
//   distribute(x)        F<G<a>>  ->  G<F<a>>
//   collect(f, x)        F<a>, f: a -> G<b>  ->  G<F<b>>
//   distributeM(x)       as distribute, over a monad M
//   collectM(f, x)       as collect, over a monad M
// F (or M) is taken from x through Kern::TyCon. An instance writes
// distribute or collect (each defaults to the other, through
// DistributiveBase<Self>) and inherits the monadic two: distributeM sees
// the monad as a plain functor through Kern::WrappedMonad (its fmap liftM)
// and unwraps the result again.
//
// Instances: Kern::Identity, Kern::Tagged, Kern::Proxy, the monoid
// wrappers, Kern::Complex, functions out of a fixed type (Kern::FunctionF),
// Kern::IdentityT, Kern::WrappedMonad, Backwards, Reverse, ReaderT,
// Kern::Compose and the functor Kern::Product of distributive functors.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Complex.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Function.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Identity.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Proxy.hpp>
#include <Kern/Transformers.hpp>
#include <Kern/TyCon.hpp>
#include <Kern/WrappedMonad.hpp>

namespace Data::Distributive {

template <class G>
struct Distributive;

template <class G>
concept DistributiveTag = requires {
  sizeof(Distributive<G>);
};

// The defaults: distribute is collect of the identity, collect is distribute
// of the mapped structure; the monadic pair is the plain pair over M.
namespace detail {
template <class Self>
struct DistributedTag;
template <class G>
struct DistributedTag<Distributive<G>> {
  using type = G;
};
}  // namespace detail

template <class Self>
struct DistributiveBase {
  template <class X>
  static auto distribute(const X& x) {
    return Self::collect(std::identity{}, x);
  }
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    return Self::distribute(Kern::Functor<Kern::TyConOf<X>>::fmap(std::forward<Fn>(f), x));
  }
  template <class X>
  static auto distributeM(const X& x) {
    using M = Kern::TyConOf<X>;
    if constexpr (Kern::MonadTag<M>) {
      using G = typename detail::DistributedTag<Self>::type;
      return Kern::Functor<G>::fmap([](const auto& wm) { return wm.unwrapMonad; },
                                    Self::distribute(Kern::WrappedMonad<M, Kern::TyConArg<X>>{x}));
    } else {
      return Self::distribute(x);
    }
  }
  template <class Fn, class X>
  static auto collectM(Fn&& f, const X& x) {
    return Self::distributeM(Kern::Functor<Kern::TyConOf<X>>::fmap(std::forward<Fn>(f), x));
  }
};

// Front ends, G named: distribute<G>(x), collect<G>(f, x) and the rest.
template <class G, class X>
[[nodiscard]] auto distribute(const X& x) {
  return Distributive<G>::distribute(x);
}
template <class G, class Fn, class X>
[[nodiscard]] auto collect(Fn&& f, const X& x) {
  return Distributive<G>::collect(std::forward<Fn>(f), x);
}
template <class G, class X>
[[nodiscard]] auto distributeM(const X& x) {
  return Distributive<G>::distributeM(x);
}
template <class G, class Fn, class X>
[[nodiscard]] auto collectM(Fn&& f, const X& x) {
  return Distributive<G>::collectM(std::forward<Fn>(f), x);
}
// cotraverse(f, x): f over the distributed structure, fmap_G(f, distribute(x)).
template <class G, class Fn, class X>
[[nodiscard]] auto cotraverse(Fn&& f, const X& x) {
  return Kern::Functor<G>::fmap(std::forward<Fn>(f), Distributive<G>::distribute(x));
}
// comapM(f, x): fmap_G(f, distributeM(x)).
template <class G, class Fn, class X>
[[nodiscard]] auto comapM(Fn&& f, const X& x) {
  return Kern::Functor<G>::fmap(std::forward<Fn>(f), Distributive<G>::distributeM(x));
}

// The interface as a value in slot order, for code that builds or reads a
// table slot by slot.
template <class G>
struct DistributiveTable {
  Kern::FunctorTable<G> functor{};
  template <class X>
  [[nodiscard]] auto distribute(const X& x) const {
    return Distributive<G>::distribute(x);
  }
  template <class Fn, class X>
  [[nodiscard]] auto collect(Fn&& f, const X& x) const {
    return Distributive<G>::collect(std::forward<Fn>(f), x);
  }
  template <class X>
  [[nodiscard]] auto distributeM(const X& x) const {
    return Distributive<G>::distributeM(x);
  }
  template <class Fn, class X>
  [[nodiscard]] auto collectM(Fn&& f, const X& x) const {
    return Distributive<G>::collectM(std::forward<Fn>(f), x);
  }
};
template <DistributiveTag G>
[[nodiscard]] constexpr DistributiveTable<G> distributiveTable() {
  return {};
}

// ---- instances ---------------------------------------------------------------------

// One-value wrappers: the collect is F's fmap with the unwrapping after f.
template <>
struct Distributive<Kern::IdentityF> : DistributiveBase<Distributive<Kern::IdentityF>> {
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    auto inner = Kern::Functor<Kern::TyConOf<X>>::fmap([f](const auto& a) { return std::invoke(f, a).value; }, x);
    return Kern::Identity<decltype(inner)>{std::move(inner)};
  }
};
template <class S>
struct Distributive<Kern::TaggedF<S>> : DistributiveBase<Distributive<Kern::TaggedF<S>>> {
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    auto inner = Kern::Functor<Kern::TyConOf<X>>::fmap([f](const auto& a) { return std::invoke(f, a).value; }, x);
    return Kern::Tagged<S, decltype(inner)>{std::move(inner)};
  }
};
// The monoid wrappers hold one value each: collect is F's fmap, unwrapped.
template <class Tag>
struct OneValueDistributive : DistributiveBase<Distributive<Tag>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Kern::Functor<Kern::TyConOf<X>>::fmap([f](const auto& a) { return std::invoke(f, a).value; }, x);
    return typename Tag::template apply<decltype(inner)>{std::move(inner)};
  }
};
template <>
struct Distributive<Kern::DualF> : OneValueDistributive<Kern::DualF> {};
template <>
struct Distributive<Kern::SumMonoidF> : OneValueDistributive<Kern::SumMonoidF> {};
template <>
struct Distributive<Kern::ProductMonoidF> : OneValueDistributive<Kern::ProductMonoidF> {};
template <>
struct Distributive<Kern::MinF> : OneValueDistributive<Kern::MinF> {};
template <>
struct Distributive<Kern::MaxF> : OneValueDistributive<Kern::MaxF> {};
template <>
struct Distributive<Kern::FirstF> : OneValueDistributive<Kern::FirstF> {};
template <>
struct Distributive<Kern::LastF> : OneValueDistributive<Kern::LastF> {};

// Backwards and Reverse of G: G's own collect, wrapped again.
template <class G>
struct Distributive<Kern::BackwardsF<G>> : DistributiveBase<Distributive<Kern::BackwardsF<G>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Distributive<G>::collect([f](const auto& a) { return std::invoke(f, a).forwards; }, x);
    return Kern::Backwards<G, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};
template <class G>
struct Distributive<Kern::ReverseF<G>> : DistributiveBase<Distributive<Kern::ReverseF<G>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Distributive<G>::collect([f](const auto& a) { return std::invoke(f, a).getReverse; }, x);
    return Kern::Reverse<G, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};
// ReaderT E G: at every e, G's collect of the readers run at e.
template <class E, class G>
struct Distributive<Kern::ReaderTF<E, G>> : DistributiveBase<Distributive<Kern::ReaderTF<E, G>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    using B = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>>>;
    using FB = typename Kern::TyConOf<X>::template apply<B>;
    return Kern::ReaderT<E, G, FB>{[f, x](E e) {
      return Distributive<G>::collect([f, e](const auto& a) { return std::invoke(f, a).runReaderT(e); }, x);
    }};
  }
};

// Complex: both parts' structures made at once, the real one first; collect
// maps f once for both (the default).
template <>
struct Distributive<Kern::ComplexF> : DistributiveBase<Distributive<Kern::ComplexF>> {
  template <class X>
  static auto distribute(const X& x) {
    using F = Kern::Functor<Kern::TyConOf<X>>;
    auto re = F::fmap([](const auto& c) { return c.realPart; }, x);
    auto im = F::fmap([](const auto& c) { return c.imagPart; }, x);
    return Kern::Complex<decltype(re)>{std::move(re), std::move(im)};
  }
};
// WrappedMonad G: G's own collect, wrapped again.
template <class G>
struct Distributive<Kern::WrappedMonadF<G>> : DistributiveBase<Distributive<Kern::WrappedMonadF<G>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Distributive<G>::collect([f](const auto& a) { return std::invoke(f, a).unwrapMonad; }, x);
    return Kern::WrappedMonad<G, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};

// Proxy holds nothing: x is not looked at.
template <>
struct Distributive<Kern::ProxyF> : DistributiveBase<Distributive<Kern::ProxyF>> {
  template <class Fn, class X>
  static auto collect(Fn&&, const X&) {
    using P = std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>>;
    return Kern::Proxy<typename Kern::TyConOf<X>::template apply<Kern::TyConArg<P>>>{};
  }
};
// Functions out of E: at every e, the structure of the functions' results at
// e, made when the function is called.
template <class E>
struct Distributive<Kern::FunctionF<E>> : DistributiveBase<Distributive<Kern::FunctionF<E>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    using FX = Kern::TyConOf<X>;
    using B = std::remove_cvref_t<std::invoke_result_t<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>, E>>;
    using R = typename FX::template apply<B>;
    return std::function<R(E)>([f = std::move(f), x](E e) -> R {
      // The mapped structure may outlive this call (a function's fmap is lazy).
      return Kern::Functor<FX>::fmap([f, e](const auto& a) { return std::invoke(f, a)(e); }, x);
    });
  }
  template <class X>
  static auto distribute(const X& x) {
    return collect(std::identity{}, x);
  }
};
template <class W>
struct Distributive<Kern::IdentityTF<W>> : DistributiveBase<Distributive<Kern::IdentityTF<W>>> {
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    auto inner = Distributive<W>::collect([f](const auto& a) { return std::invoke(f, a).runIdentityT; }, x);
    return Kern::IdentityT<W, Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};
// Compose G H: G's collect of the unwrapped values, then H's distribute at
// every position.
template <class G, class H>
struct Distributive<Kern::ComposeF<G, H>> : DistributiveBase<Distributive<Kern::ComposeF<G, H>>> {
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    auto outer = Distributive<G>::collect([f](const auto& a) { return std::invoke(f, a).getCompose; }, x);
    auto inner = Kern::Functor<G>::fmap([](const auto& y) { return Distributive<H>::distribute(y); }, outer);
    using FB = Kern::TyConArg<Kern::TyConArg<decltype(inner)>>;
    return Kern::Compose<G, H, FB>{std::move(inner)};
  }
};
// The functor product: each component collects its own projection of one
// shared mapped structure, so f runs once per element.
template <class G, class H>
struct Distributive<Kern::ProductF<G, H>> : DistributiveBase<Distributive<Kern::ProductF<G, H>>> {
  template <class X>
  static auto distribute(const X& x) {
    auto a = Distributive<G>::collect([](const auto& p) { return p.first; }, x);
    auto b = Distributive<H>::collect([](const auto& p) { return p.second; }, x);
    return Kern::Product<G, H, Kern::TyConArg<decltype(a)>>{std::move(a), std::move(b)};
  }
};

}  // namespace Data::Distributive
