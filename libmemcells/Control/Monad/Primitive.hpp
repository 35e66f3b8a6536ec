// Contexts for mutating code: a local state thread or the I/O context.
//
// Effects are direct: an operation performs its step when it is called, so a
// "raw action" is a callable taking a state token and an "action" is a
// callable taking nothing; `primitive` runs a raw action at once and
// `internal` turns an action into a raw action. For both contexts the two
// are the identity on the work done.
//
// What separates the contexts is the state type: `StateOf<M>` is `RealWorld`
// for `IO` and the thread's own tag for `ST<S>`. Every mutable array carries
// it, so an array of one state thread cannot be handed to code of another,
// and `runST` rejects, at compile time, a result whose type mentions its
// thread's tag.
#pragma once

#include <Data/Primitive/Internal/Storage.hpp>
#include <Kern/Lazy.hpp>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace Control::Monad::Primitive {

using Data::Primitive::RealWorld;

// The state token: no size, no content.
template <class S>
struct State {};

// The I/O context.
struct IO {
  using state_type = RealWorld;
  static constexpr bool prim_base = true;
};

// A local state thread with state tag S.
template <class S>
struct ST {
  using state_type = S;
  static constexpr bool prim_base = true;
};

template <class M>
using StateOf = typename std::remove_cvref_t<M>::state_type;

template <class M>
concept PrimMonad = requires { typename std::remove_cvref_t<M>::state_type; };

template <class M>
concept PrimBase = PrimMonad<M> && requires {
  requires std::remove_cvref_t<M>::prim_base;
};

template <class S, class M>
concept MonadPrim = PrimMonad<M> && std::same_as<StateOf<M>, S>;

template <class S, class M>
concept MonadPrimBase = PrimBase<M> && std::same_as<StateOf<M>, S>;

// primitive f: runs the raw action f on the current token, now.
template <PrimMonad M, class F>
  requires std::invocable<F, State<StateOf<M>>>
decltype(auto) primitive(const M&, F&& f) {
  return std::invoke(std::forward<F>(f), State<StateOf<M>>{});
}

template <PrimMonad M, class F>
  requires std::invocable<F, State<StateOf<M>>>
void primitive_(const M&, F&& f) {
  std::invoke(std::forward<F>(f), State<StateOf<M>>{});
}

// internal a: the raw action that runs the action a.
template <PrimBase M, class A>
  requires std::invocable<A>
auto internal(const M&, A&& a) {
  return [a = std::forward<A>(a)](State<StateOf<M>>) mutable -> decltype(auto) { return std::invoke(a); };
}

// Moving actions between contexts: the action runs at the call. The safe
// forms demand equal state types.
template <PrimBase M1, PrimMonad M2, class A>
  requires std::same_as<StateOf<M1>, StateOf<M2>> && std::invocable<A>
decltype(auto) primToPrim(const M1& m1, const M2& m2, A&& a) {
  return primitive(m2, internal(m1, std::forward<A>(a)));
}

template <PrimBase M1, PrimMonad M2, class A>
  requires std::same_as<StateOf<M1>, StateOf<M2>> && std::invocable<A>
decltype(auto) liftPrim(const M1& m1, const M2& m2, A&& a) {
  return primToPrim(m1, m2, std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::same_as<StateOf<M>, RealWorld> && std::invocable<A>
decltype(auto) primToIO(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::invocable<A>
decltype(auto) primToST(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimMonad M, class A>
  requires std::same_as<StateOf<M>, RealWorld> && std::invocable<A>
decltype(auto) ioToPrim(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimMonad M, class A>
  requires std::invocable<A>
decltype(auto) stToPrim(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimBase M1, PrimMonad M2, class A>
  requires std::invocable<A>
decltype(auto) unsafePrimToPrim(const M1&, const M2&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::invocable<A>
decltype(auto) unsafePrimToST(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::invocable<A>
decltype(auto) unsafePrimToIO(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimMonad M, class A>
  requires std::invocable<A>
decltype(auto) unsafeSTToPrim(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimMonad M, class A>
  requires std::invocable<A>
decltype(auto) unsafeIOToPrim(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <class A>
  requires std::invocable<A>
decltype(auto) unsafeInlineIO(A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <class A>
  requires std::invocable<A>
decltype(auto) unsafeInlineST(A&& a) {
  return std::invoke(std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::invocable<A>
decltype(auto) unsafeInlinePrim(const M&, A&& a) {
  return std::invoke(std::forward<A>(a));
}

// Ownership keeps values reachable, so holding x across a step is the
// reference itself; nothing is evaluated.
template <PrimMonad M, class T>
void touch(const M&, const T&) noexcept {}

template <PrimMonad M, class T>
void touchUnlifted(const M&, const T&) noexcept {}

// keepAlive x k: x is held by the caller's reference until k has finished,
// normally or by an exception.
template <PrimBase M, class T, class K>
  requires std::invocable<K>
decltype(auto) keepAlive(const M&, const T&, K&& k) {
  return std::invoke(std::forward<K>(k));
}

template <PrimBase M, class T, class K>
  requires std::invocable<K>
decltype(auto) keepAliveUnlifted(const M&, const T&, K&& k) {
  return std::invoke(std::forward<K>(k));
}

// evalPrim x: x evaluated to its outermost form when the step runs (a
// deferred value is forced; an ordinary value is evaluated already).
template <PrimMonad M, class T>
T evalPrim(const M&, T x) {
  if constexpr (Kern::IsLazy<T>::value) Kern::whnf(x);
  return x;
}

template <PrimMonad M>
void noDuplicate(const M&) noexcept {}

// unsafeDupableInterleave a: a deferred value that runs a when first
// demanded. The deferred cell runs its computation once even when several
// threads demand it, so unsafeInterleave needs no guard of its own.
template <PrimBase M, class A>
  requires std::invocable<A>
auto unsafeDupableInterleave(const M&, A&& a) {
  return Kern::delay(std::forward<A>(a));
}

template <PrimBase M, class A>
  requires std::invocable<A>
auto unsafeInterleave(const M& m, A&& a) {
  return unsafeDupableInterleave(m, std::forward<A>(a));
}

// Whether the type T mentions the state tag S anywhere in its template
// arguments (so that a value of it could reach state of that thread).
template <class T, class S>
struct MentionsState : std::is_same<T, S> {};
template <template <class...> class C, class... As, class S>
struct MentionsState<C<As...>, S>
    : std::bool_constant<std::is_same_v<C<As...>, S> || (MentionsState<As, S>::value || ...)> {};
template <class T, class S>
struct MentionsState<T*, S> : MentionsState<T, S> {};
template <class T, class S>
struct MentionsState<T&, S> : MentionsState<T, S> {};
template <class T, class S>
struct MentionsState<const T, S> : MentionsState<T, S> {};

// runST f: runs f in a fresh local state thread and yields its result.
// Each call site gets its own tag, and a result that could carry mutable
// state of the thread out of it is rejected.
template <class F>
auto runST(F&& f) {
  struct Thread {};
  using R = std::invoke_result_t<F, ST<Thread>>;
  static_assert(!MentionsState<std::remove_cvref_t<R>, Thread>::value,
                "runST: the result would carry the state thread's mutable state out of it");
  return std::invoke(std::forward<F>(f), ST<Thread>{});
}

}  // namespace Control::Monad::Primitive
