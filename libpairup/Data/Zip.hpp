// The zipping wrapper: Zippy<F, A> holds a container F<A> (`getZippy`) and
// combines position by position through the container's Zip and Repeat:
// x <> y is zipWith of the elements' <>, mempty is repeat of the element's
// mempty (endless for on-demand lists), pure is repeat, and <*> / liftA2
// apply pairwise. Wrapping costs nothing: getZippy is the container itself.
//
// Interfaces: Kern::Functor, Kern::Semigroup, Kern::Monoid (needs Repeat),
// Kern::Applicative (needs Repeat), libalgebroid's Apply (needs Zip: <.>,
// .>, <. and liftF2 pairwise) over the tag ZippyF<F>; ==, <=> and the
// text form "Zippy {getZippy = [1,2]}" of the container. The reader is in
// Data/Zip/Read.hpp.
#pragma once

#include <compare>
#include <functional>
#include <iosfwd>
#include <type_traits>
#include <utility>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Semialign/Internal.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/ReadDecl.hpp>
#include <Kern/Semigroup.hpp>
#include <Kern/Show.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Zip {

template <class F, class A>
struct Zippy {
  typename F::template apply<A> getZippy;

  friend bool operator==(const Zippy& a, const Zippy& b) { return a.getZippy == b.getZippy; }
  friend auto operator<=>(const Zippy& a, const Zippy& b)
  requires std::three_way_comparable<typename F::template apply<A>>
  { return a.getZippy <=> b.getZippy; }
  friend std::ostream& operator<<(std::ostream& os, const Zippy& x) { return Kern::showTo(os, x); }
};

template <class F>
struct ZippyF {
  template <class A>
  using apply = Zippy<F, A>;
};

namespace detail {
template <class F, class X>
auto wrap(X x) {
  return Zippy<F, Kern::TyConArg<X>>{std::move(x)};
}
template <class F>
concept Repeats = requires { sizeof(::Data::Semialign::Internal::Repeat<F>); };
}  // namespace detail

// Reads "Zippy {getZippy = ...}"; the reader is in Data/Zip/Read.hpp.
template <class F, class A>
std::istream& operator>>(std::istream& is, Zippy<F, A>& x) {
  static_assert(Kern::detail::hasReader<Zippy<F, A>>, "reading a Data::Zip::Zippy needs #include <Data/Zip/Read.hpp>");
  return Kern::detail::readThrough(is, x);
}
}  // namespace Data::Zip

namespace Kern {

template <class F, class A>
struct TyCon<::Data::Zip::Zippy<F, A>> {
  using type = ::Data::Zip::ZippyF<F>;
  using arg = A;
};

template <class F>
struct Functor<::Data::Zip::ZippyF<F>> : FunctorBase<Functor<::Data::Zip::ZippyF<F>>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    return ::Data::Zip::detail::wrap<F>(Functor<F>::fmap(std::forward<Fn>(f), x.getZippy));
  }
  template <class B, class X>
  static auto mapConst(const B& b, const X& x) {
    return ::Data::Zip::detail::wrap<F>(Functor<F>::mapConst(b, x.getZippy));
  }
};

// Position by position with the elements' <>; where the element is a
// monoid, its mappend (the same operation).
template <class F, class A>
struct Semigroup<::Data::Zip::Zippy<F, A>, std::enable_if_t<!MonoidT<::Data::Zip::Zippy<F, A>>>> {
  static ::Data::Zip::Zippy<F, A> sappend(const ::Data::Zip::Zippy<F, A>& x, const ::Data::Zip::Zippy<F, A>& y) {
    return {::Data::Semialign::Internal::Zip<F>::zipWith(
        [](const A& a, const A& b) { return Semigroup<A>::sappend(a, b); }, x.getZippy, y.getZippy)};
  }
};
template <class F, class A>
requires MonoidT<A> && ::Data::Zip::detail::Repeats<F>
struct Monoid<::Data::Zip::Zippy<F, A>> {
  static ::Data::Zip::Zippy<F, A> mempty() { return {::Data::Semialign::Internal::Repeat<F>::repeat(Monoid<A>::mempty())}; }
  static ::Data::Zip::Zippy<F, A> mappend(const ::Data::Zip::Zippy<F, A>& x, const ::Data::Zip::Zippy<F, A>& y) {
    return {::Data::Semialign::Internal::Zip<F>::zipWith([](const A& a, const A& b) { return Monoid<A>::mappend(a, b); },
                                                         x.getZippy, y.getZippy)};
  }
};

template <class F>
requires ::Data::Zip::detail::Repeats<F>
struct Applicative<::Data::Zip::ZippyF<F>> : ApplicativeBase<Applicative<::Data::Zip::ZippyF<F>>> {
  template <class A>
  static auto pure(A&& a) {
    return ::Data::Zip::detail::wrap<F>(::Data::Semialign::Internal::Repeat<F>::repeat(std::forward<A>(a)));
  }
  template <class Fn, class FA, class MkB>
  static auto liftA2(Fn&& f, FA&& fa, MkB&& mkb) {
    auto&& fb = std::invoke(mkb);
    return ::Data::Zip::detail::wrap<F>(
        ::Data::Semialign::Internal::Zip<F>::zipWith(std::forward<Fn>(f), fa.getZippy, fb.getZippy));
  }
};

}  // namespace Kern

// Position by position: at every common position the function applied, the
// second value (.>), the first value (<.) or f of both (liftF2).
template <class F>
struct Data::Functor::Bind::Class::Apply<::Data::Zip::ZippyF<F>>
    : ApplyBase<Apply<::Data::Zip::ZippyF<F>>, ::Data::Zip::ZippyF<F>> {
  static constexpr Gives gives = Gives::both;
  template <class FF, class FA>
  static auto ap(const FF& ff, const FA& fa) {
    return liftF2([](const auto& g, const auto& x) { return g(x); }, ff, fa);
  }
  template <class FA, class FB>
  static auto apRight(const FA& fa, const FB& fb) {
    return liftF2([](const auto&, const auto& y) { return y; }, fa, fb);
  }
  template <class FA, class FB>
  static auto apLeft(const FA& fa, const FB& fb) {
    return liftF2([](const auto& x, const auto&) { return x; }, fa, fb);
  }
  template <class Fn, class FA, class FB>
  static auto liftF2(Fn f, const FA& fa, const FB& fb) {
    return ::Data::Zip::detail::wrap<F>(
        ::Data::Semialign::Internal::Zip<F>::zipWith(std::move(f), forced(fa).getZippy, forced(fb).getZippy));
  }
};

namespace Kern {

template <class F, class A>
requires Showable<typename F::template apply<A>>
struct Show<::Data::Zip::Zippy<F, A>> : ShowDefaults<::Data::Zip::Zippy<F, A>> {
  static void showsPrec(int d, const ::Data::Zip::Zippy<F, A>& x, String& out) {
    showParen(d >= 11, out, [&] {
      showString("Zippy {getZippy = ", out);
      Show<typename F::template apply<A>>::showsPrec(0, x.getZippy, out);
      out.push_back(U'}');
    });
  }
};

}  // namespace Kern
