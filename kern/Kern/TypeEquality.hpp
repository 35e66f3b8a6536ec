// Type-equality witnesses: TypeEq<A, B> (:~:) has a value only when A and B
// are the same type (refl<A>()); HTypeEq<A, B> (:~~:) is the same witness for
// types that may differ in kind, here the same thing. Both are empty: the
// evidence is in the type. sym and trans turn and chain them.
#pragma once

#include <compare>

namespace Kern {

template <class A, class B>
struct TypeEq;
template <class A>
struct TypeEq<A, A> {
  friend constexpr bool operator==(TypeEq, TypeEq) noexcept { return true; }
};
template <class A, class B>
struct HTypeEq;
template <class A>
struct HTypeEq<A, A> {
  friend constexpr bool operator==(HTypeEq, HTypeEq) noexcept { return true; }
};

template <class A>
[[nodiscard]] constexpr TypeEq<A, A> refl() noexcept {
  return {};
}
template <class A>
[[nodiscard]] constexpr HTypeEq<A, A> hrefl() noexcept {
  return {};
}
template <class A>
[[nodiscard]] constexpr TypeEq<A, A> sym(TypeEq<A, A>) noexcept {
  return {};
}
template <class A>
[[nodiscard]] constexpr TypeEq<A, A> trans(TypeEq<A, A>, TypeEq<A, A>) noexcept {
  return {};
}

}  // namespace Kern
