// Biap<Bi, A, B>: a Bi A B (one member, getBiap) whose semigroup, monoid,
// number and bound interfaces work position by position through Bi's
// biapplicative: two values are combined with biliftA2 and the components'
// own operation, a constant is bipure of it on both sides. Everything else
// is the held value's own: ==, <=> and the functor, foldable and traversable
// interfaces in B (tag BiapF1<Bi, A>) with its applicative, alternative and
// monad interfaces, its enumeration, the bifunctor, biapplicative,
// bifoldable and bitraversable ones (tag BiapF<Bi>). Shown in record form,
// "Biap {getBiap = (1,2)}".
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Internal/Record.hpp>
#include <Kern/Alternative.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Bifunctor.hpp>
#include <Kern/Enum.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Functor.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Numeric.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Show.hpp>
#include <Kern/Traversable.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Bifunctor::Biap {

// An aggregate with no constructor, so the returns below build it by plain braces around a held
// value. Held is computed from Bi, and Bi cannot be deduced back from it; that is why the wrapping
// helpers are told Bi by name while they read the arguments off the held type.
template <class Bi, class A, class B>
struct Biap {
  using Held = typename Bi::template apply<A, B>;
  Held getBiap;
};

// Biap Bi as a bifunctor, and Biap Bi A as a functor in its last argument.
template <class Bi>
struct BiapF {
  // This tag has the same two-argument apply that Bi must offer, so BiapF<Bi> can stand as the Bi
  // of another Biap, and as the P of a biapplicative traversal.
  template <class A, class B>
  using apply = Biap<Bi, A, B>;
};
// Fixing A leaves one argument open, which is the shape the one-argument interfaces (Functor,
// Applicative, Monad and the rest) are specialised on.
template <class Bi, class A>
struct BiapF1 {
  template <class B>
  using apply = Biap<Bi, A, B>;
};

using ::Data::Bifunctor::detail::operator==;
using ::Data::Bifunctor::detail::operator<=>;
using ::Data::Bifunctor::detail::operator<<;
using ::Data::Bifunctor::detail::operator>>;

namespace detail {
// held a Bi A U, whatever Bi's type constructor.
template <class Bi, class A, class X>
auto wrapAt(X&& held) {
  // A is given by the caller and only the last argument is read from the held type, so this needs
  // TyCon of the held type but not TyCon2. The alternative, MonadPlus and MonadFail instances use
  // it, as they know A from their own tag.
  return Biap<Bi, A, Kern::TyConArg<std::remove_cvref_t<X>>>{std::forward<X>(held)};
}
template <class Bi, class X>
auto wrap(X&& held) {
  using T = Kern::TyCon2<std::remove_cvref_t<X>>;
  // Both arguments are read from the held type through TyCon2, so a call that changed either
  // component type gets the matching Biap without naming it. The held type has to be the very one
  // Bi's apply gives for those two arguments.
  return Biap<Bi, typename T::first, typename T::second>{std::forward<X>(held)};
}
}  // namespace detail

}  // namespace Data::Bifunctor::Biap

// Connects Biap to the shared record operators, which the using-declarations above bring into
// Biap's own namespace, where argument-dependent lookup finds them. The strings are the names used
// for the record form.
template <class Bi, class A, class B>
struct Data::Bifunctor::detail::RecordForm<::Data::Bifunctor::Biap::Biap<Bi, A, B>>
    : ::Data::Bifunctor::detail::RecordMeta<"Biap", "Data.Bifunctor.Biap", "Biap", "getBiap"> {
  // Returns a reference into x, so comparing or showing copies nothing, and the result must not
  // outlive x.
  static const auto& held(const ::Data::Bifunctor::Biap::Biap<Bi, A, B>& x) noexcept { return x.getBiap; }
};

namespace Kern {

// One type answers to two tags: here B varies and A belongs to the tag, while TyCon2 below leaves
// both open. The argument must be the last one, since fmap and the folds act on B.
template <class Bi, class A, class B>
struct TyCon<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using type = ::Data::Bifunctor::Biap::BiapF1<Bi, A>;
  using arg = B;
};
template <class Bi, class A, class B>
struct TyCon2<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using type = ::Data::Bifunctor::Biap::BiapF<Bi>;
  using first = A;
  using second = B;
};

// ---- pointwise ---------------------------------------------------------------------

