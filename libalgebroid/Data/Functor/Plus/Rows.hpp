// Plus for the layers of Kern/Layers.hpp, kern's transformers and
// compositions as values, the generic representation pieces, the adaptors
// WrappedMonad (mzero) and WrappedArrow (zeroArrow), and the monoid First and
// Last (absent).
//
// Layers: zero is the action that ignores the layer's own inputs (the
// environment, the state, the output so far) and runs the base's zero, one
// shared cell per table: over IO that raises "zero" when the action runs,
// so zero <!> y runs y. MaybeT's zero returns Nothing and ExceptT's
// Left mempty through the base's return. Values: IdentityT, Backwards,
// Reverse, Compose (the outer zero), Lift (Other of the zero), Product and
// :*: (both zeros), ReaderT (a function that never looks at its
// environment); the pieces: U1, K1 (mempty), M1 and Rec1 (the wrapped zero),
// :.: (the outer zero). gzero<G, A>() is zero through G's description.
#pragma once

#include <optional>
#include <tuple>
#include <utility>

#include <Kern/Alternative.hpp>
#include <Kern/Arrow.hpp>
#include <Kern/Compose.hpp>
#include <Kern/Either.hpp>
#include <Kern/Generic1.hpp>
#include <Kern/IdentityT.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/MonoidWrappers.hpp>
#include <Kern/Transformers.hpp>
#include <Kern/WrappedArrow.hpp>
#include <Kern/WrappedMonad.hpp>

#include <Data/Functor/Alt/Generic.hpp>
#include <Data/Functor/Alt/Transformers.hpp>
#include <Data/Functor/Alt/Wrapped.hpp>
#include <Data/Functor/Plus.hpp>

namespace Data::Functor::Plus {

namespace detail {
namespace L = Kern::Layers;
using ::Data::Functor::Bind::Class::forced;

// The base's zero run with the base's inputs: a structure base takes none
// and its zero is the result; an IO zero is forced here, when the action runs.
template <class M, class Z, class... In>
auto runZero(const Z& z, In&&... ins) {
  if constexpr (::Data::Functor::Alt::detail::structureBase<M>)
    return z;
  else
    return forced(z)(std::forward<In>(ins)...);
}
// The action that skips the layer's leading inputs (Skip of them) and runs
// the base's zero of X with the rest.
template <class M, class X, class... Skip>
auto skipping() {
  return [z = Plus<M>::template zero<X>()](const Skip&..., auto&&... ins) { return runZero<M>(z, ins...); };
}
}  // namespace detail

template <class R, class M>
struct Plus<Kern::Layers::ReaderT<R, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, A, R>();
  }
};
template <class M>
struct Plus<Kern::Layers::IdentityT<M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, A>();
  }
};
template <class S, class M>
struct Plus<Kern::Layers::StateT<S, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::pair<A, S>, S>();
  }
};
template <class S, class M>
struct Plus<Kern::Layers::LazyStateT<S, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::pair<Kern::Lazy<A>, Kern::Lazy<S>>, Kern::Lazy<S>>();
  }
};
template <class W, class M>
struct Plus<Kern::Layers::WriterT<W, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::pair<A, W>>();
  }
};
template <class W, class M>
struct Plus<Kern::Layers::LazyWriterT<W, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::pair<Kern::Lazy<A>, Kern::Lazy<W>>>();
  }
};
template <class W, class M>
struct Plus<Kern::Layers::CPSWriterT<W, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::pair<A, W>, W>();
  }
};
template <class R, class W, class S, class M>
struct Plus<Kern::Layers::RWST<R, W, S, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::tuple<A, S, W>, R, S>();
  }
};
template <class R, class W, class S, class M>
struct Plus<Kern::Layers::LazyRWST<R, W, S, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::tuple<Kern::Lazy<A>, Kern::Lazy<S>, Kern::Lazy<W>>, R, Kern::Lazy<S>>();
  }
};
template <class R, class W, class S, class M>
struct Plus<Kern::Layers::CPSRWST<R, W, S, M>> {
  template <class A>
  static auto zero() {
    return detail::skipping<M, std::tuple<A, S, W>, R, S, W>();
  }
};
// MaybeT: the base's return of Nothing.
template <class M>
struct Plus<Kern::Layers::MaybeT<M>> {
  template <class A>
  static auto zero() {
    return [](auto&&... ins) { return Kern::Layers::Ctx<M>::ret(std::optional<A>(), ins...); };
  }
};
// ExceptT: the base's return of Left mempty, mempty made when the action runs.
template <class E, class M>
struct Plus<Kern::Layers::ExceptT<E, M>> {
  template <class A>
  static auto zero() {
    return [](auto&&... ins) { return Kern::Layers::Ctx<M>::ret(Kern::Either<E, A>::left(Kern::Monoid<E>::mempty()), ins...); };
  }
};

