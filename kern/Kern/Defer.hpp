// Deferred storage: how a container stores the result of a combining
// function. Where its slots hold deferred values (Lazy) the call waits for
// the first demand; where they hold plain values it is made at once, since
// a plain value has no unevaluated form.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <Kern/Lazy.hpp>

namespace Kern {

template <class T>
inline constexpr bool isLazy = IsLazy<std::remove_cvref_t<T>>::value;

// Whether any of the given slot types is deferred.
template <class... Vs>
inline constexpr bool anyLazy = (isLazy<Vs> || ...);

// The slot type for a result R: a Lazy of its value when Defer, else R.
template <bool Defer, class R>
using DeferredIf = std::conditional_t<Defer, Lazy<Forced<std::remove_cvref_t<R>>>, std::remove_cvref_t<R>>;

// The slot type for the result of f(args...) computed from values stored as V:
// deferred when V is, else the plain result.
template <class V, class F, class... Args>
using DeferredOf = DeferredIf<isLazy<V>, std::invoke_result_t<F&, Args...>>;

// The value to store in a slot of type V for the result of f(args...). For a
// Lazy V the call is deferred, f and the arguments copied (or moved, when
// given as rvalues) into the cell; f may return V's value or a V to continue
// with. Otherwise f(args...) is called now and its result converted to V.
template <class V, class F, class... Args>
[[nodiscard]] V deferTo(F&& f, Args&&... args) {
  if constexpr (isLazy<V>) {
    using X = Forced<V>;
    return V::defer([g = std::forward<F>(f), ... a = std::forward<Args>(args)]() mutable -> decltype(auto) {
      using R = std::remove_cvref_t<std::invoke_result_t<decltype(g)&, decltype(a)&...>>;
      // The arguments stay in the cell: an interrupted evaluation runs again.
      if constexpr (std::is_same_v<R, V>)
        return V(std::invoke(g, a...));
      else
        return X(std::invoke(g, a...));
    });
  } else {
    return V(std::invoke(std::forward<F>(f), std::forward<Args>(args)...));
  }
}

}  // namespace Kern
