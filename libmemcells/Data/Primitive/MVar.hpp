// The blocking one-slot lock: empty or full, with waits served in arrival
// order and interruptible by asynchronous exceptions (Kern/Conc.hpp's MVar,
// under this module's state-typed handle).
#pragma once

#include <Control/Monad/Primitive.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Kern/Conc.hpp>

#include <optional>
#include <type_traits>
#include <utility>

namespace Data::Primitive {

template <class S, class T>
class MVar {
 public:
  using state_type = S;
  using value_type = T;

  explicit MVar(Kern::Conc::MVar<T> m) noexcept : m_(std::move(m)) {}

  const Kern::Conc::MVar<T>& lock() const noexcept { return m_; }
  // Identity of the lock, never its contents.
  friend bool operator==(const MVar& a, const MVar& b) noexcept { return a.m_ == b.m_; }

 private:
  Kern::Conc::MVar<T> m_;
};

template <class T, Control::Monad::Primitive::PrimMonad M>
[[nodiscard]] MVar<Control::Monad::Primitive::StateOf<M>, T> newEmptyMVar(const M&) {
  return MVar<Control::Monad::Primitive::StateOf<M>, T>(Kern::Conc::MVar<T>::newEmpty());
}

// A new full lock; the put cannot block, the lock being new.
template <Control::Monad::Primitive::PrimMonad M, class T>
[[nodiscard]] MVar<Control::Monad::Primitive::StateOf<M>, std::remove_cvref_t<T>> newMVar(const M&, T&& x) {
  using V = std::remove_cvref_t<T>;
  return MVar<Control::Monad::Primitive::StateOf<M>, V>(Kern::Conc::MVar<V>::make(V(std::forward<T>(x))));
}

// Waits while empty, then empties it.
template <class S, class T>
T takeMVar(const MVar<S, T>& v) {
  return v.lock().take();
}

// Waits while empty; the value stays, in one atomic step.
template <class S, class T>
T readMVar(const MVar<S, T>& v) {
  return v.lock().read();
}

// Waits while full, then fills it.
template <class S, class T, class U>
void putMVar(const MVar<S, T>& v, U&& x) {
  v.lock().put(T(std::forward<U>(x)));
}

template <class S, class T>
std::optional<T> tryTakeMVar(const MVar<S, T>& v) {
  return v.lock().tryTake();
}

template <class S, class T, class U>
bool tryPutMVar(const MVar<S, T>& v, U&& x) {
  return v.lock().tryPut(T(std::forward<U>(x)));
}

template <class S, class T>
std::optional<T> tryReadMVar(const MVar<S, T>& v) {
  return v.lock().tryRead();
}

// True when empty at that moment; may be out of date at once.
template <class S, class T>
[[nodiscard]] bool isEmptyMVar(const MVar<S, T>& v) {
  return v.lock().isEmpty();
}

}  // namespace Data::Primitive

template <class S, class T>
struct Kern::PtrEq<::Data::Primitive::MVar<S, T>>
    : ::Data::Primitive::Internal::SameHandle<::Data::Primitive::MVar<S, T>> {};
