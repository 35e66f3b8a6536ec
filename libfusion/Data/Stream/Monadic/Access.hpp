// Reading single elements of a stream, and cutting and joining streams.
#pragma once

#include <optional>
#include <utility>
#include <variant>

#include <Data/Stream/Monadic/Core.hpp>
#include <Data/Stream/Monadic/Errors.hpp>

namespace Data::Stream::Monadic {

// ---------------------------------------------------------------- Readers

// The first element; "empty stream" when there is none.
template <AStream Str>
[[nodiscard]] auto head(const Kern::CallStack& cs, const Str& s) {
  using M = typename Str::monad_type;
  using T = ElemOf<Str>;
  // drive passes over Skips by itself, so the element callback runs for the first Yield and its
  // result ends the loop. The end callback is reached when the stream is Done before that.
  return detail::drive<T>(
      s, [](auto&& x) -> detail::Stop<M, T> { return ret<M>(std::move(x)); },
      [&cs]() -> Act<M, T> { detail::emptyStreamAt(cs, 267, 27, 32); });
}

// The last element; "empty stream" when there is none.
template <AStream Str>
[[nodiscard]] auto last(const Kern::CallStack& cs, const Str& s) {
  using M = typename Str::monad_type;
  using T = ElemOf<Str>;
  // Declared outside the callbacks because both use it: one overwrites it per element, the other
  // reads it once the stream is Done. An early exit of the context returns from drive directly, so
  // the empty check below is then not run.
  std::optional<T> held;
  return detail::drive<T>(
      s,
      [&held](auto&& x) -> detail::Stop<M, T> {
        // emplace rebuilds the value in place, so the element type need not be assignable.
        held.emplace(std::move(x));
        return std::nullopt;
      },
      [&]() -> Act<M, T> {
        if (!held) detail::emptyStreamAt(cs, 282, 27, 32);
        return ret<M>(std::move(*held));
      });
}

// !! : the element at position i (from 0). A negative i fails before any step.
template <AStream Str>
[[nodiscard]] auto at(const Kern::CallStack& cs, const Str& s, Int i) {
  using M = typename Str::monad_type;
  using T = ElemOf<Str>;
  // This check runs when at is called, whatever the context. Without it a negative i would count
  // away from 0, the whole stream would be stepped, and the failure would be reported as an empty
  // stream.
  if (i < 0) detail::negativeIndex(cs, i);
  return detail::drive<T>(
      s,
      [&i](auto&& x) -> detail::Stop<M, T> {
        // i is this call's own copy and counts the elements still to pass. For i = 2 the first two
        // elements lower it to 1 and then 0, and the third is returned.
        if (i == 0) return ret<M>(std::move(x));
        --i;
        return std::nullopt;
      },
      [&cs]() -> Act<M, T> { detail::emptyStreamAt(cs, 307, 39, 44); });
}

// !? : the element at position i, or nothing. A negative i steps the whole stream.
template <AStream Str>
[[nodiscard]] auto atMaybe(const Str& s, Int i) {
  using M = typename Str::monad_type;
  using R = std::optional<ElemOf<Str>>;
  // The result is an action giving an optional, so the two kinds of absence stay apart. In the
  // optional context an empty outer value means the stream's context exited early, while an empty
  // inner one means there was no element at position i.
  return detail::drive<R>(
      s,
      [&i](auto&& x) -> detail::Stop<M, R> {
        // ret takes the action's type from its argument, so the element is wrapped in R first;
        // passing it bare would give an action of the element type.
        if (i == 0) return ret<M>(R(std::move(x)));
        --i;
        return std::nullopt;
      },
      [] { return ret<M>(R()); });
}

// Whether the stream has no element; stops at the first one.
template <AStream Str>
[[nodiscard]] auto null(const Str& s) {
  using M = typename Str::monad_type;
  // The steps up to the first element run with their effects. s itself does not advance, so a
  // later consumer starts from the initial state and runs those effects again.
  return detail::drive<bool>(
      s, [](auto&&) -> detail::Stop<M, bool> { return ret<M>(false); }, [] { return ret<M>(true); });
}

// ---------------------------------------------------------------- Transformers

// Without its last element: each element is held back one step.
template <AStream Str>
[[nodiscard]] auto init(const Kern::CallStack& cs, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = std::pair<detail::Held<T>, S>;
  using Out = Step<T, St>;
  // The state pairs the held element with the input's state. Over 1, 2, 3 the steps are Skip
  // (holding 1), Yield 1 (holding 2), Yield 2 (holding 3), Done, and 3 is dropped. cs is captured
  // by value because the step runs after init has returned.
  return detail::wrap<M>(std::move(s.step), St(std::nullopt, std::move(s.state)),
                         [cs](const auto& inner, const St& st) {
                           return detail::bind<M>(inner(st.second), [&](auto&& o) {
                             if (o.isYield()) {
                               St next(std::move(o.yield().element), std::move(o.yield().state));
                               // The held element is copied, not moved, because st is const and
                               // the same state may be stepped again.
                               if (st.first) return ret<M>(Out(Yield<T, St>{*st.first, std::move(next)}));
                               return ret<M>(Out(Skip<St>{std::move(next)}));
                             }
                             // An input Skip must carry the held element along, or it would be
                             // lost from the output.
                             if (o.isSkip()) return ret<M>(Out(Skip<St>{St(st.first, std::move(o.skip().state))}));
                             // Nothing held at Done means the input had no element. The failure
                             // therefore arises when the stream is stepped, not when init is
                             // called.
                             if (!st.first) detail::emptyStreamAt(cs, 346, 44, 49);
                             return ret<M>(Out(Done{}));
                           });
                         });
}

// Without its first element.
template <AStream Str>
[[nodiscard]] auto tail(const Kern::CallStack& cs, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = std::pair<bool, S>;  // after the first element?
  using Out = Step<T, St>;
  return detail::wrap<M>(std::move(s.step), St(false, std::move(s.state)), [cs](const auto& inner, const St& st) {
    return detail::bind<M>(inner(st.second), [&](auto&& o) {
      if (o.isYield()) {
        // The new state is marked true for every Yield, while the test below reads the old flag,
        // so the first element becomes a Skip and later ones pass through.
        St next(true, std::move(o.yield().state));
        if (st.first) return ret<M>(Out(Yield<T, St>{std::move(o.yield().element), std::move(next)}));
        return ret<M>(Out(Skip<St>{std::move(next)}));
      }
      // The flag is kept as it was: a Skip of the input does not count as the first element.
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St(st.first, std::move(o.skip().state))}));
      if (!st.first) detail::emptyStreamAt(cs, 366, 41, 46);
      return ret<M>(Out(Done{}));
    });
  });
}

