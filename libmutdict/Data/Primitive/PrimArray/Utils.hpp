// Whole-array operations over prim arrays: create filled, copy, grow,
// freeze and thaw, measure. The namespace is PrimArrayUtils because
// Data::Primitive::PrimArray is already the array type.
#pragma once

#include <Data/Primitive/PrimArray.hpp>

namespace Data::Primitive::PrimArrayUtils {

using Control::Monad::Primitive::PrimMonad;
using Control::Monad::Primitive::StateOf;

// n elements, all x (one fill).
template <IsPrim T, PrimMonad M>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> replicate(const M& m, Int n, const T& x) {
  auto a = newPrimArray<T>(m, n);
  setPrimArray(a, 0, a.size(), x);
  return a;
}

// A new array with the same elements.
template <class S, class T>
[[nodiscard]] MutablePrimArray<S, T> clone(const MutablePrimArray<S, T>& a) {
  return cloneMutablePrimArray(a, 0, a.size());
}

template <class S, class T>
[[nodiscard]] PrimArray<T> unsafeFreeze(const MutablePrimArray<S, T>& a) noexcept {
  return unsafeFreezePrimArray(a);
}

template <PrimMonad M, class T>
[[nodiscard]] MutablePrimArray<StateOf<M>, T> unsafeThaw(const M& m, const PrimArray<T>& f) noexcept {
  return unsafeThawPrimArray(m, f);
}

// length(a) + d elements, the first length(a) those of a, the rest not set.
// Continue with the result only.
template <class S, class T>
MutablePrimArray<S, T> growNoZ(MutablePrimArray<S, T> a, Int d) {
  const Int n = a.size();
  return resizeMutablePrimArray(std::move(a), n + d);
}

// As growNoZ, the d new elements set to x.
template <class S, class T>
MutablePrimArray<S, T> growWith(const T& x, MutablePrimArray<S, T> a, Int d) {
  const Int n = a.size();
  auto b = growNoZ(std::move(a), d);
  setPrimArray(b, n, d, x);
  return b;
}

// An immutable copy.
template <class S, class T>
[[nodiscard]] PrimArray<T> freeze(const MutablePrimArray<S, T>& a) {
  return freezePrimArray(a, 0, a.size());
}

template <class S, class T>
[[nodiscard]] Int length(const MutablePrimArray<S, T>& a) noexcept {
  return getSizeofMutablePrimArray(a);
}

}  // namespace Data::Primitive::PrimArrayUtils
