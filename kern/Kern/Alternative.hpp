// Choice between computations of a one-argument type constructor:
//   Alternative<F>  empty<A>(), orElse(x, y) (<|>), some(x), many(x)
//   MonadPlus<F>    mzero<A>(), mplus(x, y); by default Alternative's
//   MonadFail<F>    fail<A>(message)
// some(v) is one or more results of v, many(v) zero or more. Where v always
// succeeds they have no end: Maybe and vectors then raise NonTermination
// ("<<loop>>") instead of running out of memory or stack.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Applicative.hpp>
#include <Kern/Char.hpp>
#include <Kern/Exception.hpp>
#include <Kern/TyCon.hpp>

namespace Kern {

template <class F>
struct Alternative;
template <class F>
struct MonadPlus;
template <class F>
struct MonadFail;

template <class F>
concept AlternativeTag = requires { sizeof(Alternative<F>); };

// MonadPlus through the type's Alternative.
template <class Self, class F>
struct MonadPlusBase {
  template <class A>
  static auto mzero() {
    return Alternative<F>::template empty<A>();
  }
  template <class X>
  static auto mplus(X&& x, X&& y) {
    return Alternative<F>::orElse(std::forward<X>(x), std::forward<X>(y));
  }
};

template <class F, class A>
[[nodiscard]] auto empty() {
  return Alternative<F>::template empty<A>();
}
template <class X>
requires AlternativeTag<TyConOf<X>>
[[nodiscard]] auto orElse(X&& x, X&& y) {
  return Alternative<TyConOf<X>>::orElse(std::forward<X>(x), std::forward<X>(y));
}
template <class X>
requires AlternativeTag<TyConOf<X>>
[[nodiscard]] auto some(const X& x) {
  return Alternative<TyConOf<X>>::some(x);
}
template <class X>
requires AlternativeTag<TyConOf<X>>
[[nodiscard]] auto many(const X& x) {
  return Alternative<TyConOf<X>>::many(x);
}
template <class F, class A>
[[nodiscard]] auto mzero() {
  return MonadPlus<F>::template mzero<A>();
}
template <class X>
[[nodiscard]] auto mplus(X&& x, X&& y) {
  return MonadPlus<TyConOf<X>>::mplus(std::forward<X>(x), std::forward<X>(y));
}
template <class F, class A>
[[nodiscard]] auto fail(const String& message) {
  return MonadFail<F>::template fail<A>(message);
}

// Instances.

// The first that holds a value.
template <>
struct Alternative<MaybeF> {
  template <class A>
  static std::optional<A> empty() {
    return std::nullopt;
  }
  template <class A>
  static std::optional<A> orElse(std::optional<A> x, std::optional<A> y) {
    return x ? std::move(x) : std::move(y);
  }
  template <class A>
  static std::optional<std::vector<A>> some(const std::optional<A>& x) {
    if (x) throw NonTermination();
    return std::nullopt;
  }
  template <class A>
  static std::optional<std::vector<A>> many(const std::optional<A>& x) {
    if (x) throw NonTermination();
    return std::vector<A>{};
  }
};

// Both, the left's results first.
template <>
struct Alternative<VectorF> {
  template <class A>
  static std::vector<A> empty() {
    return {};
  }
  template <class A>
  static std::vector<A> orElse(std::vector<A> x, const std::vector<A>& y) {
    x.insert(x.end(), y.begin(), y.end());
    return x;
  }
  template <class A>
  static std::vector<std::vector<A>> some(const std::vector<A>& x) {
    if (!x.empty()) throw NonTermination();
    return {};
  }
  template <class A>
  static std::vector<std::vector<A>> many(const std::vector<A>& x) {
    if (!x.empty()) throw NonTermination();
    return {std::vector<A>{}};
  }
};

template <>
struct MonadPlus<MaybeF> : MonadPlusBase<MonadPlus<MaybeF>, MaybeF> {};
template <>
struct MonadPlus<VectorF> : MonadPlusBase<MonadPlus<VectorF>, VectorF> {};

// A failed match gives no result; the message is dropped.
template <>
struct MonadFail<MaybeF> {
  template <class A>
  static std::optional<A> fail(const String&) {
    return std::nullopt;
  }
};
template <>
struct MonadFail<VectorF> {
  template <class A>
  static std::vector<A> fail(const String&) {
    return {};
  }
};

}  // namespace Kern
