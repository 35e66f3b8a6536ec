// Joker<G, A, B>: a G B (one member, runJoker) seen as a bifunctor whose
// first argument is a phantom: the second side is G's elements, the first
// holds nothing and its functions are never called. Tag JokerF<G>; as a
// functor in B (tag JokerF1<G, A>) it is G itself. Shown
// "Joker {runJoker = Just 1}".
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

namespace Data::Bifunctor::Joker {

// Carries out each operation by taking the G value out of runJoker, calling G's own class on it
// and, where the result is again a Joker, putting it back with detail::wrap. Folds skip the last
// step and return G's result as it is. The first argument lives only in types, so the two-sided
// operations work out its new type with detail::Phantom, while the JokerF1 ones keep A. TyCon and
// TyCon2 tie a Joker type to the tag under which those operations are specialised, and RecordForm
// switches on comparison, streaming and Show.
template <class G, class A, class B>
struct Joker {
  using Held = typename G::template apply<B>;
  // The only data stored: A does not appear in Held, so Joker<G, int, B> and Joker<G, bool, B> are
  // distinct types around the same held type.
  Held runJoker;
};

// Leaves both arguments open, for the classes over two sides; F1 below has A already fixed, for
// the classes over one.
template <class G>
struct JokerF {
  template <class A, class B>
  using apply = Joker<G, A, B>;
};
template <class G, class A>
struct JokerF1 {
  template <class B>
  using apply = Joker<G, A, B>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
// A G value held as a Joker with first argument A.
template <class G, class A, class X>
auto wrap(X&& held) {
  // A cannot be deduced from a G value and has to be named by the caller; the second argument is
  // read off the held type, so after G's fmap has changed the elements it follows by itself.
  return Joker<G, A, Kern::TyConArg<X>>{std::forward<X>(held)};
}
// The type Fn would return for these arguments, without reference or const. The call is never
// evaluated, yet it must be well-formed: a function for the first side has to accept that side's
// type even though it is not run.
template <class Fn, class... Args>
using Phantom = std::remove_cvref_t<std::invoke_result_t<Fn&, const Args&...>>;
}  // namespace detail

}  // namespace Data::Bifunctor::Joker

template <class G, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Joker::Joker<G, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Joker", "Data.Bifunctor.Joker", "Joker", "runJoker"> {
  // Returns a reference, so comparing or showing a Joker does not copy the G value.
  static const auto& held(const ::Data::Bifunctor::Joker::Joker<G, A, B>& x) noexcept { return x.runJoker; }
};

namespace Kern {

// The one-argument view: B is the element type, and A becomes part of the constructor.
template <class G, class A, class B>
struct TyCon<::Data::Bifunctor::Joker::Joker<G, A, B>> {
  using type = ::Data::Bifunctor::Joker::JokerF1<G, A>;
  using arg = B;
};
// The two-argument view; the code below reads first from here, as no value exists to take the type
// from.
template <class G, class A, class B>
struct TyCon2<::Data::Bifunctor::Joker::Joker<G, A, B>> {
  using type = ::Data::Bifunctor::Joker::JokerF<G>;
  using first = A;
  using second = B;
};

template <class G>
struct Bifunctor<::Data::Bifunctor::Joker::JokerF<G>> : BifunctorBase<Bifunctor<::Data::Bifunctor::Joker::JokerF<G>>> {
  // Example: with a first function from int to bool and a k from char to long, a Joker<G, int,
  // char> becomes a Joker<G, bool, long>; only k reaches the elements.
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&&, Gn&& k, X&& x) {
    using C = ::Data::Bifunctor::Joker::detail::Phantom<Fn, typename TyCon2<std::remove_cvref_t<X>>::first>;
    return ::Data::Bifunctor::Joker::detail::wrap<G, C>(
        Functor<G>::fmap(std::forward<Gn>(k), detail::fwdLike<X>(x.runJoker)));
  }
};

template <class G>
struct Bifoldable<::Data::Bifunctor::Joker::JokerF<G>>
    : BifoldableBase<Bifoldable<::Data::Bifunctor::Joker::JokerF<G>>> {
  // The accumulator goes straight to G's foldr, so if G holds no elements z comes back unchanged,
  // whatever the first function is.
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldr(Fn&&, Gn&& k, Z&& z, const X& x) {
    return Foldable<G>::foldr(std::forward<Gn>(k), std::forward<Z>(z), x.runJoker);
  }
  template <class Fn, class Gn, class Z, class X>
  static std::decay_t<Z> bifoldl(Fn&&, Gn&& k, Z&& z, const X& x) {
    return Foldable<G>::foldl(std::forward<Gn>(k), std::forward<Z>(z), x.runJoker);
  }
};

