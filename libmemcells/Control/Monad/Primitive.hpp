// Contexts for mutating code: a local state thread, the I/O context, or the
// lazy state thread.
//
// Effects are direct: an operation performs its step when it is called, so a
// "raw action" is a callable taking a state token and an "action" is a
// callable taking nothing; `primitive` runs a raw action at once and
// `internal` turns an action into a raw action. For the strict thread and
// I/O the two are the identity on the work done. The lazy thread (LazyST)
// is the exception: its `primitive` defers the step until its result or the
// thread's state is demanded.
//
// What separates the contexts is the state type: `StateOf<M>` is `RealWorld`
// for `IO` and the thread's own tag for `ST<S>`. Every mutable array carries
// it, so an array of one state thread cannot be handed to code of another,
// and `runST` rejects, at compile time, a result whose type mentions its
// thread's tag.
#pragma once

#include <Control/Monad/ST.hpp>
#include <Data/Primitive/Internal/Storage.hpp>
#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Control::Monad::Primitive {

// The state-thread contexts are the platform's (kern); this module adds
// the interface over them.
using ::Control::Monad::ST::IO;
using ::Control::Monad::ST::isLazyST;
using ::Control::Monad::ST::IsLazyST;
using ::Control::Monad::ST::LazyST;
using ::Control::Monad::ST::MentionsState;
using ::Control::Monad::ST::RealWorld;
using ::Control::Monad::ST::runLazyST;
using ::Control::Monad::ST::runST;
using ::Control::Monad::ST::ST;
using ::Control::Monad::ST::State;
using ::Control::Monad::ST::StateOf;
using ::Control::Monad::ST::Unit;


template <class M>
concept PrimMonad = requires {
  typename std::remove_cvref_t<M>::state_type;
};

template <class M>
concept PrimBase = PrimMonad<M> && requires {
  requires std::remove_cvref_t<M>::prim_base;
};

template <class S, class M>
concept MonadPrim = PrimMonad<M> && std::same_as<StateOf<M>, S>;

template <class S, class M>
concept MonadPrimBase = PrimBase<M> && std::same_as<StateOf<M>, S>;


// An action of the context M: a nullary callable for the direct contexts, a
// callable taking the thread for the lazy one.
template <class A, class M>
concept ActionOf = (isLazyST<M> && std::invocable<A, const std::remove_cvref_t<M>&>) ||
                   (!isLazyST<M> && std::invocable<A>);

namespace detail {
// Runs the lazy-thread action a on a thread of its own, demands that thread's
// final state (so every step of a has run) and yields a's result.
template <class S, class A>
decltype(auto) runLazyAction(A&& a) {
  LazyST<S> t;
  if constexpr (std::is_void_v<std::invoke_result_t<A, const LazyST<S>&>>) {
    std::invoke(std::forward<A>(a), std::as_const(t));
    t.forceState();
  } else {
    auto r = std::invoke(std::forward<A>(a), std::as_const(t));
    t.forceState();
    return r;
  }
}

// internal a, run on the current token.
template <class M, class A>
decltype(auto) runAction(const M&, A&& a) {
  if constexpr (isLazyST<M>)
    return runLazyAction<StateOf<M>>(std::forward<A>(a));
  else
    return std::invoke(std::forward<A>(a));
}
}  // namespace detail

// primitive f: runs the raw action f on the current token, now; in a lazy
// thread, issues it as the next step and yields its deferred result.
template <PrimMonad M, class F>
requires std::invocable<F, State<StateOf<M>>>
decltype(auto) primitive(const M& m, F&& f) {
  if constexpr (isLazyST<M>)
    return m.step(std::forward<F>(f));
  else
    return std::invoke(std::forward<F>(f), State<StateOf<M>>{});
}

// primitive_ f: as primitive, yielding nothing (the deferred Unit in a lazy
// thread).
template <PrimMonad M, class F>
requires std::invocable<F, State<StateOf<M>>>
auto primitive_(const M& m, F&& f) {
  if constexpr (isLazyST<M>) {
    return m.step([g = std::forward<F>(f)](State<StateOf<M>> s) mutable { std::invoke(g, s); });
  } else {
    std::invoke(std::forward<F>(f), State<StateOf<M>>{});
  }
}

