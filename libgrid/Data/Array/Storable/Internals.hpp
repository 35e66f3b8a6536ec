// Mutable arrays of the I/O context whose elements lie at a fixed address,
// element i at i * sizeof(E) bytes from element 0, so that the memory can
// be handed to foreign code.
#pragma once

#include <Data/Array/Base.hpp>

#include <memory>
#include <type_traits>

namespace Data::Array::Storable::Internals {

using Base::Int;
using Kern::Bounds;

// The element types laid out by their own bytes.
template <class E>
concept Storable = std::is_trivially_copyable_v<E> && std::is_default_constructible_v<E>;

// The foreign pointer: the address of element 0 and the owner of the memory.
template <class E>
using ForeignPtr = std::shared_ptr<E>;

// The address is null for an empty array made by default or left by a move.
template <class I, Storable E>
struct StorableArray : Base::detail::Shape<I> {
  using index_type = I;
  using element_type = E;
  ForeignPtr<E> ptr;

  StorableArray() = default;
  StorableArray(I l, I u, Int n, ForeignPtr<E> p)
      : Base::detail::Shape<I>(std::move(l), std::move(u), n), ptr(std::move(p)) {}
};

// The byte count of n elements, refusing a product that would not fit.
[[nodiscard]] Int storableBytes(Int n, Int size);

template <class E, class I>
StorableArray<I, E> allocStorable(const Bounds<I>& b) {
  const Int n = Kern::Ix<I>::rangeSize(b);
  const Int bytes = storableBytes(n, static_cast<Int>(sizeof(E)));
  // Zero-filled: no earlier contents of the heap show through.
  auto p = Base::Payload::make(bytes, true);
  E* addr = reinterpret_cast<E*>(p->data());
  return {b.first, b.second, n, ForeignPtr<E>(std::move(p), addr)};
}

// withStorableArray a f: f(address of element 0); the memory stays alive
// while f runs. The address is valid only for that time.
template <class I, class E, class F>
decltype(auto) withStorableArray(const StorableArray<I, E>& a, F&& f) {
  ForeignPtr<E> keep = a.ptr;
  return std::forward<F>(f)(keep.get());
}
template <class I, class E>
void touchStorableArray(const StorableArray<I, E>& a) noexcept {
  (void)a;
}

namespace unsafe {
// An array over the caller's memory, which must hold rangeSize(b) elements.
template <class I, class E>
[[nodiscard]] StorableArray<I, E> unsafeForeignPtrToStorableArray(ForeignPtr<E> fp, const Bounds<I>& b) {
  return {b.first, b.second, Kern::Ix<I>::rangeSize(b), std::move(fp)};
}
}  // namespace unsafe

}  // namespace Data::Array::Storable::Internals

namespace Data::Array::Base {

template <class I, ::Data::Array::Storable::Internals::Storable E>
struct MArray<::Data::Array::Storable::Internals::StorableArray<I, E>> {
  using A = ::Data::Array::Storable::Internals::StorableArray<I, E>;
  using monad = Base::IO;
  using index_type = I;
  using element_type = E;
  [[nodiscard]] static Bounds<I> getBounds(const A& a) { return {a.lower, a.upper}; }
  [[nodiscard]] static Int getNumElements(const A& a) noexcept { return a.count; }
  [[nodiscard]] static A newArray(const Bounds<I>& b, const E& v) {
    A a = ::Data::Array::Storable::Internals::allocStorable<E>(b);
    for (Int k = 0; k < a.count; ++k) a.ptr.get()[k] = v;
    return a;
  }
  [[nodiscard]] static A newArray_(const Bounds<I>& b) { return ::Data::Array::Storable::Internals::allocStorable<E>(b); }
  [[nodiscard]] static A unsafeNewArray_(const Bounds<I>& b) { return ::Data::Array::Storable::Internals::allocStorable<E>(b); }
  [[nodiscard]] static E unsafeRead(const A& a, Int k) noexcept { return a.ptr.get()[k]; }
  static void unsafeWrite(const A& a, Int k, const E& v) noexcept { a.ptr.get()[k] = v; }
};

}  // namespace Data::Array::Base
