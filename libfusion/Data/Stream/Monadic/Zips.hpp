// Walking streams side by side, and numbering the elements of one. Each step
// of a zip steps exactly one input, in argument order; an element taken from
// any input but the last is held in a pending slot and answered by a Skip.
// The first Done of any input ends the zip, dropping what is pending.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Data/Stream/Monadic/Core.hpp>
#include <Data/Stream/Monadic/Errors.hpp>

namespace Data::Stream::Monadic {

namespace detail {

template <class S1, class S2, class T1>
struct Zip2State {
  S1 a;
  S2 b;
  Held<T1> x;  // pending element of the first input
};

template <class S1, class S2, class S3, class T1, class T2>
struct Zip3State {
  S1 a;
  S2 b;
  S3 c;
  Held<T1> x;  // pending elements of the first and second inputs
  Held<T2> y;
};

template <class... Str>
inline constexpr bool oneContext =
    (std::is_same_v<typename Str::monad_type, typename std::tuple_element_t<0, std::tuple<Str...>>::monad_type> && ...);

// The pure combining function as an action: return of f x y ..., deferred
// when any element is a Lazy.
template <class M, class F>
auto returnApplied(F f) {
  return [f = std::move(f)](auto&&... a) {
    using R = Kern::DeferredIf<Kern::anyLazy<std::remove_cvref_t<decltype(a)>...>,
                               std::invoke_result_t<const F&, decltype(a)...>>;
    return ret<M>(Kern::deferTo<R>(f, std::forward<decltype(a)>(a)...));
  };
}

template <class M>
inline constexpr auto returnPair = [](auto&& x, auto&& y) {
  return ret<M>(std::pair<std::remove_cvref_t<decltype(x)>, std::remove_cvref_t<decltype(y)>>(
      std::forward<decltype(x)>(x), std::forward<decltype(y)>(y)));
};

template <class M>
inline constexpr auto returnTuple = [](auto&&... a) {
  return ret<M>(std::tuple<std::remove_cvref_t<decltype(a)>...>(std::forward<decltype(a)>(a)...));
};

}  // namespace detail

namespace detail {

template <class M, class S1, class S2, class T1, class R, class Step1, class Step2, class F>
struct ZipWithStep {
  using St = Zip2State<S1, S2, T1>;
  using Out = Step<R, St>;
  Step1 step1;
  Step2 step2;
  F f;

  Act<M, Out> operator()(const St& st) const {
    if (!st.x)
      return bind<M>(step1(st.a), [&st](auto&& o) {
        if (o.isYield())
          return ret<M>(Out(Skip<St>{St{std::move(o.yield().state), st.b, std::move(o.yield().element)}}));
        if (o.isSkip()) return ret<M>(Out(Skip<St>{St{std::move(o.skip().state), st.b, std::nullopt}}));
        return ret<M>(Out(Done{}));
      });
    return bind<M>(step2(st.b), [&](auto&& o) -> Act<M, Out> {
      if (o.isYield())
        return bind<M>(f(*st.x, std::move(o.yield().element)), [&](auto&& z) {
          return ret<M>(Out(Yield<R, St>{std::move(z), St{st.a, std::move(o.yield().state), std::nullopt}}));
        });
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St{st.a, std::move(o.skip().state), st.x}}));
      return ret<M>(Out(Done{}));
    });
  }

  // The same elements after the same effects, without the steps that only
  // take an element of the first input: a loop over both inputs.
  template <class RR, class OnYield>
  std::optional<Act<M, RR>> run(const St& st, OnYield& onYield) const {
    using C = Context<M>;
    Cursor<S1> a(st.a);
    Cursor<S2> b(st.b);
    Held<T1> x = st.x;
    if constexpr (SureYields<Step1, S1> && SureYields<Step2, S2>) {
      // Both inputs yield for as many steps as the smaller count: one
      // counted loop, no test of either input's end.
      if (!x) {
        for (std::uint64_t k = std::min(step1.sureYields(a.get()), step2.sureYields(b.get())); k > 0; --k) {
          auto y1 = step1.yieldAt(a.get());
          auto y2 = step2.yieldAt(b.get());
          auto z = f(y1.element, std::move(y2.element));
          a.set(std::move(y1.state));
          b.set(std::move(y2.state));
          if (auto out = onYield(std::move(C::get(z)))) return out;
        }
      }
    }
    for (;;) {
      while (!x) {
        auto r = step1(a.get());
        auto& o = C::get(r);
        if (o.isDone()) return std::nullopt;
        if (o.isSkip()) {
          a.set(std::move(o.skip().state));
          continue;
        }
        x = Held<T1>(std::move(o.yield().element));
        a.set(std::move(o.yield().state));
      }
      for (;;) {
        auto r = step2(b.get());
        auto& o = C::get(r);
        if (o.isDone()) return std::nullopt;
        if (o.isSkip()) {
          b.set(std::move(o.skip().state));
          continue;
        }
        auto z = f(*x, std::move(o.yield().element));
        b.set(std::move(o.yield().state));
        x = Held<T1>();
        if (auto out = onYield(std::move(C::get(z)))) return out;
        break;
      }
    }
  }
};

}  // namespace detail