template <class Bi, class A, class B>
requires MonoidT<A> && MonoidT<B>
struct Monoid<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = ::Data::Bifunctor::Biap::Biap<Bi, A, B>;
  // bipure supplies whatever structure Bi has besides its two components, so the unit holds only
  // as far as bipure is neutral for biliftA2.
  static T mempty() {
    return {::Data::Biapplicative::Biapplicative<Bi>::bipure(Monoid<A>::mempty(), Monoid<B>::mempty())};
  }
  // The components' operations are passed by name as function arguments, so each must be one plain
  // function; an overloaded or templated mappend could not be deduced here.
  static T mappend(const T& x, const T& y) {
    return {::Data::Biapplicative::Biapplicative<Bi>::biliftA2(Monoid<A>::mappend, Monoid<B>::mappend, x.getBiap,
                                                               y.getBiap)};
  }
};
// Without units on both sides, a semigroup alone.
template <class Bi, class A, class B>
requires(SemigroupT<A>&& SemigroupT<B> &&
         !(MonoidT<A> && MonoidT<B>)) struct Semigroup<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = ::Data::Bifunctor::Biap::Biap<Bi, A, B>;
  // Reached when at least one side lacks a unit. The negated requirement keeps this specialisation
  // from applying beside the Monoid one when both sides have units.
  static T sappend(const T& x, const T& y) {
    return {::Data::Biapplicative::Biapplicative<Bi>::biliftA2(Semigroup<A>::sappend, Semigroup<B>::sappend, x.getBiap,
                                                               y.getBiap)};
  }
};

template <class Bi, class A, class B>
requires NumericT<A> && NumericT<B>
struct Numeric<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = ::Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using Bia = ::Data::Biapplicative::Biapplicative<Bi>;
  // With a Bi that simply pairs its sides, (1,2) plus (10,20) gives (11,22): A's plus sees 1 and
  // 10, B's sees 2 and 20, and the two sides never mix.
  static T plus(const T& x, const T& y) {
    return {Bia::biliftA2(Numeric<A>::plus, Numeric<B>::plus, x.getBiap, y.getBiap)};
  }
  // x + negate y: the components' own minus is never called.
  static T minus(const T& x, const T& y) { return plus(x, negate(y)); }
  static T times(const T& x, const T& y) {
    return {Bia::biliftA2(Numeric<A>::times, Numeric<B>::times, x.getBiap, y.getBiap)};
  }
  // One operand needs no combining, so bimap is enough and Bi's own structure stays as it was.
  // minus relies on this: for pairs, (5,7) minus (2,3) negates to (-2,-3) and then adds to (3,4).
  static T negate(const T& x) { return {Bifunctor<Bi>::bimap(Numeric<A>::negate, Numeric<B>::negate, x.getBiap)}; }
  static T abs(const T& x) { return {Bifunctor<Bi>::bimap(Numeric<A>::abs, Numeric<B>::abs, x.getBiap)}; }
  // Taken per side like abs, so the two still multiply back to x: for the pair (-3,4), abs is
  // (3,4), signum is (-1,1) and their product is (-3,4).
  static T signum(const T& x) { return {Bifunctor<Bi>::bimap(Numeric<A>::signum, Numeric<B>::signum, x.getBiap)}; }
  // The same n goes to both sides, each converting it by its own rule: 3 becomes (3,3) for a pair,
  // and a number that does not fit one side's type is that side's matter alone.
  static T fromInteger(std::int64_t n) { return {Bia::bipure(Numeric<A>::fromInteger(n), Numeric<B>::fromInteger(n))}; }
};

template <class Bi, class A, class B>
requires BoundedT<A> && BoundedT<B>
struct Bounded<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = ::Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using Bia = ::Data::Biapplicative::Biapplicative<Bi>;
  // Each side contributes its own least value, so the bounds of A and B may be quite different.
  // This bound is about the components and says nothing of how the held type orders its values.
  static T minBound() { return {Bia::bipure(Bounded<A>::minBound(), Bounded<B>::minBound())}; }
  static T maxBound() { return {Bia::bipure(Bounded<A>::maxBound(), Bounded<B>::maxBound())}; }
};

// ---- the held value's own ----------------------------------------------------------

template <class Bi, class A>
struct Functor<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, X&& x) {
    // Only the B side is mapped. getBiap is handed on in the manner x came in, so a temporary can
    // give up its contents while a named value is left intact. wrap then reads the new B from the
    // result.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Kern::fmap(std::forward<Fn>(f), detail::fwdLike<X>(x.getBiap)));
  }
  // The held structure's own <$.
  template <class V, class X>
  static auto mapConst(V&& v, X&& x) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Kern::mapConst(std::forward<V>(v), detail::fwdLike<X>(x.getBiap)));
  }
};

