// Choosing elements, and replacing each element by an inner stream. A
// dropped element becomes a Skip, so every input step is answered by one
// output step (dropWhile and the nesting operations add the steps their
// comments give).
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <Data/Stream/Monadic/Core.hpp>

namespace Data::Stream::Monadic {

namespace detail {
// An element passes when the action p x gives true; a failing one is
// skipped, or (EndOnFail) ends the stream without stepping the input again.
template <bool EndOnFail, class P, AStream Str>
auto testEach(P p, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using Out = Step<T, S>;
  return keepState<T>(std::move(s), [p = std::move(p)](T&& x, S&& next) {
    return bind<M>(p(x), [&](auto&& pass) {
      if (Kern::whnf(pass)) return ret<M>(Out(Yield<T, S>{std::move(x), std::move(next)}));
      if constexpr (EndOnFail)
        return ret<M>(Out(Done{}));
      else
        return ret<M>(Out(Skip<S>{std::move(next)}));
    });
  });
}
}  // namespace detail

// The elements for which the action p x gives true.
template <class P, AStream Str>
[[nodiscard]] auto filterM(P p, Str s) {
  return detail::testEach<false>(std::move(p), std::move(s));
}
template <class P, AStream Str>
[[nodiscard]] auto filter(P p, Str s) {
  return filterM(detail::returning<typename Str::monad_type>(std::move(p)), std::move(s));
}

// The longest prefix whose elements pass p; the failing element ends it.
template <class P, AStream Str>
[[nodiscard]] auto takeWhileM(P p, Str s) {
  return detail::testEach<true>(std::move(p), std::move(s));
}
template <class P, AStream Str>
[[nodiscard]] auto takeWhile(P p, Str s) {
  return takeWhileM(detail::returning<typename Str::monad_type>(std::move(p)), std::move(s));
}

namespace detail {
// The step for an optional result: Skip when absent.
template <class M, class S, class R>
auto presentOrSkip(R&& r, S&& next) {
  using U = typename std::remove_cvref_t<R>::value_type;
  using Out = Step<U, S>;
  if (r) return ret<M>(Out(Yield<U, S>{std::move(*r), std::move(next)}));
  return ret<M>(Out(Skip<S>{std::move(next)}));
}
}  // namespace detail

// The present results of the action f x.
template <class F, AStream Str>
[[nodiscard]] auto mapMaybeM(F f, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using U = typename detail::ActValue<M, std::invoke_result_t<const F&, T>>::value_type;
  return detail::keepState<U>(std::move(s), [f = std::move(f)](T&& x, S&& next) {
    return detail::bind<M>(f(std::move(x)),
                           [&next](auto&& r) { return detail::presentOrSkip<M>(std::move(r), std::move(next)); });
  });
}

// The present results of f x; no action runs for the element.
template <class F, AStream Str>
[[nodiscard]] auto mapMaybe(F f, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using U = typename std::invoke_result_t<const F&, T>::value_type;
  return detail::keepState<U>(std::move(s), [f = std::move(f)](T&& x, S&& next) {
    return detail::presentOrSkip<M>(f(std::move(x)), std::move(next));
  });
}

// The present values of a stream of optional values.
template <AStream Str>
[[nodiscard]] auto catMaybes(Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using U = typename T::value_type;
  return detail::keepState<U>(std::move(s),
                              [](T&& v, S&& next) { return detail::presentOrSkip<M>(std::move(v), std::move(next)); });
}

// The states of dropWhile, constructors in this order.
template <class S>
struct DropWhile_Drop {
  S state;
};
template <class T, class S>
struct DropWhile_Yield {
  T element;
  S state;
};
template <class S>
struct DropWhile_Next {
  S state;
};
template <class T, class S>
using DropWhile = std::variant<DropWhile_Drop<S>, DropWhile_Yield<T, S>, DropWhile_Next<S>>;

// The input after its longest prefix passing p. Each element passed on
// costs a Skip (into DropWhile_Yield) and the Yield; p is not called after
// the first element that fails it.
template <class P, AStream Str>
[[nodiscard]] auto dropWhileM(P p, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = DropWhile<T, S>;
  using Out = Step<T, St>;
  return detail::wrap<M>(
      std::move(s.step), St(DropWhile_Drop<S>{std::move(s.state)}),
      [p = std::move(p)](const auto& inner, const St& st) -> Act<M, Out> {
        if (const auto* y = std::get_if<1>(&st))
          return ret<M>(Out(Yield<T, St>{y->element, St(DropWhile_Next<S>{y->state})}));
        if (const auto* d = std::get_if<0>(&st))
          return detail::bind<M>(inner(d->state), [&p](auto&& o) -> Act<M, Out> {
            if (o.isYield())
              return detail::bind<M>(p(o.yield().element), [&o](auto&& dropping) {
                auto y = o.yield();
                if (Kern::whnf(dropping)) return ret<M>(Out(Skip<St>{St(DropWhile_Drop<S>{std::move(y.state)})}));
                return ret<M>(Out(Skip<St>{St(DropWhile_Yield<T, S>{std::move(y.element), std::move(y.state)})}));
              });
            if (o.isSkip()) return ret<M>(Out(Skip<St>{St(DropWhile_Drop<S>{std::move(o.skip().state)})}));
            return ret<M>(Out(Done{}));
          });
        return detail::bind<M>(inner(std::get<2>(st).state), [](auto&& o) {
          if (o.isYield())
            return ret<M>(
                Out(Skip<St>{St(DropWhile_Yield<T, S>{std::move(o.yield().element), std::move(o.yield().state)})}));
          if (o.isSkip()) return ret<M>(Out(Skip<St>{St(DropWhile_Next<S>{std::move(o.skip().state)})}));
          return ret<M>(Out(Done{}));
        });
      });
}
template <class P, AStream Str>
[[nodiscard]] auto dropWhile(P p, Str s) {
  return dropWhileM(detail::returning<typename Str::monad_type>(std::move(p)), std::move(s));
}

// Without consecutive repeats: an element equal (==, the new element first)
// to the last one yielded is skipped.
template <AStream Str>
[[nodiscard]] auto uniq(Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = std::pair<detail::Held<T>, S>;
  using Out = Step<T, St>;
  return detail::wrap<M>(std::move(s.step), St(std::nullopt, std::move(s.state)), [](const auto& inner, const St& st) {
    return detail::bind<M>(inner(st.second), [&st](auto&& o) {
      if (o.isYield()) {
        auto y = o.yield();
        if (st.first && y.element == *st.first) return ret<M>(Out(Skip<St>{St(st.first, std::move(y.state))}));
        return ret<M>(Out(Yield<T, St>{y.element, St(y.element, std::move(y.state))}));
      }
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St(st.first, std::move(o.skip().state))}));
      return ret<M>(Out(Done{}));
    });
  });
}