// ---- values ----------------------------------------------------------------------

template <class W>
struct Plus<Kern::IdentityTF<W>> {
  template <class A>
  static Kern::IdentityT<W, A> zero() {
    return {Plus<W>::template zero<A>()};
  }
};
template <class F>
struct Plus<Kern::BackwardsF<F>> {
  template <class A>
  static Kern::Backwards<F, A> zero() {
    return {Plus<F>::template zero<A>()};
  }
};
template <class F>
struct Plus<Kern::ReverseF<F>> {
  template <class A>
  static Kern::Reverse<F, A> zero() {
    return {Plus<F>::template zero<A>()};
  }
};
template <class F, class G>
struct Plus<Kern::ComposeF<F, G>> {
  template <class A>
  static Kern::Compose<F, G, A> zero() {
    return {Plus<F>::template zero<typename G::template apply<A>>()};
  }
};
template <class F, class G>
struct Plus<Kern::ProductF<F, G>> {
  template <class A>
  static Kern::Product<F, G, A> zero() {
    return {Plus<F>::template zero<A>(), Plus<G>::template zero<A>()};
  }
};
template <class F>
struct Plus<Kern::LiftF<F>> {
  template <class A>
  static Kern::Lift<F, A> zero() {
    return Kern::Lift<F, A>::other(Plus<F>::template zero<A>());
  }
};
// A function that never looks at its environment; one zero for every run.
template <class E, class G>
struct Plus<Kern::ReaderTF<E, G>> {
  template <class A>
  static Kern::ReaderT<E, G, A> zero() {
    return {[z = Plus<G>::template zero<A>()](const E&) { return z; }};
  }
};

// ---- generic representation pieces --------------------------------------------

template <>
struct Plus<Kern::GenericRep::U1F> {
  template <class A>
  static Kern::GenericRep::U1of<A> zero() {
    return {};
  }
};
template <class T>
requires Kern::MonoidT<T>
struct Plus<Kern::GenericRep::K1F<T>> {
  template <class A>
  static Kern::GenericRep::K1of<T, A> zero() {
    return {Kern::Monoid<T>::mempty()};
  }
};
template <class R, class Meta>
struct Plus<Kern::GenericRep::M1F<R, Meta>> {
  template <class A>
  static Kern::GenericRep::M1of<R, Meta, A> zero() {
    return {Plus<R>::template zero<A>()};
  }
};
template <class F>
struct Plus<Kern::GenericRep::Rec1F<F>> {
  template <class A>
  static Kern::GenericRep::Rec1<F, A> zero() {
    return {Plus<F>::template zero<A>()};
  }
};
template <class R, class S>
struct Plus<Kern::GenericRep::ProdF<R, S>> {
  template <class A>
  static Kern::GenericRep::Prod1<R, S, A> zero() {
    return {Plus<R>::template zero<A>(), Plus<S>::template zero<A>()};
  }
};
template <class F, class R>
struct Plus<Kern::GenericRep::CompF<F, R>> {
  template <class A>
  static Kern::GenericRep::Comp1<F, R, A> zero() {
    return {Plus<F>::template zero<typename R::template apply<A>>()};
  }
};

// zero through G's description.
template <class G, class A>
[[nodiscard]] auto gzero() {
  return Kern::Generic1<G>::to1(Plus<typename Kern::Generic1<G>::Rep1>::template zero<A>());
}

// ---- adaptors and the monoid First and Last ----------------------------------

template <class M>
struct Plus<Kern::WrappedMonadF<M>> {
  template <class A>
  static Kern::WrappedMonad<M, A> zero() {
    return {Kern::MonadPlus<M>::template mzero<A>()};
  }
};
template <class P, class B>
struct Plus<Kern::WrappedArrowF<P, B>> {
  template <class A>
  static Kern::WrappedArrow<P, B, A> zero() {
    return {Kern::ArrowZero<P>::template zeroArrow<B, A>()};
  }
};
template <>
struct Plus<Kern::FirstMonoidF> {
  template <class A>
  static Kern::FirstMonoid<A> zero() {
    return {};
  }
};
template <>
struct Plus<Kern::LastMonoidF> {
  template <class A>
  static Kern::LastMonoid<A> zero() {
    return {};
  }
};

}  // namespace Data::Functor::Plus