namespace detail {
// The state of drop: the input's state and, while dropping, the count left.
template <class S>
struct DropState {
  S state;
  // Starts true and is cleared by the one Skip that ends the dropping; afterwards the count is no
  // longer consulted.
  bool dropping;
  // Meaningful while dropping is true, and set to 0 after that.
  Int remaining;
};
}  // namespace detail

// Without its first n elements. While a count remains each step drops one
// element; when it reaches 0 (or was 0 or less) one Skip ends the dropping.
template <AStream Str>
[[nodiscard]] auto drop(Int n, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = detail::DropState<S>;
  using Out = Step<T, St>;
  // With n = 2 over a, b, c the steps are Skip (1 left), Skip (0 left), Skip (dropping ends),
  // Yield c, Done.
  return detail::wrap<M>(std::move(s.step), St{std::move(s.state), true, n}, [](const auto& inner, const St& st) {
    // This step does not step the input; it copies the input's state into the new phase. A
    // negative n takes this path at once, so nothing is dropped.
    if (st.dropping && st.remaining <= 0) return ret<M>(Out(Skip<St>{St{st.state, false, 0}}));
    return detail::bind<M>(inner(st.state), [&st](auto&& o) {
      if (o.isYield()) {
        if (st.dropping) return ret<M>(Out(Skip<St>{St{std::move(o.yield().state), true, st.remaining - 1}}));
        return ret<M>(Out(Yield<T, St>{std::move(o.yield().element), St{std::move(o.yield().state), false, 0}}));
      }
      // Input Skips leave the count alone, since n counts elements and not steps.
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St{std::move(o.skip().state), st.dropping, st.remaining}}));
      // An input with fewer than n elements just ends here, without a failure.
      return ret<M>(Out(Done{}));
    });
  });
}

