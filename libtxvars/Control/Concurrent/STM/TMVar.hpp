// TMVar: a transactional variable that is empty or holds one value (a
// one-place buffer, or a lock when the value is unit).
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <Control/Concurrent/STM/Core.hpp>
#include <Kern/Weak.hpp>

namespace Control::Concurrent::STM {

template <class T>
class TMVar {
 public:
  explicit TMVar(TVar<std::optional<T>> v) noexcept : v_(std::move(v)) {}
  [[nodiscard]] const TVar<std::optional<T>>& var() const noexcept { return v_; }
  // The same variable.
  friend bool operator==(const TMVar& a, const TMVar& b) noexcept { return a.v_ == b.v_; }

 private:
  TVar<std::optional<T>> v_;
};

template <class U>
[[nodiscard]] TMVar<std::decay_t<U>> newTMVarIO(U&& x) {
  return TMVar<std::decay_t<U>>(newTVarIO(std::optional<std::decay_t<U>>(std::forward<U>(x))));
}
template <class U>
[[nodiscard]] TMVar<std::decay_t<U>> newTMVar(Tx&, U&& x) {
  return newTMVarIO(std::forward<U>(x));
}
template <class T>
[[nodiscard]] TMVar<T> newEmptyTMVarIO() {
  return TMVar<T>(newTVarIO(std::optional<T>()));
}
template <class T>
[[nodiscard]] TMVar<T> newEmptyTMVar(Tx&) {
  return newEmptyTMVarIO<T>();
}

// The value, leaving it empty; retries while empty.
template <class T>
T takeTMVar(Tx& tx, const TMVar<T>& t) {
  std::optional<T> c = readTVar(tx, t.var());
  if (!c) retry(tx);
  writeTVar(tx, t.var(), std::optional<T>());
  return std::move(*c);
}

template <class T>
std::optional<T> tryTakeTMVar(Tx& tx, const TMVar<T>& t) {
  std::optional<T> c = readTVar(tx, t.var());
  if (c) writeTVar(tx, t.var(), std::optional<T>());
  return c;
}

// Retries while full.
template <class T, class U>
void putTMVar(Tx& tx, const TMVar<T>& t, U&& x) {
  if (readTVar(tx, t.var())) retry(tx);
  writeTVar(tx, t.var(), std::optional<T>(std::forward<U>(x)));
}

// True when it was empty and now holds x; false, unchanged, when full.
template <class T, class U>
bool tryPutTMVar(Tx& tx, const TMVar<T>& t, U&& x) {
  if (readTVar(tx, t.var())) return false;
  writeTVar(tx, t.var(), std::optional<T>(std::forward<U>(x)));
  return true;
}

// The value, left in place; retries while empty.
template <class T>
T readTMVar(Tx& tx, const TMVar<T>& t) {
  std::optional<T> c = readTVar(tx, t.var());
  if (!c) retry(tx);
  return std::move(*c);
}

template <class T>
std::optional<T> tryReadTMVar(Tx& tx, const TMVar<T>& t) {
  return readTVar(tx, t.var());
}

// tryTakeTMVar then putTMVar: holds x afterwards, never waits.
template <class T, class U>
void writeTMVar(Tx& tx, const TMVar<T>& t, U&& x) {
  (void)tryTakeTMVar(tx, t);
  putTMVar(tx, t, std::forward<U>(x));
}

// The old value, x stored instead; retries while empty.
template <class T, class U>
T swapTMVar(Tx& tx, const TMVar<T>& t, U&& x) {
  std::optional<T> c = readTVar(tx, t.var());
  if (!c) retry(tx);
  writeTVar(tx, t.var(), std::optional<T>(std::forward<U>(x)));
  return std::move(*c);
}

template <class T>
[[nodiscard]] bool isEmptyTMVar(Tx& tx, const TMVar<T>& t) {
  return !readTVar(tx, t.var()).has_value();
}

// A weak reference keyed on t's variable, whose value is t.
template <class T>
[[nodiscard]] Kern::Weak<TMVar<T>> mkWeakTMVar(const TMVar<T>& t, std::function<void()> fin) {
  return Kern::STM::mkWeak<TMVar<T>>(t.var(), std::move(fin));
}

}  // namespace Control::Concurrent::STM
