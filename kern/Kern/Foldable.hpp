// The foldable interface over type constructors. An instance Foldable<F>
// writes the two strict folds
//   foldr(f, z, xs)  f(x1, f(x2, ... f(xn, z)))
//   foldl(f, z, xs)  f(... f(f(z, x1), x2) ..., xn)
// and derives the rest from FoldableBase, overriding any slot it can do
// better (`any` is the one short-circuiting slot; elem, all and find go
// through it). The front ends deduce the tag from the container.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Foldable;

// Slots call each other through Self, so an instance's own version hides the default without
// virtual calls. foldr and foldl have no default here; an instance must define both.
template <class Self>
struct FoldableBase {
  template <class X>
  static std::vector<TyConArg<X>> toList(const X& xs) {
    std::vector<TyConArg<X>> out;
    // The int accumulator is a dummy; the real work is the push_back, which relies on foldl
    // visiting elements front to back.
    Self::foldl(
        [&out](int, const auto& x) {
          out.push_back(x);
          return 0;
        },
        0, xs);
    return out;
  }
  template <class X>
  static std::size_t length(const X& xs) {
    return Self::foldl([](std::size_t n, const auto&) { return n + 1; }, std::size_t(0), xs);
  }
  template <class X>
  static bool null(const X& xs) {
    // The predicate accepts anything, so any() is true exactly when there is an element. An
    // instance whose any() stops early answers after looking at one.
    return !Self::any([](const auto&) { return true; }, xs);
  }
  // Stops at the first element that satisfies p where the instance can.
  template <class P, class X>
  static bool any(P&& p, const X& xs) {
    // This default walks the whole structure, but once acc is true the || keeps p from being
    // called again.
    return Self::foldl([&p](bool acc, const auto& x) { return acc || static_cast<bool>(std::invoke(p, x)); }, false,
                       xs);
  }
  template <class P, class X>
  static bool all(P&& p, const X& xs) {
    // Looks for a counterexample, so the result is true for an empty structure.
    return !Self::any([&p](const auto& x) { return !static_cast<bool>(std::invoke(p, x)); }, xs);
  }
  template <class A, class X>
  static bool elem(const A& a, const X& xs) {
    return Self::any([&a](const auto& x) { return x == a; }, xs);
  }
  template <class P, class X>
  static std::optional<TyConArg<X>> find(P&& p, const X& xs) {
    std::optional<TyConArg<X>> hit;
    // any() does not call the predicate again after a true result, even in the default version, so
    // hit keeps the first match. It holds a copy, which can outlive xs.
    Self::any(
        [&](const auto& x) {
          if (!std::invoke(p, x)) return false;
          hit.emplace(x);
          return true;
        },
        xs);
    return hit;
  }
  template <class X>
  static TyConArg<X> sum(const X& xs) {
    using A = TyConArg<X>;
    // The sum is converted back to A at each step because arithmetic on small types such as short
    // yields int. An empty structure gives A(0), so A must be constructible from 0.
    return Self::foldl([](A acc, const A& x) { return A(std::move(acc) + x); }, A(0), xs);
  }
  template <class X>
  static TyConArg<X> product(const X& xs) {
    using A = TyConArg<X>;
    return Self::foldl([](A acc, const A& x) { return A(std::move(acc) * x); }, A(1), xs);
  }
  template <class Fn, class X>
  static TyConArg<X> foldr1(Fn&& f, const X& xs) {
    using A = TyConArg<X>;
    // An empty optional marks that no element has been seen, so the last element becomes the start
    // value without a call to f. With subtraction, [5, 3, 1] gives 3 - 1 = 2, then 5 - 2 = 3.
    auto r = Self::foldr(
        [&f](const A& x, std::optional<A> acc) {
          return std::optional<A>(acc ? A(std::invoke(f, x, std::move(*acc))) : x);
        },
        std::optional<A>(), xs);
    if (!r) throw ErrorCall("foldr1: empty structure");
    return std::move(*r);
  }
  template <class Fn, class X>
  static TyConArg<X> foldl1(Fn&& f, const X& xs) {
    using A = TyConArg<X>;
    // The mirror of foldr1: the first element is the start value. With subtraction, [5, 3, 1]
    // gives 5 - 3 = 2, then 2 - 1 = 1.
    auto r = Self::foldl([&f](std::optional<A> acc,
                              const A& x) { return std::optional<A>(acc ? A(std::invoke(f, std::move(*acc), x)) : x); },
                         std::optional<A>(), xs);
    if (!r) throw ErrorCall("foldl1: empty structure");
    return std::move(*r);
  }
  // On ties the later element is the maximum and the earlier the minimum.
  template <class X>
  static TyConArg<X> maximum(const X& xs) {
    using A = TyConArg<X>;
    // Needs only <= on the elements. An equal x replaces acc, which is what makes the later one
    // win.
    auto r =
        Self::foldl([](std::optional<A> acc, const A& x) { return (!acc || *acc <= x) ? std::optional<A>(x) : acc; },
                    std::optional<A>(), xs);
    if (!r) throw ErrorCall("maximum: empty structure");
    return std::move(*r);
  }
  template <class X>
  static TyConArg<X> minimum(const X& xs) {
    using A = TyConArg<X>;
    // Replaces acc only when *acc <= x is false, so an equal element leaves the earlier one in
    // place. For [3, 1, 2] acc goes 3, 1, and stays 1.
    auto r =
        Self::foldl([](std::optional<A> acc, const A& x) { return (!acc || !(*acc <= x)) ? std::optional<A>(x) : acc; },
                    std::optional<A>(), xs);
    if (!r) throw ErrorCall("minimum: empty structure");
    return std::move(*r);
  }
  // The monoid of f's result, combined left to right starting from mempty.
  template <class Fn, class X>
  static auto foldMap(Fn&& f, const X& xs) {
    using M = detail::ResultOf<Fn&, const TyConArg<X>&>;
    // The accumulator is always the left operand of mappend, which matters for monoids that do not
    // commute, such as strings. An empty structure gives mempty.
    return Self::foldl([&f](M acc, const auto& x) { return Monoid<M>::mappend(std::move(acc), std::invoke(f, x)); },
                       Monoid<M>::mempty(), xs);
  }
};