template <class Bi, class A>
struct Foldable<::Data::Bifunctor::Biap::BiapF1<Bi, A>>
    : FoldableBase<Foldable<::Data::Bifunctor::Biap::BiapF1<Bi, A>>> {
  // X is deduced from a const reference in the folds below, so it is never itself a reference and
  // X::Held can be named directly.
  template <class X>
  using Inner = Foldable<TyConOf<typename X::Held>>;
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const X& x) {
    // The A side is not visited: with (1,2) held as a pair, only 2 reaches f. The result has the
    // decayed type of z, so an int seed gives an int whatever f returns.
    return Inner<X>::foldr(std::forward<Fn>(f), std::forward<Z>(z), x.getBiap);
  }
  template <class Fn, class Z, class X>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const X& x) {
    return Inner<X>::foldl(std::forward<Fn>(f), std::forward<Z>(z), x.getBiap);
  }
  template <class Pr, class X>
  static bool any(Pr&& p, const X& x) {
    return Inner<X>::any(std::forward<Pr>(p), x.getBiap);
  }
  template <class X>
  static std::size_t length(const X& x) {
    // Counts the B values of the held structure, so a held pair has length 1, not 2.
    return Inner<X>::length(x.getBiap);
  }
};

template <class Bi, class A>
struct Traversable<::Data::Bifunctor::Biap::BiapF1<Bi, A>>
    : TraversableBase<Traversable<::Data::Bifunctor::Biap::BiapF1<Bi, A>>> {
  // G has to be named by the caller, since f's type alone does not select the applicative
  // instance. X may be deduced as a reference here, hence the remove_cvref_t before Held is read.
  template <class G, class Fn, class X>
  static auto traverse(Fn&& f, X&& x) {
    using Held = typename std::remove_cvref_t<X>::Held;
    // The held traversal yields a held value inside G, so the wrapper can only be put back from
    // within, by G's fmap. That fmap adds no effect of its own.
    return Functor<G>::fmap(
        [](auto&& h) { return ::Data::Bifunctor::Biap::detail::wrap<Bi>(std::forward<decltype(h)>(h)); },
        Traversable<TyConOf<Held>>::template traverse<G>(std::forward<Fn>(f), detail::fwdLike<X>(x.getBiap)));
  }
};

// pure, <*>, liftA2, *> and <* of the held structure's applicative.
template <class Bi, class A>
struct Applicative<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  // pure has no held value to read a type constructor from, so one is named by applying Bi to A
  // and any element type U.
  template <class U>
  using Inner = Applicative<TyConOf<typename Bi::template apply<A, U>>>;
  // For calls that do have an operand, the element type comes from its held type and leads to the
  // same Inner.
  template <class X>
  using Of = Inner<TyConArg<typename std::remove_cvref_t<X>::Held>>;
  template <class V>
  static auto pure(V&& v) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Inner<std::decay_t<V>>::pure(std::forward<V>(v)));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    // The second operand arrives as a callable and is passed on as one, so the held liftA2 still
    // decides whether to build it. The lambda returns the held value by value, because the Biap
    // that mkb makes may be a temporary that is gone once the lambda returns.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Of<FA>::liftA2(std::forward<Fn>(f), detail::fwdLike<FA>(fa.getBiap),
                                                                   [&mkb] { return std::invoke(mkb).getBiap; }));
  }
  template <class FF, class FA>
  static auto ap(FF&& ff, FA&& fa) {
    // The instance is chosen from the function operand; both operands share Bi and A, so either
    // would name the same one.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Of<FF>::ap(detail::fwdLike<FF>(ff.getBiap), detail::fwdLike<FA>(fa.getBiap)));
  }
  template <class FA, class FB>
  static auto apRight(FA&& fa, FB&& fb) {
    // The first operand's result is dropped but its structure still counts, for instance an A side
    // that the held applicative combines, so fa must be passed along and not skipped.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Of<FA>::apRight(detail::fwdLike<FA>(fa.getBiap), detail::fwdLike<FB>(fb.getBiap)));
  }
  template <class FA, class FB>
  static auto apLeft(FA&& fa, FB&& fb) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Of<FA>::apLeft(detail::fwdLike<FA>(fa.getBiap), detail::fwdLike<FB>(fb.getBiap)));
  }
};
// >>= of the held structure's monad, the function's results unwrapped.
template <class Bi, class A>
struct Monad<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  template <class MA, class Fn>
  static auto bind(MA&& ma, Fn&& f) {
    using Held = typename std::remove_cvref_t<MA>::Held;
    // The held bind expects its function to return a bare held value, while f returns a Biap. The
    // lambda bridges the two by returning getBiap by value, and the whole result is wrapped once
    // at the end.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Monad<TyConOf<Held>>::bind(detail::fwdLike<MA>(ma.getBiap), [&f](auto&& a) {
          return std::invoke(f, std::forward<decltype(a)>(a)).getBiap;
        }));
  }
};

