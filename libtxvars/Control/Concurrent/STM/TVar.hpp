// Read-modify-write steps over one transactional variable, and weak
// references to a variable.
//
// A variable holding a Kern::Lazy keeps applications deferred: modifyTVar
// and stateTVar store the application unevaluated (a failure of f shows when
// the stored value is used), modifyTVarPrime evaluates it before the write.
// A plain C++ value has no unevaluated form, so there f runs at once.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Control/Concurrent/STM/Core.hpp>
#include <Kern/Defer.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Weak.hpp>

namespace Control::Concurrent::STM {

// Read v; write the (deferred) application of f to the value read.
template <class T, class F>
void modifyTVar(Tx& tx, const TVar<T>& v, F&& f) {
  T old = readTVar(tx, v);
  writeTVar(tx, v, Kern::deferTo<T>(std::forward<F>(f), std::move(old)));
}

// Read v; apply f and evaluate the result; write it. A failure of f ends the
// transaction before the write.
template <class T, class F>
void modifyTVarPrime(Tx& tx, const TVar<T>& v, F&& f) {
  T old = readTVar(tx, v);
  T next(std::invoke(std::forward<F>(f), std::move(old)));
  Kern::whnf(next);
  writeTVar(tx, v, std::move(next));
}

// Read v; p = f(value) (deferred for a Lazy variable, applied once); write
// the second component of p; return the first.
template <class T, class F>
auto stateTVar(Tx& tx, const TVar<T>& v, F&& f) {
  T old = readTVar(tx, v);
  using P = std::remove_cvref_t<std::invoke_result_t<F&, T&>>;
  using B = std::remove_cvref_t<std::tuple_element_t<0, P>>;
  if constexpr (Kern::isLazy<T>) {
    auto p = Kern::Lazy<P>::defer([g = std::forward<F>(f), old]() mutable -> P { return std::invoke(g, old); });
    writeTVar(tx, v, T::defer([p] { return std::get<1>(p.value()); }));
    if constexpr (Kern::isLazy<B>)
      return B::defer([p] { return std::get<0>(p.value()); });
    else
      return B(std::get<0>(p.value()));
  } else {
    P p = std::invoke(std::forward<F>(f), old);
    writeTVar(tx, v, T(std::move(std::get<1>(p))));
    return B(std::move(std::get<0>(p)));
  }
}

// Read v; write x; the value read.
template <class T, class U>
T swapTVar(Tx& tx, const TVar<T>& v, U&& x) {
  T old = readTVar(tx, v);
  writeTVar(tx, v, std::forward<U>(x));
  return old;
}

// A weak reference keyed on v's variable, whose value is v; fin (a
// global-state action) runs once the variable's last handle has gone.
template <class T>
[[nodiscard]] Kern::Weak<TVar<T>> mkWeakTVar(const TVar<T>& v, std::function<void()> fin) {
  return Kern::STM::mkWeak(v, std::move(fin));
}

}  // namespace Control::Concurrent::STM