// internal a: the raw action that runs the action a.
template <PrimBase M, class A>
requires ActionOf<A, M>
auto internal(const M& m, A&& a) {
  if constexpr (isLazyST<M>) {
    return [a = std::forward<A>(a)](State<StateOf<M>>) mutable -> decltype(auto) {
      return detail::runLazyAction<StateOf<M>>(a);
    };
  } else {
    (void)m;
    return [a = std::forward<A>(a)](State<StateOf<M>>) mutable -> decltype(auto) { return std::invoke(a); };
  }
}

// The lazy thread's two conversions of the core library. lazyToStrictST runs
// the lazy action in the strict thread: every step of it has run when the
// call returns. strictToLazyST issues the strict action as one step.
template <class S, class A>
requires ActionOf<A, LazyST<S>>
decltype(auto) lazyToStrictST(const ST<S>&, A&& a) { return detail::runLazyAction<S>(std::forward<A>(a)); }

template <class S, class A>
requires std::invocable<A>
auto strictToLazyST(const LazyST<S>& m, A&& a) {
  return m.step([a = std::forward<A>(a)](State<S>) mutable -> decltype(auto) { return std::invoke(a); });
}

namespace detail {
// primitive of the raw action of the direct action a (nullary).
template <class M, class A>
decltype(auto) liftAction(const M& m, A&& a) {
  if constexpr (isLazyST<M>)
    return m.step([a = std::forward<A>(a)](State<StateOf<M>>) mutable -> decltype(auto) { return std::invoke(a); });
  else
    return std::invoke(std::forward<A>(a));
}

// primitive of internal a.
template <class M1, class M2, class A>
decltype(auto) convert(const M1& m1, const M2& m2, A&& a) {
  if constexpr (isLazyST<M2>)
    return m2.step(internal(m1, std::forward<A>(a)));
  else
    return runAction(m1, std::forward<A>(a));
}
}  // namespace detail

// Moving actions between contexts. Into a direct context the action runs at
// the call; into a lazy thread it becomes the thread's next step. The safe
// forms demand equal state types.
template <PrimBase M1, PrimMonad M2, class A>
requires std::same_as<StateOf<M1>, StateOf<M2>> && ActionOf<A, M1>
decltype(auto) primToPrim(const M1& m1, const M2& m2, A&& a) { return detail::convert(m1, m2, std::forward<A>(a)); }

template <PrimBase M1, PrimMonad M2, class A>
requires std::same_as<StateOf<M1>, StateOf<M2>> && ActionOf<A, M1>
decltype(auto) liftPrim(const M1& m1, const M2& m2, A&& a) { return detail::convert(m1, m2, std::forward<A>(a)); }

template <PrimBase M, class A>
requires std::same_as<StateOf<M>, RealWorld> && ActionOf<A, M>
decltype(auto) primToIO(const M& m, A&& a) { return detail::runAction(m, std::forward<A>(a)); }

template <PrimBase M, class A>
requires ActionOf<A, M>
decltype(auto) primToST(const M& m, A&& a) { return detail::runAction(m, std::forward<A>(a)); }

template <PrimMonad M, class A>
requires std::same_as<StateOf<M>, RealWorld> && std::invocable<A>
decltype(auto) ioToPrim(const M& m, A&& a) { return detail::liftAction(m, std::forward<A>(a)); }

template <PrimMonad M, class A>
requires std::invocable<A>
decltype(auto) stToPrim(const M& m, A&& a) { return detail::liftAction(m, std::forward<A>(a)); }

template <PrimBase M1, PrimMonad M2, class A>
requires ActionOf<A, M1>
decltype(auto) unsafePrimToPrim(const M1& m1, const M2& m2, A&& a) {
  if constexpr (isLazyST<M2>)
    return m2.step([r = internal(m1, std::forward<A>(a))](State<StateOf<M2>>) mutable -> decltype(auto) {
      return std::invoke(r, State<StateOf<M1>>{});
    });
  else
    return detail::runAction(m1, std::forward<A>(a));
}

template <PrimBase M, class A>
requires ActionOf<A, M>
decltype(auto) unsafePrimToST(const M& m, A&& a) { return detail::runAction(m, std::forward<A>(a)); }