// sizeof needs a complete type, and the primary template is only declared, so a tag satisfies this
// only if Foldable is specialised for it.
template <class F>
concept FoldableTag = requires {
  sizeof(Foldable<F>);
};

template <class X>
concept FoldableT = FoldableTag<TyConOf<X>>;

// The front ends from here on find the instance from the container's type and forward to its slot,
// so a version overridden there is the one that runs.
template <class Fn, class Z, FoldableT X>
auto foldr(Fn&& f, Z&& z, const X& xs) {
  return Foldable<TyConOf<X>>::foldr(std::forward<Fn>(f), std::forward<Z>(z), xs);
}
template <class Fn, class Z, FoldableT X>
auto foldl(Fn&& f, Z&& z, const X& xs) {
  return Foldable<TyConOf<X>>::foldl(std::forward<Fn>(f), std::forward<Z>(z), xs);
}
// foldl is strict already.
template <class Fn, class Z, FoldableT X>
auto foldlPrime(Fn&& f, Z&& z, const X& xs) {
  return Foldable<TyConOf<X>>::foldl(std::forward<Fn>(f), std::forward<Z>(z), xs);
}
template <class Fn, FoldableT X>
auto foldr1(Fn&& f, const X& xs) {
  return Foldable<TyConOf<X>>::foldr1(std::forward<Fn>(f), xs);
}
template <class Fn, FoldableT X>
auto foldl1(Fn&& f, const X& xs) {
  return Foldable<TyConOf<X>>::foldl1(std::forward<Fn>(f), xs);
}
template <class Fn, FoldableT X>
auto foldMap(Fn&& f, const X& xs) {
  return Foldable<TyConOf<X>>::foldMap(std::forward<Fn>(f), xs);
}
// The elements combined by their own monoid.
template <FoldableT X>
auto fold(const X& xs) {
  // The explicit reference return type avoids a copy of each element; a plain auto result would
  // make one.
  return Foldable<TyConOf<X>>::foldMap(
      [](const auto& x) -> const auto& { return x; }, xs);
}
template <FoldableT X>
auto toList(const X& xs) {
  return Foldable<TyConOf<X>>::toList(xs);
}
template <FoldableT X>
std::size_t length(const X& xs) {
  return Foldable<TyConOf<X>>::length(xs);
}
template <FoldableT X>
bool null(const X& xs) {
  return Foldable<TyConOf<X>>::null(xs);
}
template <class P, FoldableT X>
bool any(P&& p, const X& xs) {
  return Foldable<TyConOf<X>>::any(std::forward<P>(p), xs);
}
template <class P, FoldableT X>
bool all(P&& p, const X& xs) {
  return Foldable<TyConOf<X>>::all(std::forward<P>(p), xs);
}
template <class A, FoldableT X>
bool elem(const A& a, const X& xs) {
  return Foldable<TyConOf<X>>::elem(a, xs);
}
template <class P, FoldableT X>
auto find(P&& p, const X& xs) {
  return Foldable<TyConOf<X>>::find(std::forward<P>(p), xs);
}
template <FoldableT X>
auto sum(const X& xs) {
  return Foldable<TyConOf<X>>::sum(xs);
}
template <FoldableT X>
auto product(const X& xs) {
  return Foldable<TyConOf<X>>::product(xs);
}
template <FoldableT X>
auto maximum(const X& xs) {
  return Foldable<TyConOf<X>>::maximum(xs);
}
template <FoldableT X>
auto minimum(const X& xs) {
  return Foldable<TyConOf<X>>::minimum(xs);
}

