// Mutable variables holding any value, with plain and atomic modification.
//
// A MutVar<S, T> is a shared handle to one cell; copies name the same
// variable and == is identity. The value is stored as given: a
// MutVar<S, Lazy<U>> keeps deferred values, and its atomicModifyMutVar
// installs the deferred first component of f(x) without applying f, as the
// runtime's atomic modify does.
//
// A value that fits one lock-free machine word and copies as bytes is read
// and written with atomic loads and stores, and atomically modified by a
// compare-and-swap loop (f, being pure, may be applied again when another
// thread got in between). Any other value is guarded by the cell's lock,
// held for the swap, so it is never torn; the atomic forms also run f under
// it (f must not use the same variable). The plain modify forms are a read
// and a write, two steps, not atomic together.
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Data::Primitive {

namespace detail {
template <class T>
[[nodiscard]] constexpr bool isMutVarWord() {
  if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= 8 && (sizeof(T) & (sizeof(T) - 1)) == 0)
    return std::atomic_ref<T>::is_always_lock_free;
  else
    return false;
}
template <class T>
inline constexpr bool mutVarWord = isMutVarWord<T>();
}  // namespace detail

template <class T>
struct MutVarCell : Kern::RefCounted {
  template <class U>
  explicit MutVarCell(U&& x) : value(std::forward<U>(x)) {}
  mutable std::mutex lock;
  alignas(detail::mutVarWord<T> ? sizeof(T) : alignof(T)) T value;
};

template <class S, class T>
class MutVar {
 public:
  using state_type = S;
  using value_type = T;

  explicit MutVar(Kern::Ref<MutVarCell<T>> c) noexcept : c_(std::move(c)) {}

  const Kern::Ref<MutVarCell<T>>& cell() const noexcept { return c_; }
  friend bool operator==(const MutVar& a, const MutVar& b) noexcept { return a.c_ == b.c_; }

 private:
  Kern::Ref<MutVarCell<T>> c_;
};

template <Control::Monad::Primitive::PrimMonad M, class T>
[[nodiscard]] MutVar<Control::Monad::Primitive::StateOf<M>, std::remove_cvref_t<T>> newMutVar(const M&, T&& x) {
  using V = std::remove_cvref_t<T>;
  return MutVar<Control::Monad::Primitive::StateOf<M>, V>(Kern::makeRef<MutVarCell<V>>(std::forward<T>(x)));
}

// The current value, not forced.
template <class S, class T>
[[nodiscard]] T readMutVar(const MutVar<S, T>& v) {
  MutVarCell<T>& c = *v.cell();
  if constexpr (detail::mutVarWord<T>) return std::atomic_ref<T>(c.value).load(std::memory_order_acquire);
  std::lock_guard<std::mutex> g(c.lock);
  return c.value;
}

template <class S, class T, class U>
void writeMutVar(const MutVar<S, T>& v, U&& x) {
  T nv(std::forward<U>(x));
  MutVarCell<T>& c = *v.cell();
  if constexpr (detail::mutVarWord<T>) {
    std::atomic_ref<T>(c.value).store(nv, std::memory_order_release);
  } else {
    std::lock_guard<std::mutex> g(c.lock);
    std::swap(c.value, nv);
  }
  // The old value is released outside the lock.
}

// One atomic step: f(x) is a pair; its first component becomes the value
// and its second is the result. Nothing is forced. When f raises, the
// variable keeps x.
template <class S, class T, class F>
auto atomicModifyMutVar(const MutVar<S, T>& v, F&& f) {
  MutVarCell<T>& c = *v.cell();
  if constexpr (detail::mutVarWord<T>) {
    std::atomic_ref<T> a(c.value);
    T old = a.load(std::memory_order_acquire);
    for (;;) {
      auto r = std::invoke(f, std::as_const(old));
      if (a.compare_exchange_weak(old, T(std::move(r.first)), std::memory_order_acq_rel, std::memory_order_acquire))
        return std::move(r.second);
    }
  }
  std::unique_lock<std::mutex> g(c.lock);
  auto r = std::invoke(f, std::as_const(c.value));
  // The old value is released after the lock.
  [[maybe_unused]] T old = std::exchange(c.value, T(std::move(r.first)));
  g.unlock();
  return std::move(r.second);
}

// The deferred form over a variable of Lazy<U>: as one step, the variable
// gets the deferred first component of f(x) and the result is the deferred
// second component; f is applied once, on the first demand of either, and
// the application is shared.
template <class S, class U, class F>
auto atomicModifyMutVar(const MutVar<S, Kern::Lazy<U>>& v, F f) {
  using P = std::remove_cvref_t<std::invoke_result_t<F&, const Kern::Lazy<U>&>>;
  using B = Kern::Forced<typename P::second_type>;
  MutVarCell<Kern::Lazy<U>>& c = *v.cell();
  std::unique_lock<std::mutex> g(c.lock);
  Kern::Lazy<U> old = c.value;
  Kern::Lazy<P> app = Kern::Lazy<P>::defer([f = std::move(f), old]() mutable { return std::invoke(f, old); });
  Kern::Lazy<U> next = Kern::Lazy<U>::defer([app] { return app.value().first; });
  std::swap(c.value, next);
  g.unlock();
  return Kern::Lazy<B>::defer([app] { return app.value().second; });
}

// As atomicModifyMutVar, then the new value and the result are forced. An
// exception from f (or from forcing the new value) is raised by the call and
// leaves the old value in the variable, so a failed update loses nothing.
template <class S, class T, class F>
auto atomicModifyMutVarPrime(const MutVar<S, T>& v, F&& f) {
  MutVarCell<T>& c = *v.cell();
  if constexpr (detail::mutVarWord<T>) {
    auto b = atomicModifyMutVar(v, std::forward<F>(f));
    if constexpr (Kern::IsLazy<decltype(b)>::value) Kern::whnf(b);
    return b;
  } else {
    std::unique_lock<std::mutex> g(c.lock);
    auto r = std::invoke(f, std::as_const(c.value));
    T nv(std::move(r.first));
    if constexpr (Kern::IsLazy<T>::value) Kern::whnf(nv);
    std::swap(c.value, nv);
    g.unlock();
    auto b = std::move(r.second);
    if constexpr (Kern::IsLazy<decltype(b)>::value) Kern::whnf(b);
    return b;
  }
}

// Read, then write f(x) unforced; not atomic. For a Lazy variable the
// application itself is deferred.
template <class S, class T, class F>
void modifyMutVar(const MutVar<S, T>& v, F f) {
  T x = readMutVar(v);
  if constexpr (Kern::IsLazy<T>::value) {
    writeMutVar(v, T::defer([f = std::move(f), x]() mutable { return std::invoke(f, x); }));
  } else {
    writeMutVar(v, std::invoke(f, std::move(x)));
  }
}

// Read, then write f(x) forced to its outermost form; not atomic.
template <class S, class T, class F>
void modifyMutVarPrime(const MutVar<S, T>& v, F&& f) {
  T x = readMutVar(v);
  T y(std::invoke(f, std::move(x)));
  if constexpr (Kern::IsLazy<T>::value) Kern::whnf(y);
  writeMutVar(v, std::move(y));
}

}  // namespace Data::Primitive

template <class S, class T>
struct Kern::PtrEq<::Data::Primitive::MutVar<S, T>>
    : ::Data::Primitive::Internal::SameHandle<::Data::Primitive::MutVar<S, T>> {};
