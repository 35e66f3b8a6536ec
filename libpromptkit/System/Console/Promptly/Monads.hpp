// The editor's state and reader interfaces over a command context.
//
// A context answers MonadState over S when StateOf<S, Ctx> names the state
// it holds (get gives it, put replaces it), and MonadReader over R when
// ReaderOf<R, Ctx> names the environment; a state answers reads of its type
// too. Which member answers is fixed when the context type is written, so
// nothing is looked up while a command runs.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace System::Console::Promptly::Monads {

template <class S, class Ctx>
struct StateOf;  // static S& of(Ctx&)
template <class R, class Ctx>
struct ReaderOf;  // static const R& of(const Ctx&)

template <class S, class Ctx>
concept MonadState = requires(Ctx& c) {
  { StateOf<S, Ctx>::of(c) } -> std::same_as<S&>;
};
template <class R, class Ctx>
concept MonadReader = MonadState<R, Ctx> || requires(const Ctx& c) {
  { ReaderOf<R, Ctx>::of(c) } -> std::convertible_to<const R&>;
};

template <class S, class Ctx>
requires MonadState<S, Ctx>
[[nodiscard]] S get(Ctx& c) {
  return StateOf<S, Ctx>::of(c);
}
template <class S, class Ctx>
requires MonadState<S, Ctx>
void put(Ctx& c, S s) {
  StateOf<S, Ctx>::of(c) = std::move(s);
}
template <class R, class Ctx>
requires MonadReader<R, Ctx>
[[nodiscard]] const R& ask(Ctx& c) {
  if constexpr (MonadState<R, Ctx>)
    return StateOf<R, Ctx>::of(c);
  else
    return ReaderOf<R, Ctx>::of(c);
}
template <class R, class Ctx, class F>
requires MonadReader<R, Ctx>
[[nodiscard]] decltype(auto) asks(Ctx& c, F&& f) {
  return std::forward<F>(f)(ask<R>(c));
}
template <class S, class Ctx, class F>
requires MonadState<S, Ctx>
[[nodiscard]] decltype(auto) gets(Ctx& c, F&& f) {
  return std::forward<F>(f)(StateOf<S, Ctx>::of(c));
}
template <class S, class Ctx, class F>
requires MonadState<S, Ctx>
void modify(Ctx& c, F&& f) {
  S& s = StateOf<S, Ctx>::of(c);
  s = std::forward<F>(f)(std::as_const(s));
}
// f of the state gives (result, new state); the new state is kept, the
// result given back. f runs once.
template <class S, class Ctx, class F>
requires MonadState<S, Ctx>
[[nodiscard]] auto update(Ctx& c, F&& f) {
  S& s = StateOf<S, Ctx>::of(c);
  auto [result, next] = std::forward<F>(f)(std::as_const(s));
  s = std::move(next);
  return result;
}
// The first action's value, or else the fallback's; the fallback runs only
// when the first gives none.
template <class A, class B>
[[nodiscard]] auto orElse(A&& first, B&& fallback) {
  auto v = std::forward<A>(first)();
  if (v) return std::move(*v);
  return std::forward<B>(fallback)();
}

}  // namespace System::Console::Promptly::Monads