// Instances.

template <>
struct Foldable<MaybeF> : FoldableBase<Foldable<MaybeF>> {
  // An optional is a structure of zero or one element: when it is empty z comes back unchanged and
  // f is not called.
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const std::optional<A>& x) {
    if (!x) return std::forward<Z>(z);
    return std::invoke(f, *x, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const std::optional<A>& x) {
    if (!x) return std::forward<Z>(z);
    return std::invoke(f, std::forward<Z>(z), *x);
  }
  template <class P, class A>
  static bool any(P&& p, const std::optional<A>& x) {
    return x && static_cast<bool>(std::invoke(p, *x));
  }
  template <class A>
  static std::size_t length(const std::optional<A>& x) noexcept {
    return x ? 1 : 0;
  }
};

namespace detail {

// Walks backwards in a loop instead of recursing, so a long range does not deepen the stack; the
// iterators must support --. With subtraction and z = 0, [1, 2, 3] gives 3 - 0 = 3, 2 - 3 = -1, 1
// - (-1) = 2.
template <class It, class Fn, class Z>
std::decay_t<Z> foldrRange(It first, It last, Fn& f, Z&& z) {
  std::decay_t<Z> acc(std::forward<Z>(z));
  while (last != first) {
    --last;
    acc = std::invoke(f, *last, std::move(acc));
  }
  return acc;
}
// The accumulator keeps the decayed type of z, and each result of f is converted to it. Adding
// [1.5, 2.5] to an int 0 gives 1, then 3; start from 0.0 to get 4. f receives the accumulator as
// an rvalue, so it can reuse its storage.
template <class It, class Fn, class Z>
std::decay_t<Z> foldlRange(It first, It last, Fn& f, Z&& z) {
  std::decay_t<Z> acc(std::forward<Z>(z));
  for (; first != last; ++first) acc = std::invoke(f, std::move(acc), *first);
  return acc;
}
// p is taken by reference, so a predicate with state keeps it from one element to the next. An
// empty range gives false.
template <class It, class P>
bool anyRange(It first, It last, P& p) {
  for (; first != last; ++first)
    if (std::invoke(p, *first)) return true;
  return false;
}

}  // namespace detail

