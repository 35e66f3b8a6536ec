// Flip<P, A, B>: a P B A (one member, runFlip) seen as a bifunctor with its
// arguments swapped. Every slot is one operation of P with the caller's
// functions handed over in swapped order; the one-argument interfaces of
// Flip P A (tag FlipF1<P, A>) act on P's first argument. Tag FlipF<P>;
// BifunctorFunctor over the tag FlipT. Shown "Flip {runFlip = Left 1}".
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Data/Bifunctor/Functor.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Flip {

template <class P, class A, class B>
struct Flip {
  using Held = typename P::template apply<B, A>;
  Held runFlip;

};

template <class P>
struct FlipF {
  template <class A, class B>
  using apply = Flip<P, A, B>;
};
template <class P, class A>
struct FlipF1 {
  template <class B>
  using apply = Flip<P, A, B>;
};
// Flip itself, as a constructor of bifunctors from bifunctors.
struct FlipT {};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;

namespace detail {
// The held P B A as a Flip P A B.
template <class P, class X>
auto wrap(X&& held) {
  using T = Kern::TyCon2<std::remove_cvref_t<X>>;
  return Flip<P, typename T::second, typename T::first>{std::forward<X>(held)};
}
// Discards an element of the side a one-argument fold does not visit.
struct SkipR {
  template <class E, class Z>
  std::remove_cvref_t<Z> operator()(const E&, Z&& z) const {
    return std::forward<Z>(z);
  }
};
struct SkipL {
  template <class Z, class E>
  std::remove_cvref_t<Z> operator()(Z&& z, const E&) const {
    return std::forward<Z>(z);
  }
};
}  // namespace detail

}  // namespace Data::Bifunctor::Flip

template <class P, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Flip::Flip<P, A, B>> {
  static constexpr std::string_view con = "Flip";
  static constexpr std::string_view field = "runFlip";
  static const auto& held(const ::Data::Bifunctor::Flip::Flip<P, A, B>& x) noexcept { return x.runFlip; }
};

namespace Kern {

template <class P, class A, class B>
struct TyCon<::Data::Bifunctor::Flip::Flip<P, A, B>> {
  using type = ::Data::Bifunctor::Flip::FlipF1<P, A>;
  using arg = B;
};
template <class P, class A, class B>
struct TyCon2<::Data::Bifunctor::Flip::Flip<P, A, B>> {
  using type = ::Data::Bifunctor::Flip::FlipF<P>;
  using first = A;
  using second = B;
};

template <class P>
struct Bifunctor<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& h, Gn&& k, X&& x) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(
        Bifunctor<P>::bimap(std::forward<Gn>(k), std::forward<Fn>(h), detail::fwdLike<X>(x.runFlip)));
  }
  template <class Fn, class X>
  static auto first(Fn&& h, X&& x) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::second(std::forward<Fn>(h), detail::fwdLike<X>(x.runFlip)));
  }
  template <class Gn, class X>
  static auto second(Gn&& k, X&& x) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::first(std::forward<Gn>(k), detail::fwdLike<X>(x.runFlip)));
  }
};

template <class P>
struct Bifoldable<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldr(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldr(std::forward<Gn>(k), std::forward<Fn>(h), std::forward<Z>(z), x.runFlip);
  }
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldl(Fn&& h, Gn&& k, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldl(std::forward<Gn>(k), std::forward<Fn>(h), std::forward<Z>(z), x.runFlip);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& h, Gn&& k, const X& x) {
    return Bifoldable<P>::bifoldMap(std::forward<Gn>(k), std::forward<Fn>(h), x.runFlip);
  }
};

template <class P>
struct Bitraversable<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& h, Gn&& k, X&& x) {
    return Functor<G>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Flip::detail::wrap<P>(std::forward<decltype(r)>(r)); },
        Bitraversable<P>::template bitraverse<G>(std::forward<Gn>(k), std::forward<Fn>(h), detail::fwdLike<X>(x.runFlip)));
  }
};

// In the last argument: P's first.
template <class P, class A>
struct Functor<::Data::Bifunctor::Flip::FlipF1<P, A>> {
  template <class Fn, class X>
  static auto fmap(Fn&& k, X&& x) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(Bifunctor<P>::first(std::forward<Fn>(k), detail::fwdLike<X>(x.runFlip)));
  }
  template <class V, class X>
  static auto mapConst(const V& v, X&& x) {
    return fmap([&v](const auto&) { return v; }, std::forward<X>(x));
  }
};

// Through P's two-sided folds, the elements of P's second argument skipped.
template <class P, class A>
struct Foldable<::Data::Bifunctor::Flip::FlipF1<P, A>> : FoldableBase<Foldable<::Data::Bifunctor::Flip::FlipF1<P, A>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& k, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldr(std::forward<Fn>(k), ::Data::Bifunctor::Flip::detail::SkipR{}, std::forward<Z>(z),
                                  x.runFlip);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& k, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldl(std::forward<Fn>(k), ::Data::Bifunctor::Flip::detail::SkipL{}, std::forward<Z>(z),
                                  x.runFlip);
  }
};

template <class P, class A>
struct Traversable<::Data::Bifunctor::Flip::FlipF1<P, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Flip::FlipF1<P, A>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& k, X&& x) {
    return Functor<G>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Flip::detail::wrap<P>(std::forward<decltype(r)>(r)); },
        Bitraversable<P>::template bitraverse<G>(
            std::forward<Fn>(k), [](auto&& a) { return Applicative<G>::pure(std::forward<decltype(a)>(a)); },
            detail::fwdLike<X>(x.runFlip)));
  }
};

}  // namespace Kern

// bipure swaps its values; <<*>> pairs the held values as they are; the
// other slots are the standard ones through this bimap and <<*>>.
template <class P>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Flip::FlipF<P>>
    : BiapplicativeBase<Biapplicative<::Data::Bifunctor::Flip::FlipF<P>>, ::Data::Bifunctor::Flip::FlipF<P>> {
  static constexpr Gives gives = Gives::ap;
  template <class U, class V>
  static auto bipure(U&& u, V&& v) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(Biapplicative<P>::bipure(std::forward<V>(v), std::forward<U>(u)));
  }
  template <class Fs, class Xs>
  static auto biap(Fs&& fs, Xs&& xs) {
    return ::Data::Bifunctor::Flip::detail::wrap<P>(
        Biapplicative<P>::biap(Kern::detail::fwdLike<Fs>(fs.runFlip), Kern::detail::fwdLike<Xs>(xs.runFlip)));
  }
};

// bifmap t: t applied to the held value, the result held again.
template <>
struct Data::Bifunctor::Functor::BifunctorFunctor<::Data::Bifunctor::Flip::FlipT> {
  template <class Fn>
  static auto bifmap(Fn t) {
    return [t = std::move(t)](const auto& x) {
      using Q = Kern::TyCon2Of<decltype(t(x.runFlip))>;
      return ::Data::Bifunctor::Flip::detail::wrap<Q>(t(x.runFlip));
    };
  }
};