// The values of the action f x y for the elements x of s1 and y of s2.
template <class F, AStream Str1, AStream Str2>
[[nodiscard]] auto zipWithM(F f, Str1 s1, Str2 s2) {
  static_assert(detail::oneContext<Str1, Str2>, "zip: the streams run in one context");
  using M = typename Str1::monad_type;
  using S1 = typename Str1::state_type;
  using S2 = typename Str2::state_type;
  using T1 = ElemOf<Str1>;
  using T2 = ElemOf<Str2>;
  using R = detail::ActValue<M, std::invoke_result_t<const F&, const T1&, T2>>;
  using Fn = detail::ZipWithStep<M, S1, S2, T1, R, typename Str1::step_type, typename Str2::step_type, F>;
  return makeStream<M>(Fn{std::move(s1.step), std::move(s2.step), std::move(f)},
                       detail::Zip2State<S1, S2, T1>{std::move(s1.state), std::move(s2.state), std::nullopt});
}

// f x y, left to the consumer over Lazy elements.
template <class F, AStream Str1, AStream Str2>
[[nodiscard]] auto zipWith(F f, Str1 s1, Str2 s2) {
  return zipWithM(detail::returnApplied<typename Str1::monad_type>(std::move(f)), std::move(s1), std::move(s2));
}
template <AStream Str1, AStream Str2>
[[nodiscard]] auto zip(Str1 s1, Str2 s2) {
  return zipWithM(detail::returnPair<typename Str1::monad_type>, std::move(s1), std::move(s2));
}

// Runs the zip to its end for the effects of its steps and of f.
template <class F, AStream Str1, AStream Str2>
auto zipWithM_(F f, Str1 s1, Str2 s2) {
  using M = typename Str1::monad_type;
  return consume(
      zipWithM([f = std::move(f)](const auto& x,
                                  auto&& y) { return detail::runDiscarding<M>(f, x, std::forward<decltype(y)>(y)); },
               std::move(s1), std::move(s2)));
}

