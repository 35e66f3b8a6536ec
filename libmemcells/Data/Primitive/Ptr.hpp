// Typed arithmetic, access, copies and fills on raw addresses. Offsets and
// counts are in elements of the Prim type; nothing is checked.
#pragma once

#include <Data/Primitive/Types.hpp>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Data::Primitive::Ptr {

// p + i elements, with wrap-around address arithmetic.
template <IsPrim T>
T* advancePtr(T* p, Int i) noexcept {
  std::uintptr_t step = static_cast<std::uintptr_t>(i) * static_cast<std::uintptr_t>(Prim<T>::sizeOfTypeRaw());
  return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(p) + step);
}

template <IsPrim T>
const T* advancePtr(const T* p, Int i) noexcept {
  return advancePtr(const_cast<T*>(p), i);
}

// The element distance from q to p, truncated toward zero.
template <IsPrim T>
Int subtractPtr(const T* p, const T* q) noexcept {
  Int bytes = static_cast<Int>(reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(q));
  return bytes / Prim<T>::sizeOfTypeRaw();
}

template <IsPrim T>
[[nodiscard]] T indexOffPtr(const T* p, Int i) {
  return Prim<T>::indexOffAddrRaw(p, i);
}

template <IsPrim T>
[[nodiscard]] T readOffPtr(const T* p, Int i) {
  return Prim<T>::readOffAddrRaw(p, i);
}

template <IsPrim T>
void writeOffPtr(T* p, Int i, const std::type_identity_t<T>& x) {
  Prim<T>::writeOffAddrRaw(p, i, x);
}

// Destination first; the ranges must not overlap.
template <IsPrim T>
void copyPtr(T* dst, const T* src, Int n) noexcept {
  if (n > 0)
    std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src),
                static_cast<std::size_t>(n * Prim<T>::sizeOfTypeRaw()));
}

// Destination first; the ranges may overlap.
template <IsPrim T>
void movePtr(T* dst, const T* src, Int n) noexcept {
  if (n > 0)
    std::memmove(static_cast<void*>(dst), static_cast<const void*>(src),
                 static_cast<std::size_t>(n * Prim<T>::sizeOfTypeRaw()));
}

template <IsPrim T>
void setPtr(T* p, Int n, const std::type_identity_t<T>& x) {
  Prim<T>::setOffAddrRaw(p, 0, n, x);
}

}  // namespace Data::Primitive::Ptr
