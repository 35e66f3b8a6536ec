// Join<P, A>: a P A A (one member, runJoin) seen as a functor: every slot is
// one operation of P handed the same element function for both sides, so
// elements are visited in P's order. Tag JoinF<P>. Shown
// "Join {runJoin = (1,2)}".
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

namespace Data::Bifunctor::Join {

template <class P, class A>
struct Join {
  using Held = typename P::template apply<A, A>;
  Held runJoin;
};

template <class P>
struct JoinF {
  template <class A>
  using apply = Join<P, A>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
template <class P, class H>
auto wrap(H&& held) {
  return Join<P, typename Kern::TyCon2<std::remove_cvref_t<H>>::first>{std::forward<H>(held)};
}
}  // namespace detail

}  // namespace Data::Bifunctor::Join

template <class P, class A>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Join::Join<P, A>>
    : ::Data::Bifunctor::detail::RecordMeta<"Join", "Data.Bifunctor.Join", "Join", "runJoin"> {
  static const auto& held(const ::Data::Bifunctor::Join::Join<P, A>& x) noexcept { return x.runJoin; }
};

namespace Kern {

template <class P, class A>
struct TyCon<::Data::Bifunctor::Join::Join<P, A>> {
  using type = ::Data::Bifunctor::Join::JoinF<P>;
  using arg = A;
};

// x <$ j is P's bimap with the constant function on both sides, not P's <$.
template <class P>
struct Functor<::Data::Bifunctor::Join::JoinF<P>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    return ::Data::Bifunctor::Join::detail::wrap<P>(Bifunctor<P>::bimap(f, f, detail::fwdLike<X>(x.runJoin)));
  }
  template <class V, class X>
  static auto mapConst(const V& v, X&& x) {
    return fmap([&v](const auto&) { return v; }, std::forward<X>(x));
  }
};

// pure x is P's bipure x x; <*>, *> and <* are P's <<*>>, *>> and <<*;
// liftA2 is <*> over P's bimap of f curried (P's biliftA2 is not used).
template <class P>
struct Applicative<::Data::Bifunctor::Join::JoinF<P>> {
  template <class A>
  static auto pure(const A& a) {
    return ::Data::Bifunctor::Join::detail::wrap<P>(::Data::Biapplicative::Biapplicative<P>::bipure(a, a));
  }
  template <class FF, class FA>
  static auto ap(FF&& ff, FA&& fa) {
    return ::Data::Bifunctor::Join::detail::wrap<P>(::Data::Biapplicative::Biapplicative<P>::biap(
        detail::fwdLike<FF>(ff.runJoin), detail::fwdLike<FA>(fa.runJoin)));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    auto curried = [&f](auto&& a) {
      return [&f, a = std::forward<decltype(a)>(a)](auto&& b) { return std::invoke(f, a, std::forward<decltype(b)>(b)); };
    };
    return ap(Functor<::Data::Bifunctor::Join::JoinF<P>>::fmap(curried, std::forward<FA>(fa)), mkb());
  }
  template <class FA, class FB>
  static auto apRight(FA&& fa, FB&& fb) {
    return ::Data::Bifunctor::Join::detail::wrap<P>(::Data::Biapplicative::Biapplicative<P>::biapRight(
        detail::fwdLike<FA>(fa.runJoin), detail::fwdLike<FB>(fb.runJoin)));
  }
  template <class FA, class FB>
  static auto apLeft(FA&& fa, FB&& fb) {
    return ::Data::Bifunctor::Join::detail::wrap<P>(::Data::Biapplicative::Biapplicative<P>::biapLeft(
        detail::fwdLike<FA>(fa.runJoin), detail::fwdLike<FB>(fb.runJoin)));
  }
};

template <class P>
struct Foldable<::Data::Bifunctor::Join::JoinF<P>> : FoldableBase<Foldable<::Data::Bifunctor::Join::JoinF<P>>> {
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldr(f, f, std::forward<Z>(z), x.runJoin);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const X& x) {
    return Bifoldable<P>::bifoldl(f, f, std::forward<Z>(z), x.runJoin);
  }
  template <class Fn, class X>
  static auto foldMap(Fn&& f, const X& x) {
    return Bifoldable<P>::bifoldMap(f, f, x.runJoin);
  }
};

template <class P>
struct Traversable<::Data::Bifunctor::Join::JoinF<P>>
    : TraversableBase<Traversable<::Data::Bifunctor::Join::JoinF<P>>> {
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    return Functor<G>::fmap(
        [](auto&& r) { return ::Data::Bifunctor::Join::detail::wrap<P>(std::forward<decltype(r)>(r)); },
        Bitraversable<P>::template bitraverse<G>(f, f, detail::fwdLike<X>(x.runJoin)));
  }
};

}  // namespace Kern

// foldMap1 k: P's bifoldMap1 with k on both sides.
template <class P>
struct Kern::Foldable1<::Data::Bifunctor::Join::JoinF<P>>
    : Kern::Foldable1Base<Kern::Foldable1<::Data::Bifunctor::Join::JoinF<P>>> {
  template <class Fn, class X>
  static auto foldMap1(Fn&& k, const X& x) {
    return Bifoldable1<P>::bifoldMap1(k, k, x.runJoin);
  }
};