// empty, <|>, some and many of the held structure's alternative; mzero and
// mplus of its MonadPlus; fail of its MonadFail.
template <class Bi, class A>
struct Alternative<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  // Names a type constructor here, not an instance as Inner does in the Applicative above, because
  // it serves as the argument of Alternative.
  template <class U>
  using Inner = TyConOf<typename Bi::template apply<A, U>>;
  template <class X>
  using Of = Inner<TyConArg<typename std::remove_cvref_t<X>::Held>>;
  template <class U>
  static auto empty() {
    // With no operand to deduce from, the caller must name U, and it is passed on explicitly to
    // the held empty.
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(Alternative<Inner<U>>::template empty<U>());
  }
  // Both parameters share one X, so the two operands must agree in type and in value category: a
  // named value beside a temporary does not deduce.
  template <class X>
  static auto orElse(X&& x, X&& y) {
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(
        Alternative<Of<X>>::orElse(detail::fwdLike<X>(x.getBiap), detail::fwdLike<X>(y.getBiap)));
  }
  template <class X>
  static auto some(const X& x) {
    // The last argument is read from what comes back, so the result's element type need not be x's
    // B.
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(Alternative<Of<X>>::some(x.getBiap));
  }
  template <class X>
  static auto many(const X& x) {
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(Alternative<Of<X>>::many(x.getBiap));
  }
};
template <class Bi, class A>
struct MonadPlus<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  template <class U>
  static auto mzero() {
    using Inner = TyConOf<typename Bi::template apply<A, U>>;
    // Asked of the held MonadPlus, not of empty above, so a held type that defines the two
    // separately keeps both meanings.
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(MonadPlus<Inner>::template mzero<U>());
  }
  template <class X>
  static auto mplus(X&& x, X&& y) {
    using Inner = TyConOf<typename std::remove_cvref_t<X>::Held>;
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(
        MonadPlus<Inner>::mplus(detail::fwdLike<X>(x.getBiap), detail::fwdLike<X>(y.getBiap)));
  }
};
template <class Bi, class A>
struct MonadFail<::Data::Bifunctor::Biap::BiapF1<Bi, A>> {
  template <class U>
  static auto fail(const String& message) {
    using Inner = TyConOf<typename Bi::template apply<A, U>>;
    return ::Data::Bifunctor::Biap::detail::wrapAt<Bi, A>(MonadFail<Inner>::template fail<U>(message));
  }
};

// Every slot the held type's own.
template <class Bi, class A, class B>
requires EnumT<typename Bi::template apply<A, B>>
struct Enum<::Data::Bifunctor::Biap::Biap<Bi, A, B>> {
  using T = ::Data::Bifunctor::Biap::Biap<Bi, A, B>;
  using E = Enum<typename T::Held>;
  // Stepping past the last value does whatever the held type does there; no bound is checked here.
  // The requirement is on the held type as a whole, so A and B need no enumeration of their own.
  static T succ(const T& x) { return {E::succ(x.getBiap)}; }
  static T pred(const T& x) { return {E::pred(x.getBiap)}; }
  static T toEnum(std::int64_t n) { return {E::toEnum(n)}; }
  static std::int64_t fromEnum(const T& x) { return E::fromEnum(x.getBiap); }
  static LazyList<T> enumFrom(const T& x) { return wrapped(E::enumFrom(x.getBiap)); }
  static LazyList<T> enumFromThen(const T& x, const T& y) { return wrapped(E::enumFromThen(x.getBiap, y.getBiap)); }
  static LazyList<T> enumFromTo(const T& x, const T& z) { return wrapped(E::enumFromTo(x.getBiap, z.getBiap)); }
  static LazyList<T> enumFromThenTo(const T& x, const T& y, const T& z) {
    return wrapped(E::enumFromThenTo(x.getBiap, y.getBiap, z.getBiap));
  }