// Overrides length and toList as well, since a vector knows its size and can be copied whole
// without a fold.
template <>
struct Foldable<VectorF> : FoldableBase<Foldable<VectorF>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const std::vector<A>& xs) {
    return detail::foldrRange(xs.begin(), xs.end(), f, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const std::vector<A>& xs) {
    return detail::foldlRange(xs.begin(), xs.end(), f, std::forward<Z>(z));
  }
  template <class P, class A>
  static bool any(P&& p, const std::vector<A>& xs) {
    return detail::anyRange(xs.begin(), xs.end(), p);
  }
  template <class A>
  static std::size_t length(const std::vector<A>& xs) noexcept {
    return xs.size();
  }
  template <class A>
  static std::vector<A> toList(const std::vector<A>& xs) {
    return xs;
  }
};

// A Left counts as empty and a Right as one element, so the derived length is 0 or 1. fromRight()
// is reached only once the side has been checked.
template <class E>
struct Foldable<EitherF<E>> : FoldableBase<Foldable<EitherF<E>>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Either<E, A>& x) {
    if (x.isLeft()) return std::forward<Z>(z);
    return std::invoke(f, x.fromRight(), std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Either<E, A>& x) {
    if (x.isLeft()) return std::forward<Z>(z);
    return std::invoke(f, std::forward<Z>(z), x.fromRight());
  }
  template <class P, class A>
  static bool any(P&& p, const Either<E, A>& x) {
    return x.isRight() && static_cast<bool>(std::invoke(p, x.fromRight()));
  }
};

// A pair holds exactly its second component.
template <class P>
struct Foldable<PairF<P>> : FoldableBase<Foldable<PairF<P>>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const std::pair<P, A>& x) {
    return std::invoke(f, x.second, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const std::pair<P, A>& x) {
    return std::invoke(f, std::forward<Z>(z), x.second);
  }
  // The parameter is called P2 because P already names the pair's first type. Since there is
  // always an element, null() is false for every pair.
  template <class P2, class A>
  static bool any(P2&& p, const std::pair<P, A>& x) {
    return static_cast<bool>(std::invoke(p, x.second));
  }
};

template <>
struct Foldable<NonEmptyF> : FoldableBase<Foldable<NonEmptyF>> {
  // The head lies outside the tail vector, so the tail is folded first and the head applied last.
  // With subtraction and z = 0, head 1 and tail [2, 3] give 2 - 3 = -1, then 1 - (-1) = 2.
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const NonEmpty<A>& xs) {
    auto acc = detail::foldrRange(xs.tail.begin(), xs.tail.end(), f, std::forward<Z>(z));
    return std::invoke(f, xs.head, std::move(acc));
  }
  // Here the head must come first: its result is the start value for the pass over the tail, and
  // with an empty tail it is the answer.
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const NonEmpty<A>& xs) {
    std::decay_t<Z> acc = std::invoke(f, std::forward<Z>(z), xs.head);
    return detail::foldlRange(xs.tail.begin(), xs.tail.end(), f, std::move(acc));
  }
  // The head is tested before the tail, so a match there ends the search and null() does not look
  // at the tail.
  template <class P, class A>
  static bool any(P&& p, const NonEmpty<A>& xs) {
    return std::invoke(p, xs.head) || detail::anyRange(xs.tail.begin(), xs.tail.end(), p);
  }
  template <class A>
  static std::size_t length(const NonEmpty<A>& xs) noexcept {
    return xs.size();
  }
};

// Holds exactly one element, so the inherited foldr1, foldl1, maximum and minimum return that
// value and do not reach their empty-structure errors.
template <>
struct Foldable<IdentityF> : FoldableBase<Foldable<IdentityF>> {
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldr(Fn&& f, Z&& z, const Identity<A>& x) {
    return std::invoke(f, x.value, std::forward<Z>(z));
  }
  template <class Fn, class Z, class A>
  static std::decay_t<Z> foldl(Fn&& f, Z&& z, const Identity<A>& x) {
    return std::invoke(f, std::forward<Z>(z), x.value);
  }
  template <class P, class A>
  static bool any(P&& p, const Identity<A>& x) {
    return static_cast<bool>(std::invoke(p, x.value));
  }
};

}  // namespace Kern
