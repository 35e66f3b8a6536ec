// The one-value monoid and semigroup wrappers, with their tags and Functor:
//   Dual<A>    A's monoid the other way round     DualF
//   Sum<A>     numbers under +, unit 0            SumMonoidF (SumF is the functor sum)
//   ProductMonoid<A>  numbers under *, unit 1     ProductMonoidF (Product is the functor product)
//   Min<A>     the lesser (a semigroup)           MinF
//   Max<A>     the greater (a semigroup)          MaxF
//   First<A>   the first (a semigroup)            FirstF
//   Last<A>    the last (a semigroup)             LastF
//   FirstMonoid<A>  the first present value       FirstMonoidF (over std::optional<A>)
//   LastMonoid<A>   the last present value        LastMonoidF
// Each holds its value in `value`; the two monoid ones an optional value,
// their unit the absent one, their Applicative that of optional values.
// AltMonoid<F, A> (tag AltMonoidF<F>) holds an F<A> in `getAlt`: F's
// Alternative as a monoid, <|> and empty.
#pragma once

#include <compare>
#include <optional>
#include <utility>

#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

// The wrapper type holding `value` of type Field (written over A), its tag
// and TyCon.
#define KERN_WRAPPER_TYPE(Name, Tag, Field)                                            \
  template <class A>                                                                   \
  struct Name {                                                                        \
    Field value;                                                                       \
    friend bool operator==(const Name&, const Name&) = default;                        \
    friend auto operator<=>(const Name&, const Name&) = default;                       \
  };                                                                                   \
  struct Tag {                                                                         \
    template <class A>                                                                 \
    using apply = Name<A>;                                                             \
  };                                                                                   \
  template <class A>                                                                   \
  struct TyCon<Name<A>> {                                                              \
    using type = Tag;                                                                  \
    using arg = A;                                                                     \
  };

#define KERN_ONE_VALUE_WRAPPER(Name, Tag)                                              \
  KERN_WRAPPER_TYPE(Name, Tag, A)                                                      \
  template <>                                                                          \
  struct Functor<Tag> : FunctorBase<Functor<Tag>> {                                    \
    template <class Fn, class X>                                                       \
    static auto fmap(Fn&& f, const X& x) {                                             \
      return Name<detail::ResultOf<Fn&, const TyConArg<X>&>>{std::invoke(f, x.value)}; \
    }                                                                                  \
  };

KERN_ONE_VALUE_WRAPPER(Dual, DualF)
KERN_ONE_VALUE_WRAPPER(Sum, SumMonoidF)
KERN_ONE_VALUE_WRAPPER(ProductMonoid, ProductMonoidF)
KERN_ONE_VALUE_WRAPPER(Min, MinF)
KERN_ONE_VALUE_WRAPPER(Max, MaxF)
KERN_ONE_VALUE_WRAPPER(First, FirstF)
KERN_ONE_VALUE_WRAPPER(Last, LastF)
#undef KERN_ONE_VALUE_WRAPPER

template <class A>
requires MonoidT<A>
struct Monoid<Dual<A>> {
  static Dual<A> mempty() { return {Monoid<A>::mempty()}; }
  static Dual<A> mappend(const Dual<A>& a, const Dual<A>& b) { return {Monoid<A>::mappend(b.value, a.value)}; }
};
template <class A>
requires requires(const A& a) {
  a + a;
  A(0);
}
struct Monoid<Sum<A>> {
  static Sum<A> mempty() { return {A(0)}; }
  static Sum<A> mappend(const Sum<A>& a, const Sum<A>& b) { return {a.value + b.value}; }
};
template <class A>
requires requires(const A& a) {
  a* a;
  A(1);
}
struct Monoid<ProductMonoid<A>> {
  static ProductMonoid<A> mempty() { return {A(1)}; }
  static ProductMonoid<A> mappend(const ProductMonoid<A>& a, const ProductMonoid<A>& b) { return {a.value * b.value}; }
};
template <class A>
struct Semigroup<Min<A>> {
  static Min<A> sappend(const Min<A>& a, const Min<A>& b) { return b.value < a.value ? b : a; }
};
template <class A>
struct Semigroup<Max<A>> {
  static Max<A> sappend(const Max<A>& a, const Max<A>& b) { return a.value < b.value ? b : a; }
};
template <class A>
struct Semigroup<First<A>> {
  static First<A> sappend(const First<A>& a, const First<A>&) { return a; }
};
template <class A>
struct Semigroup<Last<A>> {
  static Last<A> sappend(const Last<A>&, const Last<A>& b) { return b; }
};

