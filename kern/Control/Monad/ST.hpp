// The state threads of the platform: the I/O context, the local state
// thread ST<S> with its tag, and the lazy state thread, with runST.
//
// What separates the contexts is the state type: `StateOf<M>` is `RealWorld`
// for `IO` and the thread's own tag for `ST<S>`. Every mutable structure of
// a thread carries it, so one of one thread cannot be handed to code of
// another, and `runST` rejects, at compile time, a result whose type
// mentions its thread's tag.
#pragma once

#include <Kern/Lazy.hpp>
#include <Kern/Ref.hpp>

#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Control::Monad::ST {

// The state type of the I/O context.
struct RealWorld {};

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

// The lazy state thread. A context is a handle to the thread's current state
// box; copies name the same thread. Issuing a step defers it: its result and
// the new state box are deferred values, and demanding either first demands
// the previous box (so every earlier step runs, once and in order) and then
// runs the step. Demands follow the chain of boxes iteratively, so a thread
// of any length is run without deep recursion.
//
// An action of a lazy thread is a callable taking the thread (const
// LazyST<S>&) that issues steps on it; a raw action is, as elsewhere, a
// callable taking a State<S> token, here run when demanded. A step must not
// issue steps on, or demand the state of, the thread it belongs to.
using Unit = std::monostate;

template <class S>
class LazyST {
 public:
  using state_type = S;
  static constexpr bool prim_base = true;

  // A thread whose state box is evaluated: nothing is pending.
  LazyST() : rec_(Kern::makeRef<Rec>()) {}

  // The current state box; demanding it runs every step issued so far.
  const Kern::Lazy<Unit>& stateBox() const noexcept { return rec_->box; }
  void forceState() const { rec_->box.value(); }

  // Issues the raw action f as the next step: the deferred result of f (a
  // step yielding nothing gives Unit; a deferred result is continued with,
  // not wrapped again).
  template <class F>
  requires std::invocable < std::decay_t<F>
  &, State < S >> auto step(F&& f) const {
    using R = std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&, State<S>>>;
    using V = std::conditional_t<std::is_void_v<R>, Unit, R>;
    Kern::Lazy<V> cell = rec_->box.map([g = std::forward<F>(f)](const Unit&) mutable -> V {
      if constexpr (std::is_void_v<R>) {
        std::invoke(g, State<S>{});
        return Unit{};
      } else {
        return std::invoke(g, State<S>{});
      }
    });
    rec_->box = cell.map([](const V&) { return Unit{}; });
    if constexpr (Kern::IsLazy<V>::value) {
      using X = typename V::value_type;
      return Kern::Lazy<X>::defer([cell]() -> Kern::Lazy<X> { return cell.value(); });
    } else {
      return cell;
    }
  }

 private:
  struct Rec : Kern::RefCounted {
    Kern::Lazy<Unit> box = Kern::Lazy<Unit>::pure(Unit{});
  };
  Kern::Ref<Rec> rec_;
};

template <class M>
struct IsLazyST : std::false_type {};
template <class S>
struct IsLazyST<LazyST<S>> : std::true_type {};

template <class M>
inline constexpr bool isLazyST = IsLazyST<std::remove_cvref_t<M>>::value;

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

// runST of the lazy thread: runs f on a fresh lazy thread and yields its
// result without demanding the thread's final state, so only the steps that
// the result needs ever run (when it is demanded).
template <class F>
auto runLazyST(F&& f) {
  struct Thread {};
  using R = std::invoke_result_t<F, const LazyST<Thread>&>;
  static_assert(!MentionsState<std::remove_cvref_t<R>, Thread>::value,
                "runLazyST: the result would carry the state thread's mutable state out of it");
  LazyST<Thread> t;
  return std::invoke(std::forward<F>(f), std::as_const(t));
}

}  // namespace Control::Monad::ST