// At most the first n elements; the input is not stepped after the n-th.
template <AStream Str>
[[nodiscard]] auto take(Int n, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = std::pair<S, Int>;
  using Out = Step<T, St>;
  // The count runs up from 0 to n. With n = 2 over a, b, c it is 1 after a and 2 after b, and the
  // next step gives Done without asking for c.
  return detail::wrap<M>(std::move(s.step), St(std::move(s.state), 0), [n](const auto& inner, const St& st) {
    // Tested before the input is stepped, so n of 0 or less runs none of the input's effects, and
    // an endless input is cut off.
    if (st.second >= n) return ret<M>(Out(Done{}));
    return detail::bind<M>(inner(st.first), [&st](auto&& o) {
      if (o.isYield())
        return ret<M>(Out(Yield<T, St>{std::move(o.yield().element), St(std::move(o.yield().state), st.second + 1)}));
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::move(o.skip().state), st.second)}));
      return ret<M>(Out(Done{}));
    });
  });
}

// take n of drop i: the take test comes first.
template <AStream Str>
[[nodiscard]] auto slice(Int i, Int n, Str s) {
  // Because take is outermost, n of 0 or less ends the stream before anything is dropped. The
  // Skips that drop gives pass through take uncounted: i = 1 and n = 2 over a, b, c, d gives b, c.
  return take(n, drop(i, std::move(s)));
}

namespace detail {
// The phase of cons and snoc around the input: whether x is still to come.
struct Pending {
  // When false, x has been yielded: cons then moves on to the input, and snoc is Done.
  bool first;
};
}  // namespace detail

// x, one Skip into the input, then the input.
template <class T, AStream Str>
[[nodiscard]] auto cons(T x, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  // The types must match exactly, with no conversion: a plain int literal before a stream of Int
  // is rejected, and Int{1} is accepted.
  static_assert(std::is_same_v<T, ElemOf<Str>>, "cons: x has the stream's element type");
  using St = std::variant<detail::Pending, S>;
  using Out = Step<T, St>;
  // The stream starts in the Pending phase, so the input's initial state is kept beside its step
  // function until it is needed. The alternatives are chosen by index, which stays unambiguous
  // whatever type S is.
  return detail::wrap<M>(std::pair(std::move(s.step), s.state), St(std::in_place_index<0>, detail::Pending{true}),
                         [x = std::move(x)](const auto& inner, const St& st) {
                           if (st.index() == 0) {
                             if (std::get<0>(st).first)
                               return ret<M>(Out(Yield<T, St>{x, St(std::in_place_index<0>, detail::Pending{false})}));
                             // A step has to report something, and the input has not been stepped
                             // yet, so the change of phase is a Skip. The initial state is copied
                             // because the step callable is const and may be run from the start
                             // again.
                             return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, inner.second)}));
                           }
                           return detail::bind<M>(inner.first(std::get<1>(st)), [](auto&& o) {
                             if (o.isYield())
                               return ret<M>(Out(Yield<T, St>{std::move(o.yield().element),
                                                              St(std::in_place_index<1>, std::move(o.yield().state))}));
                             if (o.isSkip())
                               return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, std::move(o.skip().state))}));
                             return ret<M>(Out(Done{}));
                           });
                         });
}