 private:
  // Shared by the four list forms. The list is owned and moved on, and each held value is copied
  // into its own Biap as h is a const reference.
  static LazyList<T> wrapped(LazyList<typename T::Held> xs) {
    return mapList([](const typename T::Held& h) { return T{h}; }, std::move(xs));
  }
};

template <class Bi>
struct Bifunctor<::Data::Bifunctor::Biap::BiapF<Bi>> : BifunctorBase<Bifunctor<::Data::Bifunctor::Biap::BiapF<Bi>>> {
  template <class Fn, class Gn, class X>
  static auto bimap(Fn&& f, Gn&& g, X&& x) {
    // Either component type may change, so wrap takes both from the result.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Bifunctor<Bi>::bimap(std::forward<Fn>(f), std::forward<Gn>(g), detail::fwdLike<X>(x.getBiap)));
  }
};

template <class Bi>
struct Bifoldable<::Data::Bifunctor::Biap::BiapF<Bi>> {
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldr(Fn&& f, Gn&& g, Z&& z, const X& x) {
    // f receives the A side and g the B side, unlike the one-argument foldr above, which passes
    // over A. The outcome is a plain accumulator, so nothing is wrapped.
    return Bifoldable<Bi>::bifoldr(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x.getBiap);
  }
  template <class Fn, class Gn, class Z, class X>
  static auto bifoldl(Fn&& f, Gn&& g, Z&& z, const X& x) {
    return Bifoldable<Bi>::bifoldl(std::forward<Fn>(f), std::forward<Gn>(g), std::forward<Z>(z), x.getBiap);
  }
  template <class Fn, class Gn, class X>
  static auto bifoldMap(Fn&& f, Gn&& g, const X& x) {
    return Bifoldable<Bi>::bifoldMap(std::forward<Fn>(f), std::forward<Gn>(g), x.getBiap);
  }
};

template <class Bi>
struct Bitraversable<::Data::Bifunctor::Biap::BiapF<Bi>> {
  template <class G, class Fn, class Gn, class X>
  static auto bitraverse(Fn&& f, Gn&& g, X&& x) {
    // As in traverse, the wrapper goes back on inside G, here after both sides' actions have run
    // in the order Bi's own bitraverse gives them.
    return Functor<G>::fmap(
        [](auto&& h) { return ::Data::Bifunctor::Biap::detail::wrap<Bi>(std::forward<decltype(h)>(h)); },
        Bitraversable<Bi>::template bitraverse<G>(std::forward<Fn>(f), std::forward<Gn>(g),
                                                  detail::fwdLike<X>(x.getBiap)));
  }
};

}  // namespace Kern

// Biap Bi is as biapplicative as Bi: every slot Bi's own on the held values.
template <class Bi>
struct Data::Biapplicative::Biapplicative<::Data::Bifunctor::Biap::BiapF<Bi>> {
  static constexpr Gives gives = Gives::both;
  template <class A, class B>
  static auto bipure(A&& a, B&& b) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::bipure(std::forward<A>(a), std::forward<B>(b)));
  }
  template <class Fs, class Xs>
  static auto biap(const Fs& fs, const Xs& xs) {
    // fs holds a function on each side: for pairs, (add 1, double) applied to (3,4) gives (4,8).
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::biap(fs.getBiap, xs.getBiap));
  }
  // Both operands are const references, so an accumulator passed with std::move, as the
  // traversal's combining loop does, is read and not emptied. The pointwise instances do not come
  // through here; they call Bi's own biliftA2 on the held values.
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, const X& x, const Y& y) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(
        Biapplicative<Bi>::biliftA2(std::forward<Fn>(f), std::forward<Gn>(g), x.getBiap, y.getBiap));
  }
  template <class X, class Y>
  static auto biapRight(const X& x, const Y& y) {
    // Keeps y's components, yet x is still passed so that Bi can combine the structure of both;
    // biapLeft mirrors it with x's components.
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::biapRight(x.getBiap, y.getBiap));
  }
  template <class X, class Y>
  static auto biapLeft(const X& x, const Y& y) {
    return ::Data::Bifunctor::Biap::detail::wrap<Bi>(Biapplicative<Bi>::biapLeft(x.getBiap, y.getBiap));
  }
};