template <class G>
struct Bitraversable<::Data::Bifunctor::Joker::JokerF<G>> {
  // The first function returns an effect of H, so TyConArg takes the result type out of it: if it
  // gives an H of bool, C is bool. That effect is never made; the effects come from k through G's
  // traverse, and H's fmap then wraps the rebuilt G value inside them.
  template <class H, class Fn, class Gn, class X>
  static auto bitraverse(Fn&&, Gn&& k, X&& x) {
    using C = TyConArg<::Data::Bifunctor::Joker::detail::Phantom<Fn, typename TyCon2<std::remove_cvref_t<X>>::first>>;
    return Functor<H>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Joker::detail::wrap<G, C>(std::forward<decltype(r)>(r)); },
        Traversable<G>::template traverse<H>(std::forward<Gn>(k), detail::fwdLike<X>(x.runJoker)));
  }
};

// In the last argument Joker G A is G.
template <class G, class A>
struct Functor<::Data::Bifunctor::Joker::JokerF1<G, A>>
    : FunctorBase<Functor<::Data::Bifunctor::Joker::JokerF1<G, A>>> {
  // Unlike bimap there is no new first type to work out: A is passed on as it is.
  template <class Fn, class X>
  static auto fmap(Fn&& k, X&& x) {
    return ::Data::Bifunctor::Joker::detail::wrap<G, A>(
        Functor<G>::fmap(std::forward<Fn>(k), detail::fwdLike<X>(x.runJoker)));
  }
};
template <class G, class A>
struct Foldable<::Data::Bifunctor::Joker::JokerF1<G, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Joker::JokerF1<G, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const X& x) {
    return Foldable<G>::foldr(std::forward<Fn>(k), std::forward<Z>(z), x.runJoker);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const X& x) {
    return Foldable<G>::foldl(std::forward<Fn>(k), std::forward<Z>(z), x.runJoker);
  }
};
template <class G, class A>
struct Traversable<::Data::Bifunctor::Joker::JokerF1<G, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Joker::JokerF1<G, A>>> {
  template <class H, class Fn, class X>
  static auto traverse(Fn&& k, X&& x) {
    // G's traverse yields an H of a G value, not a G value, so the wrapping has to happen under
    // H's fmap.
    return Functor<H>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Joker::detail::wrap<G, A>(std::forward<decltype(r)>(r)); },
        Traversable<G>::template traverse<H>(std::forward<Fn>(k), detail::fwdLike<X>(x.runJoker)));
  }
};

}  // namespace Kern

// G's applicative on the second side: bipure is pure of v, <<*>> is <*>.
template <class G>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Joker::JokerF<G>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Joker::JokerF<G>>, ::Data::Bifunctor::Joker::JokerF<G>> {
  // Both biap and biliftA2 are written out below, and this value says so to the base.
  static constexpr Gives gives = Gives::both;
  // The first argument gives only its decayed type; its value is dropped.
  template <class U, class V>
  static auto bipure(U&&, V&& v) {
    return ::Data::Bifunctor::Joker::detail::wrap<G, std::decay_t<U>>(Kern::Applicative<G>::pure(std::forward<V>(v)));
  }
  // The first side of fs is a function type, and C is what it would return for the first side of
  // xs; G's ap combines the held values.
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    using C =
        ::Data::Bifunctor::Joker::detail::Phantom<typename Kern::TyCon2<Fs>::first, typename Kern::TyCon2<Xs>::first>;
    return ::Data::Bifunctor::Joker::detail::wrap<G, C>(Kern::Applicative<G>::ap(fs.runJoker, xs.runJoker));
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&&, Gn&& k, const X& x, const Y& y) {
    using C =
        ::Data::Bifunctor::Joker::detail::Phantom<Fn, typename Kern::TyCon2<X>::first, typename Kern::TyCon2<Y>::first>;
    // The second operand goes in as a callable, as G's liftA2 expects. It returns y's held value
    // by reference, so it may be called only while y is alive.
    return ::Data::Bifunctor::Joker::detail::wrap<G, C>(Kern::Applicative<G>::liftA2(
        std::forward<Gn>(k), x.runJoker, [&y]() -> const auto& { return y.runJoker; }));
  }
};

// bifoldMap1 f g and foldMap1 g: G's foldMap1 g; f is never called.
template <class G>
struct Kern::Bifoldable1<::Data::Bifunctor::Joker::JokerF<G>>
    : Kern::Bifoldable1Base<Kern::Bifoldable1<::Data::Bifunctor::Joker::JokerF<G>>> {
  // There is no starting accumulator here, so G itself must have a Foldable1 instance; Foldable
  // alone is not enough.
  template <class Fn, class Gn, class X>
  static auto bifoldMap1(Fn&&, Gn&& g, const X& x) {
    return Foldable1<G>::foldMap1(g, x.runJoker);
  }
};
template <class G, class A>
struct Kern::Foldable1<::Data::Bifunctor::Joker::JokerF1<G, A>>
    : Kern::Foldable1Base<Kern::Foldable1<::Data::Bifunctor::Joker::JokerF1<G, A>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& g, const X& x) {
    return Foldable1<G>::foldMap1(g, x.runJoker);
  }
};
