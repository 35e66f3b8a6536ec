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
#include <Data/Bifunctor/Functor.hpp>
#include <Data/Bifunctor/Internal/Forward.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Show.hpp>
#include <Kern/Swap.hpp>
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
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
template <class P>
struct Form {
  using Tag = FlipF<P>;
  template <class X>
  static decltype(auto) unwrap(X&& x) {
    return Kern::detail::fwdLike<X>(x.runFlip);
  }
  template <class H>
  static auto wrap(H&& held) {
    using T = Kern::TyCon2<std::remove_cvref_t<H>>;
    return Flip<P, typename T::second, typename T::first>{std::forward<H>(held)};
  }
};
}  // namespace detail

}  // namespace Data::Bifunctor::Flip

template <class P, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Flip::Flip<P, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Flip", "Data.Bifunctor.Flip", "Flip", "runFlip"> {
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
struct Bifunctor<::Data::Bifunctor::Flip::FlipF<P>>
    : ::Data::Bifunctor::detail::ForwardBifunctor<P, ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
template <class P>
struct Bifoldable<::Data::Bifunctor::Flip::FlipF<P>>
    : ::Data::Bifunctor::detail::ForwardBifoldable<P, ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
template <class P>
struct Bitraversable<::Data::Bifunctor::Flip::FlipF<P>>
    : ::Data::Bifunctor::detail::ForwardBitraversable<P, ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
template <class P, class A>
struct Functor<::Data::Bifunctor::Flip::FlipF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardFunctor<P, ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
template <class P, class A>
struct Foldable<::Data::Bifunctor::Flip::FlipF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardFoldable<Foldable<::Data::Bifunctor::Flip::FlipF1<P, A>>, P,
                                                 ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
template <class P, class A>
struct Traversable<::Data::Bifunctor::Flip::FlipF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardTraversable<Traversable<::Data::Bifunctor::Flip::FlipF1<P, A>>, P,
                                                    ::Data::Bifunctor::Flip::detail::Form<P>, true> {};

}  // namespace Kern

// bipure swaps its values; <<*>> pairs the held values as they are; the
// other slots are the standard ones through this bimap and <<*>>.
template <class P>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Flip::FlipF<P>>
    : ::Data::Bifunctor::detail::ForwardBiapplicative<Biapplicative<::Data::Bifunctor::Flip::FlipF<P>>, P,
                                                      ::Data::Bifunctor::Flip::detail::Form<P>, true> {};

// bifmap t: t applied to the held value, the result held again.
template <>
struct Data::Bifunctor::Functor::BifunctorFunctor<::Data::Bifunctor::Flip::FlipT> {
  template <class Fn>
  static auto bifmap(Fn t) {
    return [t = std::move(t)](const auto& x) {
      using Q = Kern::TyCon2Of<decltype(t(x.runFlip))>;
      return ::Data::Bifunctor::Flip::detail::Form<Q>::wrap(t(x.runFlip));
    };
  }
};

// bifoldMap1 h k: P's bifoldMap1 k h.
template <class P>
struct Kern::Bifoldable1<::Data::Bifunctor::Flip::FlipF<P>>
    : ::Data::Bifunctor::detail::ForwardBifoldable1<Kern::Bifoldable1<::Data::Bifunctor::Flip::FlipF<P>>, P, ::Data::Bifunctor::Flip::detail::Form<P>, true> {};
// swap is P's on the held value.
template <class P>
struct Kern::Swap<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class X>
  static auto swap(const X& x) {
    return ::Data::Bifunctor::Flip::detail::Form<P>::wrap(Swap<P>::swap(x.runFlip));
  }
};
// assoc is built on P's unassoc and unassoc on P's assoc, the Flip layers
// taken off and put back with P's second and first.
template <class P>
struct Kern::Assoc<::Data::Bifunctor::Flip::FlipF<P>> {
  template <class X>
  static auto assoc(const X& x) {
    using Form = ::Data::Bifunctor::Flip::detail::Form<P>;
    const auto inner = Bifunctor<P>::second([](const auto& f) { return f.runFlip; }, x.runFlip);
    return Form::wrap(Bifunctor<P>::first([](const auto& q) { return Form::wrap(q); }, Assoc<P>::unassoc(inner)));
  }
  template <class X>
  static auto unassoc(const X& x) {
    using Form = ::Data::Bifunctor::Flip::detail::Form<P>;
    const auto inner = Bifunctor<P>::first([](const auto& f) { return f.runFlip; }, x.runFlip);
    return Form::wrap(Bifunctor<P>::second([](const auto& q) { return Form::wrap(q); }, Assoc<P>::assoc(inner)));
  }
};
