// The core sequencing operators under their core names, over the interfaces
// without units, for code written as a chain of steps:
//
//   ap(mf, mx)       <*>  Apply's <.>         bind(m, k)   >>=  Bind's >>-
//   apRight(a, b)    *>   Apply's .>          then(a, b)   >>   .> of the Bind's Apply
//   apLeft(a, b)     <*   Apply's <.          fail<F, A>(message)  Plus's zero; the message is dropped
//
// Each takes the tag from its first structure, or as the first template
// argument where nothing carries it (IO actions, layer actions).
#pragma once

#include <string_view>
#include <utility>

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Plus.hpp>

namespace Semigroupoids::Do {

namespace detail {
template <class F, class X>
using Tag = ::Data::Functor::Bind::Class::detail::Tag<F, X>;
}  // namespace detail

template <class F = void, class MF, class MX>
[[nodiscard]] auto ap(const MF& mf, const MX& mx) {
  return ::Data::Functor::Bind::Class::Apply<detail::Tag<F, MF>>::ap(mf, mx);
}
template <class F = void, class MA, class MB>
[[nodiscard]] auto apRight(const MA& a, const MB& b) {
  return ::Data::Functor::Bind::Class::Apply<detail::Tag<F, MA>>::apRight(a, b);
}
template <class F = void, class MA, class MB>
[[nodiscard]] auto apLeft(const MA& a, const MB& b) {
  return ::Data::Functor::Bind::Class::Apply<detail::Tag<F, MA>>::apLeft(a, b);
}
template <class M = void, class MA, class K>
[[nodiscard]] auto bind(const MA& m, K k) {
  return ::Data::Functor::Bind::Class::Bind<detail::Tag<M, MA>>::bind(m, std::move(k));
}
// The Apply's .> of a Bind tag: no separate sequencing of its own.
template <class M = void, class MA, class MB>
requires ::Data::Functor::Bind::Class::BindTag<detail::Tag<M, MA>>
[[nodiscard]] auto then(const MA& a, const MB& b) {
  return ::Data::Functor::Bind::Class::Apply<detail::Tag<M, MA>>::apRight(a, b);
}
// fail is zero: the message is not kept. For IO the result is zero's
// failing cell, raising "zero" when forced.
template <class F, class A>
[[nodiscard]] auto fail(std::string_view) {
  return ::Data::Functor::Plus::Plus<F>::template zero<A>();
}

}  // namespace Semigroupoids::Do