// The elements of the inner stream of each outer element: mk a gives the
// inner state (forced at once), istep steps it. An outer Yield becomes the
// Skip that enters the inner stream, an inner Done the Skip back.
template <class Mk, class IStep, AStream Str>
[[nodiscard]] auto flatten(Mk mk, IStep istep, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using U = detail::ActValue<M, std::invoke_result_t<const Mk&, T>>;
  using IS = detail::ActValue<M, std::invoke_result_t<const IStep&, const U&>>;
  using B = typename IS::element_type;
  using St = std::variant<S, std::pair<U, S>>;
  using Out = Step<B, St>;
  return detail::wrap<M>(
      std::move(s.step), St(std::in_place_index<0>, std::move(s.state)),
      [mk = std::move(mk), istep = std::move(istep)](const auto& inner, const St& st) -> Act<M, Out> {
        if (st.index() == 0)
          return detail::bind<M>(inner(std::get<0>(st)), [&mk](auto&& o) -> Act<M, Out> {
            if (o.isYield())
              return detail::bind<M>(mk(std::move(o.yield().element)), [&o](auto&& u) {
                Kern::whnf(u);
                return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, std::move(u), std::move(o.yield().state))}));
              });
            if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::in_place_index<0>, std::move(o.skip().state))}));
            return ret<M>(Out(Done{}));
          });
        const U& u = std::get<1>(st).first;
        const S& t = std::get<1>(st).second;
        return detail::bind<M>(istep(u), [&t](auto&& o) {
          if (o.isYield())
            return ret<M>(Out(
                Yield<B, St>{std::move(o.yield().element), St(std::in_place_index<1>, std::move(o.yield().state), t)}));
          if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::in_place_index<1>, std::move(o.skip().state), t)}));
          return ret<M>(Out(Skip<St>{St(std::in_place_index<0>, t)}));
        });
      });
}

