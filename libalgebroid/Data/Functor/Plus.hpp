// Plus<F>: an Alt with an empty structure. Slots, in order: the Alt of F,
// then zero<A>(), the identity of <!>.
//
// IO's zero is a shared deferred action that raises Kern::ErrorCall "zero"
// when it is forced, before anything runs: <!> of IO forces its operands
// inside its protection, so zero <!> y runs y, and x <!> zero raises "zero"
// whenever x fails. psum(xs) folds a container from the right with <!> and
// zero: over IO actions that all fail it ends in "zero", not in the last
// action's error.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Kern/Exception.hpp>
#include <Kern/Foldable.hpp>
#include <Kern/Layers.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Proxy.hpp>

#include <Data/Functor/Alt.hpp>
#include <Kern/Once.hpp>

namespace Data::Functor::Plus {

template <class F>
struct Plus;

template <class F>
concept PlusTag = ::Data::Functor::Alt::AltTag<F> && requires {
  sizeof(Plus<F>);
};

namespace detail {
template <class T, class E>
struct ElemOf {
  using type = Kern::TyConArg<E>;
};
template <class E>
struct ElemOf<Kern::Layers::IO, E> {
  using type = typename E::result_type;
};
}  // namespace detail

template <class F, class A>
[[nodiscard]] auto zero() {
  return Plus<F>::template zero<A>();
}

template <class F, class Z = void>
struct PlusTable {
  ::Data::Functor::Alt::AltTable<F> alt{};
  template <class A>
  [[nodiscard]] auto zero() const {
    return Plus<F>::template zero<A>();
  }
};
template <PlusTag F>
[[nodiscard]] constexpr PlusTable<F> plusTable() {
  return {};
}

// e1 <!> (e2 <!> (... (en <!> zero))); zero for an empty container. The
// elements of F are given by tag and container, as IO actions carry no tag.
template <class F = void, class Xs>
[[nodiscard]] auto psum(const Xs& xs) {
  using E = std::remove_cvref_t<decltype(*std::begin(xs))>;
  using T = ::Data::Functor::Bind::Class::detail::Tag<F, E>;
  using A = typename detail::ElemOf<T, E>::type;
  using Z = decltype(Plus<T>::template zero<A>());
  using Acc = std::conditional_t<Kern::IsLazy<Z>::value, Z, E>;
  std::vector<const E*> items;
  for (const auto& e : xs) items.push_back(&e);
  Acc acc = Plus<T>::template zero<A>();
  for (auto it = items.rbegin(); it != items.rend(); ++it) acc = Acc(E(::Data::Functor::Alt::Alt<T>::alt(**it, acc)));
  return acc;
}

template <>
struct Plus<Kern::MaybeF> {
  template <class A>
  static std::optional<A> zero() {
    return {};
  }
};
template <>
struct Plus<Kern::VectorF> {
  template <class A>
  static std::vector<A> zero() {
    return {};
  }
};
template <>
struct Plus<Kern::ProxyF> {
  template <class A>
  static Kern::Proxy<A> zero() {
    return {};
  }
};
// An action giving A, as std::function<A()>: one failing cell per type.
template <>
struct Plus<Kern::Layers::IO> {
  template <class A>
  static Kern::Lazy<std::function<A()>> zero() {
    using Act = std::function<A()>;
    static constinit Kern::Once<const Kern::Lazy<Act>> z;
    // Failing from the start: a made-once value holds no computation to run.
    return z.get([] { return Kern::Lazy<Act>::failing(Kern::ErrorCall("zero")); });
  }
};

// WrappedApplicative's zero is the Alternative's empty.
template <class F>
struct Plus<::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class A>
  static auto zero() {
    return ::Data::Functor::Bind::Class::wrapApplicative<F, A>(Kern::Alternative<F>::template empty<A>());
  }
};

}  // namespace Data::Functor::Plus