// The input, one Skip at its end, then x.
template <AStream Str, class T>
[[nodiscard]] auto snoc(Str s, T x) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  static_assert(std::is_same_v<T, ElemOf<Str>>, "snoc: x has the stream's element type");
  using St = std::variant<S, detail::Pending>;
  using Out = Step<T, St>;
  // The phases are in the reverse order of cons: index 0 is the input, index 1 is x. The input's
  // state is the starting state here, so no second copy is kept.
  return detail::wrap<M>(std::move(s.step), St(std::in_place_index<0>, std::move(s.state)),
                         [x = std::move(x)](const auto& inner, const St& st) {
                           if (st.index() == 1) {
                             if (std::get<1>(st).first)
                               return ret<M>(Out(Yield<T, St>{x, St(std::in_place_index<1>, detail::Pending{false})}));
                             return ret<M>(Out(Done{}));
                           }
                           return detail::bind<M>(inner(std::get<0>(st)), [](auto&& o) {
                             if (o.isYield())
                               return ret<M>(Out(Yield<T, St>{std::move(o.yield().element),
                                                              St(std::in_place_index<0>, std::move(o.yield().state))}));
                             if (o.isSkip())
                               return ret<M>(Out(Skip<St>{St(std::in_place_index<0>, std::move(o.skip().state))}));
                             // The input's Done becomes a Skip into the x phase, and the next step
                             // yields x. An input that never ends never gets there.
                             return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, detail::Pending{true})}));
                           });
                         });
}

// ++ : the first stream's elements, one Skip, then the second's.
template <AStream Str1, AStream Str2>
[[nodiscard]] auto append(Str1 s1, Str2 s2) {
  using M = typename Str1::monad_type;
  // One bind over M handles the steps of both streams, so an early exit in the first ends the
  // whole and the second is never started.
  static_assert(std::is_same_v<M, typename Str2::monad_type>, "append: both streams run in one context");
  using T = ElemOf<Str1>;
  static_assert(std::is_same_v<T, ElemOf<Str2>>, "append: both streams have one element type");
  using S1 = typename Str1::state_type;
  using S2 = typename Str2::state_type;
  using St = std::variant<S1, S2>;
  using Out = Step<T, St>;
  // The second stream's initial state travels with its step function, because the running state
  // holds one stream's state at a time.
  auto steps = std::pair(std::move(s1.step), std::pair(std::move(s2.step), std::move(s2.state)));
  return detail::wrap<M>(
      std::move(steps), St(std::in_place_index<0>, std::move(s1.state)), [](const auto& inner, const St& st) {
        // Rewraps an input outcome as an output step. index is the in_place_index tag of the
        // stream that was stepped, so the next state returns to the same alternative.
        auto pass = [](auto index, auto&& o) {
          if (o.isYield())
            return ret<M>(Out(Yield<T, St>{std::move(o.yield().element), St(index, std::move(o.yield().state))}));
          if (o.isSkip()) return ret<M>(Out(Skip<St>{St(index, std::move(o.skip().state))}));
          return ret<M>(Out(Done{}));
        };
        if (st.index() == 0)
          return detail::bind<M>(inner.first(std::get<0>(st)), [&](auto&& o) {
            // Caught before pass, which would end the whole stream here. For 1 followed by 2 the
            // steps are Yield 1, Skip, Yield 2, Done; an empty first stream gives the Skip as soon
            // as it is Done.
            if (o.isDone()) return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, inner.second.second)}));
            return pass(std::in_place_index<0>, std::move(o));
          });
        // Here Done goes through pass unchanged, and the end of the second stream is the end of
        // the result.
        return detail::bind<M>(inner.second.first(std::get<1>(st)),
                               [&](auto&& o) { return pass(std::in_place_index<1>, std::move(o)); });
      });
}

}  // namespace Data::Stream::Monadic
