// The one-value monoid and semigroup wrappers, with their tags and Functor:
//   Dual<A>    A's monoid the other way round     DualF
//   Sum<A>     numbers under +, unit 0            SumMonoidF (SumF is the functor sum)
//   ProductMonoid<A>  numbers under *, unit 1     ProductMonoidF (Product is the functor product)
//   Min<A>     the lesser (a semigroup)           MinF
//   Max<A>     the greater (a semigroup)          MaxF
//   First<A>   the first (a semigroup)            FirstF
//   Last<A>    the last (a semigroup)             LastF
// Each holds its value in `value`. AltMonoid<F, A> (tag AltMonoidF<F>) holds
// an F<A> in `getAlt`: F's Alternative as a monoid, <|> and empty.
#pragma once

#include <compare>
#include <utility>

#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

#define KERN_ONE_VALUE_WRAPPER(Name, Tag)                                              \
  template <class A>                                                                   \
  struct Name {                                                                        \
    A value;                                                                           \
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
  };                                                                                   \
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