// The monoid First and Last: an optional value; the unit is the absent one.
#define KERN_OPTIONAL_WRAPPER(Name, Tag)                                                        \
  KERN_WRAPPER_TYPE(Name, Tag, std::optional<A>)                                                \
  template <>                                                                                   \
  struct Functor<Tag> : FunctorBase<Functor<Tag>> {                                             \
    template <class Fn, class X>                                                                \
    static auto fmap(Fn&& f, const X& x) {                                                      \
      using B = detail::ResultOf<Fn&, const TyConArg<X>&>;                                      \
      if (!x.value) return Name<B>{};                                                           \
      return Name<B>{std::optional<B>(std::invoke(f, *x.value))};                               \
    }                                                                                           \
  };                                                                                            \
  template <>                                                                                   \
  struct Applicative<Tag> : ApplicativeBase<Applicative<Tag>> {                                 \
    template <class A>                                                                          \
    static Name<std::decay_t<A>> pure(A&& a) {                                                  \
      return {std::optional<std::decay_t<A>>(std::forward<A>(a))};                              \
    }                                                                                           \
    /* the second operand is made only after a present first */                                 \
    template <class Fn, class FA, class MkB>                                                    \
    static auto liftA2(Fn&& f, const FA& fa, MkB&& mkb) {                                       \
      using B = TyConArg<detail::Made<MkB>>;                                                    \
      using C = detail::ResultOf<Fn&, const TyConArg<FA>&, const B&>;                           \
      if (!fa.value) return Name<C>{};                                                          \
      const auto& fb = std::invoke(mkb);                                                        \
      if (!fb.value) return Name<C>{};                                                          \
      return Name<C>{std::optional<C>(std::invoke(f, *fa.value, *fb.value))};                   \
    }                                                                                           \
  };
KERN_OPTIONAL_WRAPPER(FirstMonoid, FirstMonoidF)
KERN_OPTIONAL_WRAPPER(LastMonoid, LastMonoidF)
#undef KERN_OPTIONAL_WRAPPER
#undef KERN_WRAPPER_TYPE

template <class A>
struct Semigroup<FirstMonoid<A>> {
  static FirstMonoid<A> sappend(const FirstMonoid<A>& a, const FirstMonoid<A>& b) { return a.value ? a : b; }
};
template <class A>
struct Monoid<FirstMonoid<A>> {
  static FirstMonoid<A> mempty() { return {}; }
  static FirstMonoid<A> mappend(const FirstMonoid<A>& a, const FirstMonoid<A>& b) { return a.value ? a : b; }
};
template <class A>
struct Semigroup<LastMonoid<A>> {
  static LastMonoid<A> sappend(const LastMonoid<A>& a, const LastMonoid<A>& b) { return b.value ? b : a; }
};
template <class A>
struct Monoid<LastMonoid<A>> {
  static LastMonoid<A> mempty() { return {}; }
  static LastMonoid<A> mappend(const LastMonoid<A>& a, const LastMonoid<A>& b) { return b.value ? b : a; }
};
template <class F>
struct Alternative;
template <class F, class A>
struct AltMonoid {
  typename F::template apply<A> getAlt;
  friend bool operator==(const AltMonoid&, const AltMonoid&) = default;
};
template <class F>
struct AltMonoidF {
  template <class A>
  using apply = AltMonoid<F, A>;
};
template <class F, class A>
struct TyCon<AltMonoid<F, A>> {
  using type = AltMonoidF<F>;
  using arg = A;
};
template <class F>
struct Functor<AltMonoidF<F>> : FunctorBase<Functor<AltMonoidF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return AltMonoid<F, detail::ResultOf<Fn&, const TyConArg<X>&>>{Functor<F>::fmap(std::forward<Fn>(f), x.getAlt)};
  }
};
template <class F, class A>
struct Monoid<AltMonoid<F, A>> {
  static AltMonoid<F, A> mempty() { return {Alternative<F>::template empty<A>()}; }
  static AltMonoid<F, A> mappend(const AltMonoid<F, A>& a, const AltMonoid<F, A>& b) {
    return {Alternative<F>::orElse(a.getAlt, b.getAlt)};
  }
};

}  // namespace Kern
