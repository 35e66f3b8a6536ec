// A non-empty list whose head and rest are deferred: a deferred head before
// a Kern::LazyList, so that it may be endless and is built only as far as it
// is walked. Tag LazyNonEmptyF; its fmap maps each element when that element
// is looked at, and mapList does the same for a LazyList (tag LazyListF).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <Kern/Functor.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class T>
struct LazyNonEmpty {
  Lazy<T> head;
  LazyList<T> tail;

  using value_type = T;

  // The list with its head in front.
  [[nodiscard]] LazyList<T> toList() const { return LazyList<T>::cons(head, tail); }
  // The first n elements (fewer when it ends first), forced.
  [[nodiscard]] std::vector<T> take(std::size_t n) const { return Kern::take(n, toList()); }
  [[nodiscard]] static LazyNonEmpty fromVector(const std::vector<T>& xs);
};

struct LazyNonEmptyF {
  template <class A>
  using apply = LazyNonEmpty<A>;
};
template <class A>
struct TyCon<LazyNonEmpty<A>> {
  using type = LazyNonEmptyF;
  using arg = A;
};

// On-demand lists as a type constructor, for the interfaces over them.
struct LazyListF {
  template <class A>
  using apply = LazyList<A>;
};
template <class A>
struct TyCon<LazyList<A>> {
  using type = LazyListF;
  using arg = A;
};

// f over every element, each mapped when it is looked at.
template <class Fn, class A, class B = detail::ResultOf<Fn&, const A&>>
[[nodiscard]] LazyList<B> mapList(Fn f, const LazyList<A>& xs) {
  return LazyList<B>::defer([f, xs]() -> LazyList<B> {
    if (xs.null()) return LazyList<B>::nil();
    return LazyList<B>::cons(xs.headCell().map(f), mapList(f, xs.tail()));
  });
}

template <class T>
LazyNonEmpty<T> LazyNonEmpty<T>::fromVector(const std::vector<T>& xs) {
  LazyList<T> rest = LazyList<T>::nil();
  for (std::size_t i = xs.size(); i-- > 1;) rest = LazyList<T>::cons(xs[i], rest);
  return LazyNonEmpty{Lazy<T>(xs.at(0)), rest};
}

template <>
struct Functor<LazyListF> : FunctorBase<Functor<LazyListF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& xs) {
    return mapList(std::forward<Fn>(f), xs);
  }
};

template <>
struct Functor<LazyNonEmptyF> : FunctorBase<Functor<LazyNonEmptyF>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const X& x) {
    using B = detail::ResultOf<Fn&, const TyConArg<X>&>;
    return LazyNonEmpty<B>{x.head.map(f), mapList(f, x.tail)};
  }
};

}  // namespace Kern
