// The functor interface over type constructors: Functor<F> for a tag F (see
// TyCon.hpp) with the slots `fmap` and `mapConst` (<$), and the front ends
// fmap(f, x) and mapConst(v, x) that deduce the tag from x.
//
// A temporary argument gives up its elements to f; an lvalue is only read.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Functor;

// Defaults for an instance that only writes fmap.
template <class Self>
struct FunctorBase {
  template <class B, class X>
  static auto mapConst(const B& b, X&& x) {
    return Self::fmap([&b](auto&&) { return b; }, std::forward<X>(x));
  }
};

template <class F>
concept FunctorTag = requires {
  sizeof(Functor<F>);
};

template <class Fn, class X>
requires FunctorTag<TyConOf<X>>
auto fmap(Fn&& f, X&& x) { return Functor<TyConOf<X>>::fmap(std::forward<Fn>(f), std::forward<X>(x)); }

// The interface as a value, for code that keeps operation tables in slots
// (a superclass slot of a larger table).
template <class F>
struct FunctorTable {
  template <class Fn, class X>
  auto fmap(Fn&& f, X&& x) const {
    return Functor<F>::fmap(std::forward<Fn>(f), std::forward<X>(x));
  }
  template <class B, class X>
  auto mapConst(const B& b, X&& x) const {
    return Functor<F>::mapConst(b, std::forward<X>(x));
  }
};

// v <$ x: every element replaced by v.
template <class B, class X>
requires FunctorTag<TyConOf<X>>
auto mapConst(const B& b, X&& x) { return Functor<TyConOf<X>>::mapConst(b, std::forward<X>(x)); }

template <>
struct Functor<MaybeF> : FunctorBase<Functor<MaybeF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, typename std::remove_cvref_t<X>::value_type>>;
    if (!x) return std::optional<B>();
    return std::optional<B>(std::invoke(f, detail::fwdLike<X>(*x)));
  }
};

template <>
struct Functor<VectorF> : FunctorBase<Functor<VectorF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = typename std::remove_cvref_t<X>::value_type;
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>;
    std::vector<B> out;
    out.reserve(x.size());
    for (auto&& e : x) out.push_back(std::invoke(f, detail::fwdLike<X>(e)));
    return out;
  }
  template <class B, class X>
  static std::vector<B> mapConst(const B& b, X&& x) {
    return std::vector<B>(x.size(), b);
  }
};

template <class E>
struct Functor<EitherF<E>> : FunctorBase<Functor<EitherF<E>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = typename std::remove_cvref_t<X>::right_type;
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>;
    if (x.isLeft()) return Either<E, B>::left(detail::fwdLike<X>(x.fromLeft()));
    return Either<E, B>::right(std::invoke(f, detail::fwdLike<X>(x.fromRight())));
  }
};

template <class P>
struct Functor<PairF<P>> : FunctorBase<Functor<PairF<P>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = typename std::remove_cvref_t<X>::second_type;
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>;
    return std::pair<P, B>(detail::fwdLike<X>(x.first), std::invoke(f, detail::fwdLike<X>(x.second)));
  }
};

template <>
struct Functor<NonEmptyF> : FunctorBase<Functor<NonEmptyF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = TyConArg<X>;
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>;
    // The head is mapped before the tail.
    NonEmpty<B> out{std::invoke(f, detail::fwdLike<X>(x.head)), {}};
    out.tail.reserve(x.tail.size());
    for (auto&& e : x.tail) out.tail.push_back(std::invoke(f, detail::fwdLike<X>(e)));
    return out;
  }
};

template <>
struct Functor<IdentityF> : FunctorBase<Functor<IdentityF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    using A = TyConArg<X>;
    using B = detail::ResultOf<Fn&, detail::FwdLikeT<X, A>>;
    return Identity<B>{std::invoke(f, detail::fwdLike<X>(x.value))};
  }
};

}  // namespace Kern
