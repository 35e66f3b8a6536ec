// Clown<F, A, B>: an F A (one member, runClown) seen as a bifunctor whose
// second argument is a phantom: the first side is F's elements, the second
// holds nothing and its functions are never called. Tag ClownF<F>; as a
// functor in B (tag ClownF1<F, A>) mapping keeps the value. Shown
// "Clown {runClown = Just 1}".
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Clown {

template <class F, class A, class B>
struct Clown {
  using Held = typename F::template apply<A>;
  Held runClown;
};

template <class F>
struct ClownF {
  template <class A, class B>
  using apply = Clown<F, A, B>;
};
template <class F, class A>
struct ClownF1 {
  template <class B>
  using apply = Clown<F, A, B>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
// An F value held as a Clown with second argument B.
template <class F, class B, class X>
auto wrap(X&& held) {
  return Clown<F, Kern::TyConArg<X>, B>{std::forward<X>(held)};
}
// The type a never-called function would give on the phantom side.
template <class Gn, class B>
using Phantom = std::remove_cvref_t<std::invoke_result_t<Gn&, const B&>>;
}  // namespace detail

}  // namespace Data::Bifunctor::Clown

template <class F, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Clown::Clown<F, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Clown", "Data.Bifunctor.Clown", "Clown", "runClown"> {
  static const auto& held(const ::Data::Bifunctor::Clown::Clown<F, A, B>& x) noexcept { return x.runClown; }
};

namespace Kern {

template <class F, class A, class B>
struct TyCon<::Data::Bifunctor::Clown::Clown<F, A, B>> {
  using type = ::Data::Bifunctor::Clown::ClownF1<F, A>;
  using arg = B;
};
template <class F, class A, class B>
struct TyCon2<::Data::Bifunctor::Clown::Clown<F, A, B>> {
  using type = ::Data::Bifunctor::Clown::ClownF<F>;
  using first = A;
  using second = B;
};

template <class F>
struct Bifunctor<::Data::Bifunctor::Clown::ClownF<F>> : BifunctorBase<Bifunctor<::Data::Bifunctor::Clown::ClownF<F>>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& h, Gn&&, X&& x) {
    using D = ::Data::Bifunctor::Clown::detail::Phantom<Gn, typename TyCon2<std::remove_cvref_t<X>>::second>;
    return ::Data::Bifunctor::Clown::detail::wrap<F, D>(
        Functor<F>::fmap(std::forward<Fn>(h), detail::fwdLike<X>(x.runClown)));
  }
};

template <class F>
struct Bifoldable<::Data::Bifunctor::Clown::ClownF<F>>
    : BifoldableBase<Bifoldable<::Data::Bifunctor::Clown::ClownF<F>>> {
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&& h, Gn&&, Z&& z, const X& x) {
    return Foldable<F>::foldr(std::forward<Fn>(h), std::forward<Z>(z), x.runClown);
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&& h, Gn&&, Z&& z, const X& x) {
    return Foldable<F>::foldl(std::forward<Fn>(h), std::forward<Z>(z), x.runClown);
  }
};

template <class F>
struct Bitraversable<::Data::Bifunctor::Clown::ClownF<F>> {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&&, X&& x) {
    using Bv = typename TyCon2<std::remove_cvref_t<X>>::second;
    using D = TyConArg<::Data::Bifunctor::Clown::detail::Phantom<Gn, Bv>>;
    return Functor<G>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Clown::detail::wrap<F, D>(std::forward<decltype(r)>(r)); },
        Traversable<F>::template traverse<G>(std::forward<Fn>(h), detail::fwdLike<X>(x.runClown)));
  }
};

// In the phantom argument nothing is held: mapping, folding and traversing
// keep the value and never call the function.
template <class F, class A>
struct Functor<::Data::Bifunctor::Clown::ClownF1<F, A>>
    : FunctorBase<Functor<::Data::Bifunctor::Clown::ClownF1<F, A>>> {
  template <class Fn, class X>
  static auto fmap(Fn&&, X&& x) {
    using D = ::Data::Bifunctor::Clown::detail::Phantom<Fn, TyConArg<X>>;
    return ::Data::Bifunctor::Clown::Clown<F, A, D>{detail::fwdLike<X>(x.runClown)};
  }
};
template <class F, class A>
struct Foldable<::Data::Bifunctor::Clown::ClownF1<F, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Clown::ClownF1<F, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&&, Z&& z, const X&) {
    return std::forward<Z>(z);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&&, Z&& z, const X&) {
    return std::forward<Z>(z);
  }
};
template <class F, class A>
struct Traversable<::Data::Bifunctor::Clown::ClownF1<F, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Clown::ClownF1<F, A>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&&, X&& x) {
    using D = TyConArg<::Data::Bifunctor::Clown::detail::Phantom<Fn, TyConArg<X>>>;
    return Applicative<G>::pure(::Data::Bifunctor::Clown::Clown<F, A, D>{detail::fwdLike<X>(x.runClown)});
  }
};

}  // namespace Kern

// F's applicative on the first side: bipure is pure of u, <<*>> is <*>.
template <class F>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Clown::ClownF<F>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Clown::ClownF<F>>, ::Data::Bifunctor::Clown::ClownF<F>> {
  static constexpr Gives gives = Gives::both;
  template <class U, class V>
  static auto bipure(U&& u, V&&) {
    return ::Data::Bifunctor::Clown::detail::wrap<F, std::decay_t<V>>(Kern::Applicative<F>::pure(std::forward<U>(u)));
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    using D =
        ::Data::Bifunctor::Clown::detail::Phantom<typename Kern::TyCon2<Fs>::second, typename Kern::TyCon2<Xs>::second>;
    return ::Data::Bifunctor::Clown::detail::wrap<F, D>(Kern::Applicative<F>::ap(fs.runClown, xs.runClown));
  }
  // fmap h over x, then <*> y: h curried over F's liftA2.
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& h, Gn&&, const X& x, const Y& y) {
    using D = std::remove_cvref_t<
        std::invoke_result_t<Gn&, const typename Kern::TyCon2<X>::second&, const typename Kern::TyCon2<Y>::second&>>;
    return ::Data::Bifunctor::Clown::detail::wrap<F, D>(Kern::Applicative<F>::liftA2(
        std::forward<Fn>(h), x.runClown, [&y]() -> const auto& { return y.runClown; }));
  }
};

// bifoldMap1 f g: F's foldMap1 f; g is never called.
template <class F>
struct Kern::Bifoldable1<::Data::Bifunctor::Clown::ClownF<F>>
    : Kern::Bifoldable1Base<Kern::Bifoldable1<::Data::Bifunctor::Clown::ClownF<F>>> {
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&& f, Gn&&, const X& x) {
    return Foldable1<F>::foldMap1(f, x.runClown);
  }
};