template <PrimBase M, class A>
requires ActionOf<A, M>
decltype(auto) unsafePrimToIO(const M& m, A&& a) { return detail::runAction(m, std::forward<A>(a)); }

template <PrimMonad M, class A>
requires std::invocable<A>
decltype(auto) unsafeSTToPrim(const M& m, A&& a) { return detail::liftAction(m, std::forward<A>(a)); }

template <PrimMonad M, class A>
requires std::invocable<A>
decltype(auto) unsafeIOToPrim(const M& m, A&& a) { return detail::liftAction(m, std::forward<A>(a)); }

template <class A>
requires std::invocable<A>
decltype(auto) unsafeInlineIO(A&& a) { return std::invoke(std::forward<A>(a)); }

template <class A>
requires std::invocable<A>
decltype(auto) unsafeInlineST(A&& a) { return std::invoke(std::forward<A>(a)); }

template <PrimBase M, class A>
requires ActionOf<A, M>
decltype(auto) unsafeInlinePrim(const M& m, A&& a) { return detail::runAction(m, std::forward<A>(a)); }

// Ownership keeps values reachable, so holding x across a step is the
// reference itself; nothing is evaluated. A lazy thread's step holds a copy
// of x until it has run.
template <PrimMonad M, class T>
auto touch(const M& m, const T& x) {
  if constexpr (isLazyST<M>)
    return m.step([x](State<StateOf<M>>) {});
  else
    (void)m, (void)x;
}

template <PrimMonad M, class T>
auto touchUnlifted(const M& m, const T& x) {
  return touch(m, x);
}

// keepAlive x k: x is held by the caller's reference until k has finished,
// normally or by an exception (in a lazy thread, by the step that runs k).
template <PrimBase M, class T, class K>
requires ActionOf<K, M>
decltype(auto) keepAlive(const M& m, const T& x, K&& k) {
  if constexpr (isLazyST<M>)
    return m.step([x, k = std::forward<K>(k)](State<StateOf<M>>) mutable -> decltype(auto) {
      return detail::runLazyAction<StateOf<M>>(k);
    });
  else {
    (void)x;
    return detail::runAction(m, std::forward<K>(k));
  }
}

template <PrimBase M, class T, class K>
requires ActionOf<K, M>
decltype(auto) keepAliveUnlifted(const M& m, const T& x, K&& k) { return keepAlive(m, x, std::forward<K>(k)); }

// evalPrim x: x evaluated to its outermost form when the step runs (a
// deferred value is forced; an ordinary value is evaluated already).
template <PrimMonad M, class T>
auto evalPrim(const M& m, T x) {
  if constexpr (isLazyST<M>) {
    return m.step([x = std::move(x)](State<StateOf<M>>) {
      if constexpr (Kern::IsLazy<T>::value) Kern::whnf(x);
      return x;
    });
  } else {
    (void)m;
    if constexpr (Kern::IsLazy<T>::value) Kern::whnf(x);
    return x;
  }
}

template <PrimMonad M>
auto noDuplicate(const M& m) noexcept(!isLazyST<M>) {
  if constexpr (isLazyST<M>)
    return m.step([](State<StateOf<M>>) {});
  else
    (void)m;
}

// unsafeDupableInterleave a: a deferred value that runs a when first
// demanded. The deferred cell runs its computation once even when several
// threads demand it, so unsafeInterleave needs no guard of its own. In a
// lazy thread the value is the result of a step that does nothing, so
// demanding it also demands the earlier steps; a then runs on a thread of
// its own.
template <PrimBase M, class A>
requires ActionOf<A, M>
auto unsafeDupableInterleave(const M& m, A&& a) {
  if constexpr (isLazyST<M>) {
    return m.step([a = std::forward<A>(a)](State<StateOf<M>>) {
      return Kern::delay([a]() mutable -> decltype(auto) { return detail::runLazyAction<StateOf<M>>(a); });
    });
  } else {
    (void)m;
    return Kern::delay(std::forward<A>(a));
  }
}

template <PrimBase M, class A>
requires ActionOf<A, M>
auto unsafeInterleave(const M& m, A&& a) { return unsafeDupableInterleave(m, std::forward<A>(a)); }

}  // namespace Control::Monad::Primitive
