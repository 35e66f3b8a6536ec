// Identity: whether two handles name the very same stored object.
//
// A type says how it is identical by specialising PtrEq<T> with
//   static bool same(const T&, const T&) noexcept;
// A plain C++ value has no identity of its own: the primary answers false,
// even for a value compared with itself. Lazy<T> is identical when both
// handles name the same cell, Ref<T> when both hold the same node.
#pragma once

#include <type_traits>

namespace Kern {

template <class T>
class Lazy;
template <class T>
class Ref;

template <class T>
struct PtrEq {
  static bool same(const T&, const T&) noexcept { return false; }
};

template <class T>
[[nodiscard]] bool ptrEq(const T& a, const std::type_identity_t<T>& b) noexcept {
  return PtrEq<T>::same(a, b);
}

template <class T>
struct PtrEq<Lazy<T>> {
  static bool same(const Lazy<T>& a, const Lazy<T>& b) noexcept { return a.cell_ == b.cell_; }
};

template <class T>
struct PtrEq<Ref<T>> {
  static bool same(const Ref<T>& a, const Ref<T>& b) noexcept { return a.get() == b.get(); }
};

}  // namespace Kern
