// WrappedBifunctor<P, A, B>: a P A B (one member, unwrapBifunctor) with P's
// own bifunctor interfaces, and as a functor in B (tag
// WrappedBifunctorF1<P, A>) P's second side alone. Tag WrappedBifunctorF<P>.
// Shown "WrapBifunctor {unwrapBifunctor = (1,2)}".
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Forward.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Foldable1.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Wrapped {

template <class P, class A, class B>
struct WrappedBifunctor {
  using Held = typename P::template apply<A, B>;
  Held unwrapBifunctor;
};

template <class P>
struct WrappedBifunctorF {
  template <class A, class B>
  using apply = WrappedBifunctor<P, A, B>;
};
template <class P, class A>
struct WrappedBifunctorF1 {
  template <class B>
  using apply = WrappedBifunctor<P, A, B>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
template <class P>
struct Form {
  using Tag = WrappedBifunctorF<P>;
  template <class X>
  static decltype(auto) unwrap(X&& x) {
    return Kern::detail::fwdLike<X>(x.unwrapBifunctor);
  }
  template <class H>
  static auto wrap(H&& held) {
    using T = Kern::TyCon2<std::remove_cvref_t<H>>;
    return WrappedBifunctor<P, typename T::first, typename T::second>{std::forward<H>(held)};
  }
};
}  // namespace detail

}  // namespace Data::Bifunctor::Wrapped

template <class P, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"WrappedBifunctor", "Data.Bifunctor.Wrapped", "WrapBifunctor", "unwrapBifunctor"> {
  static const auto& held(const ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) noexcept {
    return x.unwrapBifunctor;
  }
};

namespace Kern {

template <class P, class A, class B>
struct TyCon<::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  using type = ::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>;
  using arg = B;
};
template <class P, class A, class B>
struct TyCon2<::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>> {
  using type = ::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>;
  using first = A;
  using second = B;
};

template <class P>
struct Bifunctor<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : ::Data::Bifunctor::detail::ForwardBifunctor<P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
template <class P>
struct Bifoldable<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : ::Data::Bifunctor::detail::ForwardBifoldable<P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
template <class P>
struct Bitraversable<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : ::Data::Bifunctor::detail::ForwardBitraversable<P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
template <class P, class A>
struct Functor<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardFunctor<P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
template <class P, class A>
struct Foldable<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardFoldable<Foldable<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>, P,
                                                 ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
template <class P, class A>
struct Traversable<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>
    : ::Data::Bifunctor::detail::ForwardTraversable<Traversable<::Data::Bifunctor::Wrapped::WrappedBifunctorF1<P, A>>,
                                                    P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};

}  // namespace Kern

// P's bipure and <<*>>; the rest the standard definitions through them.
template <class P>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : ::Data::Bifunctor::detail::ForwardBiapplicative<Biapplicative<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>,
                                                      P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};

// P's own bifoldMap1.
template <class P>
struct Kern::Bifoldable1<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>
    : ::Data::Bifunctor::detail::ForwardBifoldable1<Kern::Bifoldable1<::Data::Bifunctor::Wrapped::WrappedBifunctorF<P>>, P, ::Data::Bifunctor::Wrapped::detail::Form<P>, false> {};
