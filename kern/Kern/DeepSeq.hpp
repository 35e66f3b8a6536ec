// Deep evaluation: force a value and everything it holds.
//
// C++ values are evaluated when they are built, so what can still be
// deferred is a Kern::Lazy and whatever it holds. `Kern::rnf(x)` forces
// every Lazy reachable through the standard containers and through any type
// that gives an `rnf` of its own (found by argument-dependent lookup).
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <Kern/Either.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/NonEmpty.hpp>

namespace Kern {

namespace detail {
// What the generic rnf returns, so that a type's own rnf (returning void)
// can be told apart from the generic one that lookup also finds for the
// layer's own types.
struct GenericRnf {};
template <class T>
concept HasOwnRnf = requires(const T& x) {
  { rnf(x) } -> std::same_as<void>;
};
}  // namespace detail

template <class T>
detail::GenericRnf rnf(const T& x);

namespace detail {
template <class T>
struct Rnf {
  static void run(const T& x) {
    if constexpr (HasOwnRnf<T>) rnf(x);
  }
};
template <class T>
struct Rnf<Lazy<T>> {
  static void run(const Lazy<T>& x) { Kern::rnf(x.value()); }
};
template <class T, class A>
struct Rnf<std::vector<T, A>> {
  static void run(const std::vector<T, A>& xs) {
    for (const T& x : xs) Kern::rnf(x);
  }
};
template <class T>
struct Rnf<std::optional<T>> {
  static void run(const std::optional<T>& x) {
    if (x) Kern::rnf(*x);
  }
};
template <class A, class B>
struct Rnf<std::pair<A, B>> {
  static void run(const std::pair<A, B>& p) {
    Kern::rnf(p.first);
    Kern::rnf(p.second);
  }
};
template <class... Ts>
struct Rnf<std::tuple<Ts...>> {
  static void run(const std::tuple<Ts...>& t) {
    std::apply([](const auto&... xs) { (Kern::rnf(xs), ...); }, t);
  }
};
template <class L, class R>
struct Rnf<Either<L, R>> {
  static void run(const Either<L, R>& e) {
    if (e.isLeft())
      Kern::rnf(e.fromLeft());
    else
      Kern::rnf(e.fromRight());
  }
};
template <class T>
struct Rnf<NonEmpty<T>> {
  static void run(const NonEmpty<T>& n) {
    Kern::rnf(n.head);
    Kern::rnf(n.tail);
  }
};
}  // namespace detail

// Forces x deeply; the first failure met (in left-to-right order) propagates.
template <class T>
detail::GenericRnf rnf(const T& x) {
  detail::Rnf<T>::run(x);
  return {};
}

// deepseq a b: a forced deeply, then b.
template <class A, class B>
B&& deepseq(const A& a, B&& b) {
  rnf(a);
  return std::forward<B>(b);
}

// force x: x itself, after deep evaluation.
template <class T>
const T& force(const T& x) {
  rnf(x);
  return x;
}

}  // namespace Kern
