// One unboxed element in a one-element typed array. For Int elements the
// variable also has sequentially consistent atomic operations.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/PrimArray.hpp>
#include <Data/Primitive/Types.hpp>

#include <atomic>
#include <functional>
#include <utility>

namespace Data::Primitive {

template <class S, class T>
class PrimVar {
 public:
  using state_type = S;
  using value_type = T;

  explicit PrimVar(MutablePrimArray<S, T> a) noexcept : a_(std::move(a)) {}

  const MutablePrimArray<S, T>& array() const noexcept { return a_; }
  friend bool operator==(const PrimVar& a, const PrimVar& b) noexcept { return sameMutablePrimArray(a.a_, b.a_); }

 private:
  MutablePrimArray<S, T> a_;
};

template <IsPrim T, PrimMonad M>
[[nodiscard]] PrimVar<StateOf<M>, T> newPrimVar(const M& m, const std::type_identity_t<T>& x) {
  auto a = newPrimArray<T>(m, 1);
  writePrimArray(a, 0, x);
  return PrimVar<StateOf<M>, T>(std::move(a));
}

template <IsPrim T, PrimMonad M>
[[nodiscard]] PrimVar<StateOf<M>, T> newPinnedPrimVar(const M& m, const std::type_identity_t<T>& x) {
  auto a = newPinnedPrimArray<T>(m, 1);
  writePrimArray(a, 0, x);
  return PrimVar<StateOf<M>, T>(std::move(a));
}

template <IsPrim T, PrimMonad M>
[[nodiscard]] PrimVar<StateOf<M>, T> newAlignedPinnedPrimVar(const M& m, const std::type_identity_t<T>& x) {
  auto a = newAlignedPinnedPrimArray<T>(m, 1);
  writePrimArray(a, 0, x);
  return PrimVar<StateOf<M>, T>(std::move(a));
}

// Plain accesses, with no ordering towards other threads.
template <class S, class T>
[[nodiscard]] T readPrimVar(const PrimVar<S, T>& v) {
  return readPrimArray(v.array(), 0);
}

template <class S, class T>
void writePrimVar(const PrimVar<S, T>& v, const std::type_identity_t<T>& x) {
  writePrimArray(v.array(), 0, x);
}

// A read, then a write of f(x); not atomic. A raising f leaves the element as it was.
template <class S, class T, class F>
void modifyPrimVar(const PrimVar<S, T>& v, F&& f) {
  T x = readPrimArray(v.array(), 0);
  writePrimArray(v.array(), 0, T(std::invoke(f, x)));
}

// The address of the element; meaningful for pinned variables.
template <class S, class T>
[[nodiscard]] T* primVarContents(const PrimVar<S, T>& v) noexcept {
  return mutablePrimArrayContents(v.array());
}

// The underlying array, shared.
template <class S, class T>
MutablePrimArray<S, T> primVarToMutablePrimArray(const PrimVar<S, T>& v) noexcept {
  return v.array();
}

namespace detail {
template <class S>
std::atomic_ref<Int> intCell(const PrimVar<S, Int>& v) noexcept {
  return std::atomic_ref<Int>(*static_cast<Int*>(v.array().data()));
}
}  // namespace detail

// Stores new when the element equals expected; gives the element's value
// before the instruction either way.
template <class S>
Int casInt(const PrimVar<S, Int>& v, Int expected, Int desired) noexcept {
  detail::intCell(v).compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
  return expected;
}

// The fetch forms give the value before their own update; arithmetic wraps.
template <class S>
Int fetchAddInt(const PrimVar<S, Int>& v, Int x) noexcept {
  return detail::intCell(v).fetch_add(x, std::memory_order_seq_cst);
}
template <class S>
Int fetchSubInt(const PrimVar<S, Int>& v, Int x) noexcept {
  return detail::intCell(v).fetch_sub(x, std::memory_order_seq_cst);
}
template <class S>
Int fetchAndInt(const PrimVar<S, Int>& v, Int x) noexcept {
  return detail::intCell(v).fetch_and(x, std::memory_order_seq_cst);
}
template <class S>
Int fetchOrInt(const PrimVar<S, Int>& v, Int x) noexcept {
  return detail::intCell(v).fetch_or(x, std::memory_order_seq_cst);
}
template <class S>
Int fetchXorInt(const PrimVar<S, Int>& v, Int x) noexcept {
  return detail::intCell(v).fetch_xor(x, std::memory_order_seq_cst);
}
// The complement of (old and x), by a compare-and-swap loop.
template <class S>
Int fetchNandInt(const PrimVar<S, Int>& v, Int x) noexcept {
  auto c = detail::intCell(v);
  Int old = c.load(std::memory_order_seq_cst);
  while (!c.compare_exchange_weak(old, ~(old & x), std::memory_order_seq_cst)) {
  }
  return old;
}

template <class S>
Int atomicReadInt(const PrimVar<S, Int>& v) noexcept {
  return detail::intCell(v).load(std::memory_order_seq_cst);
}

// A store followed by a full fence.
template <class S>
void atomicWriteInt(const PrimVar<S, Int>& v, Int x) noexcept {
  detail::intCell(v).store(x, std::memory_order_seq_cst);
  std::atomic_thread_fence(std::memory_order_seq_cst);
}

}  // namespace Data::Primitive

template <class S, class T>
struct Kern::PtrEq<::Data::Primitive::PrimVar<S, T>>
    : ::Data::Primitive::Internal::SameHandle<::Data::Primitive::PrimVar<S, T>> {};
