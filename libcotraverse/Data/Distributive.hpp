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
// Kern::Compose and the functor Kern::Product of distributive functors, and
// the generic representation pieces of Kern/Generic1.hpp (U1, Par1, Rec1,
// M1, the composition and the product).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Complex.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Function.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Generic1.hpp>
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

// The shapes the instances share, each over a tag and the way into its
// wrapper (Unwrap takes the inner value out of a wrapper, First and Second
// the components out of a product). Inner is a table with collect and
// distribute: G's Distributive, or the generic default's table of a piece.
namespace detail {
#define DATA_DISTRIBUTIVE_FIELD(Name, field) \
  struct Name {                              \
    template <class W>                       \
    auto operator()(const W& w) const {      \
      return w.field;                        \
    }                                        \
  };
DATA_DISTRIBUTIVE_FIELD(Value, value)
DATA_DISTRIBUTIVE_FIELD(UnPar1, unPar1)
DATA_DISTRIBUTIVE_FIELD(Forwards, forwards)
DATA_DISTRIBUTIVE_FIELD(GetReverse, getReverse)
DATA_DISTRIBUTIVE_FIELD(UnwrapMonad, unwrapMonad)
DATA_DISTRIBUTIVE_FIELD(RunIdentityT, runIdentityT)
DATA_DISTRIBUTIVE_FIELD(UnRec1, unRec1)
DATA_DISTRIBUTIVE_FIELD(UnM1, unM1)
DATA_DISTRIBUTIVE_FIELD(GetCompose, getCompose)
DATA_DISTRIBUTIVE_FIELD(UnComp1, unComp1)
DATA_DISTRIBUTIVE_FIELD(First, first)
DATA_DISTRIBUTIVE_FIELD(Second, second)
DATA_DISTRIBUTIVE_FIELD(Left, left)
DATA_DISTRIBUTIVE_FIELD(Right, right)
#undef DATA_DISTRIBUTIVE_FIELD

// b of a collect: the argument of what f gives for an element of x.
template <class Fn, class X>
using CollectedArg = Kern::TyConArg<std::remove_cvref_t<std::invoke_result_t<Fn&, const Kern::TyConArg<X>&>>>;
template <class Fn, class X>
using Collected = typename Kern::TyConOf<X>::template apply<CollectedArg<Fn, X>>;

// A wrapper of nothing: x is not looked at, nor is f called, also by the
// monadic pair (whose default would map f over x first).
template <class Tag>
struct EmptyCollect : DistributiveBase<Distributive<Tag>> {
  template <class Fn, class X>
  static typename Tag::template apply<Collected<Fn, X>> collect(Fn&&, const X&) {
    return {};
  }
  template <class Fn, class X>
  static typename Tag::template apply<Collected<Fn, X>> collectM(Fn&&, const X&) {
    return {};
  }
};
// A wrapper of one value: F's fmap with the unwrapping after f.
template <class Tag, class Unwrap>
struct OneValueCollect : DistributiveBase<Distributive<Tag>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Kern::Functor<Kern::TyConOf<X>>::fmap([f](const auto& a) { return Unwrap{}(std::invoke(f, a)); }, x);
    return typename Tag::template apply<decltype(inner)>{std::move(inner)};
  }
};
// A wrapper of one Inner-value: Inner's own collect, wrapped again.
template <class Tag, class Inner, class Unwrap>
struct WrappedCollect : DistributiveBase<Distributive<Tag>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto inner = Inner::collect([f](const auto& a) { return Unwrap{}(std::invoke(f, a)); }, x);
    return typename Tag::template apply<Kern::TyConArg<decltype(inner)>>{std::move(inner)};
  }
};
// A composition G of H: G's collect of the unwrapped values, then H's
// distribute at every position (through G's Functor).
template <class Tag, class G, class Inner, class Unwrap>
struct ComposedCollect : DistributiveBase<Distributive<Tag>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    auto outer = Distributive<G>::collect([f](const auto& a) { return Unwrap{}(std::invoke(f, a)); }, x);
    auto inner = Kern::Functor<G>::fmap([](const auto& y) { return Inner::distribute(y); }, outer);
    return typename Tag::template apply<Collected<Fn, X>>{std::move(inner)};
  }
};
// A product: each side collects its own projection of one mapped structure,
// so f runs once per element (collect maps f over x once, then distributes).
template <class Tag, class G, class H, class First, class Second>
struct ProductCollect : DistributiveBase<Distributive<Tag>> {
  template <class X>
  static auto distribute(const X& x) {
    auto a = G::collect(First{}, x);
    auto b = H::collect(Second{}, x);
    return typename Tag::template apply<Kern::TyConArg<decltype(a)>>{std::move(a), std::move(b)};
  }
  template <class Fn, class X>
  static auto collect(Fn&& f, const X& x) {
    return distribute(Kern::Functor<Kern::TyConOf<X>>::fmap(std::forward<Fn>(f), x));
  }
};
}  // namespace detail