namespace detail {

// The outer state alone (no inner stream), or the inner stream with the
// outer state to resume.
template <class In, class S>
struct ConcatState {
  Held<In> in;
  S outer;
};

template <class M, class S, class In, class OuterStep, class F>
struct ConcatMapStep {
  using St = ConcatState<In, S>;
  using B = ElemOf<In>;
  using Out = Step<B, St>;
  OuterStep outerStep;
  F f;

  Act<M, Out> operator()(const St& st) const {
    if (!st.in)
      return bind<M>(outerStep(st.outer), [this](auto&& o) -> Act<M, Out> {
        if (o.isYield())
          return bind<M>(f(std::move(o.yield().element)), [&o](auto&& in) {
            return ret<M>(Out(Skip<St>{St{In(std::move(in)), std::move(o.yield().state)}}));
          });
        if (o.isSkip()) return ret<M>(Out(Skip<St>{St{std::nullopt, std::move(o.skip().state)}}));
        return ret<M>(Out(Done{}));
      });
    const In& in = *st.in;
    return bind<M>(in.step(in.state), [&](auto&& o) {
      if (o.isYield())
        return ret<M>(
            Out(Yield<B, St>{std::move(o.yield().element), St{In{in.step, std::move(o.yield().state)}, st.outer}}));
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St{In{in.step, std::move(o.skip().state)}, st.outer}}));
      return ret<M>(Out(Skip<St>{St{std::nullopt, st.outer}}));
    });
  }

  // The same elements after the same effects, each inner stream run as a
  // loop of its own.
  template <class R, class OnYield>
  std::optional<Act<M, R>> run(const St& st, OnYield& onYield) const {
    using C = Context<M>;
    if (st.in) {
      if (auto r = runFrom<R>(*st.in, st.in->state, onYield)) return r;
    }
    Cursor<S> t(st.outer);
    if constexpr (SureYields<OuterStep, S>) {
      for (std::uint64_t k = outerStep.sureYields(t.get()); k > 0; --k) {
        auto y = outerStep.yieldAt(t.get());
        auto made = f(std::move(y.element));
        t.set(std::move(y.state));
        const In& in = C::get(made);
        if (auto r = runFrom<R>(in, in.state, onYield)) return r;
      }
    }
    for (;;) {
      auto a = outerStep(t.get());
      auto& o = C::get(a);
      if (o.isDone()) return std::nullopt;
      if (o.isSkip()) {
        t.set(std::move(o.skip().state));
        continue;
      }
      auto made = f(std::move(o.yield().element));
      t.set(std::move(o.yield().state));
      const In& in = C::get(made);
      if (auto r = runFrom<R>(in, in.state, onYield)) return r;
    }
  }
};

}  // namespace detail

// The concatenation of the streams that the action f a gives. The inner
// streams are of f's one result type (erase() them for streams of mixed
// kinds); each is kept as given until the next step starts on it.
template <class F, AStream Str>
[[nodiscard]] auto concatMapM(F f, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using In = detail::ActValue<M, std::invoke_result_t<const F&, T>>;
  static_assert(std::is_same_v<typename In::monad_type, M>, "concatMap: the inner streams run in the outer context");
  using Fn = detail::ConcatMapStep<M, S, In, typename Str::step_type, F>;
  return makeStream<M>(Fn{std::move(s.step), std::move(f)},
                       detail::ConcatState<In, S>{std::nullopt, std::move(s.state)});
}
template <class F, AStream Str>
[[nodiscard]] auto concatMap(F f, Str s) {
  return concatMapM(detail::returning<typename Str::monad_type>(std::move(f)), std::move(s));
}

}  // namespace Data::Stream::Monadic