// Three inputs, one per step.
template <class F, AStream Str1, AStream Str2, AStream Str3>
[[nodiscard]] auto zipWith3M(F f, Str1 s1, Str2 s2, Str3 s3) {
  static_assert(detail::oneContext<Str1, Str2, Str3>, "zip: the streams run in one context");
  using M = typename Str1::monad_type;
  using T1 = ElemOf<Str1>;
  using T2 = ElemOf<Str2>;
  using T3 = ElemOf<Str3>;
  using R = detail::ActValue<M, std::invoke_result_t<const F&, const T1&, const T2&, T3>>;
  using St = detail::Zip3State<typename Str1::state_type, typename Str2::state_type, typename Str3::state_type, T1, T2>;
  using Out = Step<R, St>;
  auto steps = std::tuple(std::move(s1.step), std::move(s2.step), std::move(s3.step));
  return detail::wrap<M>(
      std::move(steps), St{std::move(s1.state), std::move(s2.state), std::move(s3.state), std::nullopt, std::nullopt},
      [f = std::move(f)](const auto& in, const St& st) -> Act<M, Out> {
        if (!st.x)
          return detail::bind<M>(std::get<0>(in)(st.a), [&st](auto&& o) {
            if (o.isYield())
              return ret<M>(Out(
                  Skip<St>{St{std::move(o.yield().state), st.b, st.c, std::move(o.yield().element), std::nullopt}}));
            if (o.isSkip())
              return ret<M>(Out(Skip<St>{St{std::move(o.skip().state), st.b, st.c, std::nullopt, std::nullopt}}));
            return ret<M>(Out(Done{}));
          });
        if (!st.y)
          return detail::bind<M>(std::get<1>(in)(st.b), [&st](auto&& o) {
            if (o.isYield())
              return ret<M>(
                  Out(Skip<St>{St{st.a, std::move(o.yield().state), st.c, st.x, std::move(o.yield().element)}}));
            if (o.isSkip()) return ret<M>(Out(Skip<St>{St{st.a, std::move(o.skip().state), st.c, st.x, std::nullopt}}));
            return ret<M>(Out(Done{}));
          });
        return detail::bind<M>(std::get<2>(in)(st.c), [&](auto&& o) -> Act<M, Out> {
          if (o.isYield())
            return detail::bind<M>(f(*st.x, *st.y, std::move(o.yield().element)), [&](auto&& w) {
              return ret<M>(Out(
                  Yield<R, St>{std::move(w), St{st.a, st.b, std::move(o.yield().state), std::nullopt, std::nullopt}}));
            });
          if (o.isSkip()) return ret<M>(Out(Skip<St>{St{st.a, st.b, std::move(o.skip().state), st.x, st.y}}));
          return ret<M>(Out(Done{}));
        });
      });
}
template <class F, AStream Str1, AStream Str2, AStream Str3>
[[nodiscard]] auto zipWith3(F f, Str1 s1, Str2 s2, Str3 s3) {
  return zipWith3M(detail::returnApplied<typename Str1::monad_type>(std::move(f)), std::move(s1), std::move(s2),
                   std::move(s3));
}
template <AStream Str1, AStream Str2, AStream Str3>
[[nodiscard]] auto zip3(Str1 s1, Str2 s2, Str3 s3) {
  return zipWith3M(detail::returnTuple<typename Str1::monad_type>, std::move(s1), std::move(s2), std::move(s3));
}

namespace detail {
// The wider zips: an outer two-input zip over narrower zips; the action gets
// the components of one tuple from each side, the first side's first.
template <class F>
auto spread(F f) {
  return [f = std::move(f)](const auto& left, auto&& right) {
    return std::apply(
        [&](const auto&... l) { return std::apply([&](const auto&... r) { return f(l..., r...); }, right); }, left);
  };
}
}  // namespace detail