template <>
struct Distributive<Kern::IdentityF> : detail::OneValueCollect<Kern::IdentityF, detail::Value> {};
template <class S>
struct Distributive<Kern::TaggedF<S>> : detail::OneValueCollect<Kern::TaggedF<S>, detail::Value> {};
// The monoid wrappers hold one value each.
template <class Tag>
using OneValueDistributive = detail::OneValueCollect<Tag, detail::Value>;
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

// Backwards, Reverse, WrappedMonad and IdentityT of G: G's own collect.
template <class G>
struct Distributive<Kern::BackwardsF<G>>
    : detail::WrappedCollect<Kern::BackwardsF<G>, Distributive<G>, detail::Forwards> {};
template <class G>
struct Distributive<Kern::ReverseF<G>>
    : detail::WrappedCollect<Kern::ReverseF<G>, Distributive<G>, detail::GetReverse> {};
template <class G>
struct Distributive<Kern::WrappedMonadF<G>>
    : detail::WrappedCollect<Kern::WrappedMonadF<G>, Distributive<G>, detail::UnwrapMonad> {};
template <class W>
struct Distributive<Kern::IdentityTF<W>>
    : detail::WrappedCollect<Kern::IdentityTF<W>, Distributive<W>, detail::RunIdentityT> {};
// ReaderT E G: at every e, G's collect of the readers run at e.
template <class E, class G>
struct Distributive<Kern::ReaderTF<E, G>> : DistributiveBase<Distributive<Kern::ReaderTF<E, G>>> {
  template <class Fn, class X>
  static auto collect(Fn f, const X& x) {
    return Kern::ReaderT<E, G, detail::Collected<Fn, X>>{[f, x](E e) {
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

// Proxy holds nothing: x is not looked at.
template <>
struct Distributive<Kern::ProxyF> : detail::EmptyCollect<Kern::ProxyF> {};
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
// Compose G H: G's collect of the unwrapped values, then H's distribute at
// every position.
template <class G, class H>
struct Distributive<Kern::ComposeF<G, H>>
    : detail::ComposedCollect<Kern::ComposeF<G, H>, G, Distributive<H>, detail::GetCompose> {};
// The functor product: each component collects its own projection of one
// shared mapped structure, so f runs once per element.
template <class G, class H>
struct Distributive<Kern::ProductF<G, H>>
    : detail::ProductCollect<Kern::ProductF<G, H>, Distributive<G>, Distributive<H>, detail::First, detail::Second> {};

// The generic representation pieces (Kern/Generic1.hpp), as their namesakes
// above: U1 as Proxy, Par1 as Identity, Rec1 and M1 as a wrapper of their
// functor, the composition as Compose, the product as the functor product.
template <>
struct Distributive<Kern::GenericRep::U1F> : detail::EmptyCollect<Kern::GenericRep::U1F> {};
template <>
struct Distributive<Kern::GenericRep::Par1F> : detail::OneValueCollect<Kern::GenericRep::Par1F, detail::UnPar1> {};
template <class G>
struct Distributive<Kern::GenericRep::Rec1F<G>>
    : detail::WrappedCollect<Kern::GenericRep::Rec1F<G>, Distributive<G>, detail::UnRec1> {};
template <class G, class Meta>
struct Distributive<Kern::GenericRep::M1F<G, Meta>>
    : detail::WrappedCollect<Kern::GenericRep::M1F<G, Meta>, Distributive<G>, detail::UnM1> {};
template <class G, class H>
struct Distributive<Kern::GenericRep::CompF<G, H>>
    : detail::ComposedCollect<Kern::GenericRep::CompF<G, H>, G, Distributive<H>, detail::UnComp1> {};
template <class G, class H>
struct Distributive<Kern::GenericRep::ProdF<G, H>>
    : detail::ProductCollect<Kern::GenericRep::ProdF<G, H>, Distributive<G>, Distributive<H>, detail::Left,
                             detail::Right> {};

}  // namespace Data::Distributive