template <class F, AStream S1, AStream S2, AStream S3, AStream S4>
[[nodiscard]] auto zipWith4M(F f, S1 s1, S2 s2, S3 s3, S4 s4) {
  return zipWithM(detail::spread(std::move(f)), zip(std::move(s1), std::move(s2)), zip(std::move(s3), std::move(s4)));
}
template <class F, AStream S1, AStream S2, AStream S3, AStream S4, AStream S5>
[[nodiscard]] auto zipWith5M(F f, S1 s1, S2 s2, S3 s3, S4 s4, S5 s5) {
  return zipWithM(detail::spread(std::move(f)), zip3(std::move(s1), std::move(s2), std::move(s3)),
                  zip(std::move(s4), std::move(s5)));
}
template <class F, AStream S1, AStream S2, AStream S3, AStream S4, AStream S5, AStream S6>
[[nodiscard]] auto zipWith6M(F f, S1 s1, S2 s2, S3 s3, S4 s4, S5 s5, S6 s6) {
  return zipWithM(detail::spread(std::move(f)), zip3(std::move(s1), std::move(s2), std::move(s3)),
                  zip3(std::move(s4), std::move(s5), std::move(s6)));
}
template <class F, AStream S1, AStream S2, AStream S3, AStream S4>
[[nodiscard]] auto zipWith4(F f, S1 s1, S2 s2, S3 s3, S4 s4) {
  return zipWith4M(detail::returnApplied<typename S1::monad_type>(std::move(f)), std::move(s1), std::move(s2),
                   std::move(s3), std::move(s4));
}
template <class F, AStream S1, AStream S2, AStream S3, AStream S4, AStream S5>
[[nodiscard]] auto zipWith5(F f, S1 s1, S2 s2, S3 s3, S4 s4, S5 s5) {
  return zipWith5M(detail::returnApplied<typename S1::monad_type>(std::move(f)), std::move(s1), std::move(s2),
                   std::move(s3), std::move(s4), std::move(s5));
}
template <class F, AStream S1, AStream S2, AStream S3, AStream S4, AStream S5, AStream S6>
[[nodiscard]] auto zipWith6(F f, S1 s1, S2 s2, S3 s3, S4 s4, S5 s5, S6 s6) {
  return zipWith6M(detail::returnApplied<typename S1::monad_type>(std::move(f)), std::move(s1), std::move(s2),
                   std::move(s3), std::move(s4), std::move(s5), std::move(s6));
}
template <AStream S1, AStream S2, AStream S3, AStream S4>
[[nodiscard]] auto zip4(S1 s1, S2 s2, S3 s3, S4 s4) {
  return zipWith4M(detail::returnTuple<typename S1::monad_type>, std::move(s1), std::move(s2), std::move(s3),
                   std::move(s4));
}
template <AStream S1, AStream S2, AStream S3, AStream S4, AStream S5>
[[nodiscard]] auto zip5(S1 s1, S2 s2, S3 s3, S4 s4, S5 s5) {
  return zipWith5M(detail::returnTuple<typename S1::monad_type>, std::move(s1), std::move(s2), std::move(s3),
                   std::move(s4), std::move(s5));
}
template <AStream S1, AStream S2, AStream S3, AStream S4, AStream S5, AStream S6>
[[nodiscard]] auto zip6(S1 s1, S2 s2, S3 s3, S4 s4, S5 s5, S6 s6) {
  return zipWith6M(detail::returnTuple<typename S1::monad_type>, std::move(s1), std::move(s2), std::move(s3),
                   std::move(s4), std::move(s5), std::move(s6));
}

namespace detail {
// Pairs (i, x) with the counter moved by Delta at each Yield: counting up
// the first element gets start, counting down start - 1.
template <int Delta, AStream Str>
auto numbered(Int start, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = std::pair<Int, ElemOf<Str>>;
  using St = std::pair<S, Int>;
  using Out = Step<T, St>;
  return wrap<M>(std::move(s.step), St(std::move(s.state), start), [](const auto& inner, const St& st) {
    return bind<M>(inner(st.first), [&st](auto&& o) {
      if (o.isYield()) {
        const Int i = st.second;
        // Counting down must not pass 0: a consumer writing at the index
        // would write outside the n places it was promised.
        if constexpr (Delta < 0) {
          if (i <= 0) indexedRBelowZero();
        }
        const Int index = Delta < 0 ? i - 1 : i;
        return ret<M>(
            Out(Yield<T, St>{T(index, std::move(o.yield().element)), St(std::move(o.yield().state), i + Delta)}));
      }
      if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::move(o.skip().state), st.second)}));
      return ret<M>(Out(Done{}));
    });
  });
}
}  // namespace detail

// Pairs (i, x), i counting yielded elements from 0.
template <AStream Str>
[[nodiscard]] auto indexed(Str s) {
  return detail::numbered<1>(0, std::move(s));
}

// Pairs (i, x), i counting down from n - 1: a stream of n elements is
// numbered n - 1 down to 0. An element beyond the n-th raises an ErrorCall
// at its step instead of being numbered below 0.
template <AStream Str>
[[nodiscard]] auto indexedR(Int n, Str s) {
  return detail::numbered<-1>(n, std::move(s));
}

}  // namespace Data::Stream::Monadic
