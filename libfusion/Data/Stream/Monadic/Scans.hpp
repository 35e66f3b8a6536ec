// Running accumulations. The combining function takes the accumulator
// first; the pure forms defer it over Lazy accumulators, the M forms run
// its action. A trailing Prime forces as each form says below.
#pragma once

#include <optional>
#include <utility>

#include <Data/Stream/Monadic/Access.hpp>
#include <Data/Stream/Monadic/Core.hpp>

namespace Data::Stream::Monadic {

namespace detail {

// The pure function as an action: return of the pending application.
template <class M, class A, class F>
auto pureCombine(F f) {
  return [f = std::move(f)](const A& acc, const auto& x) { return ret<M>(Kern::deferTo<A>(f, acc, x)); };
}

// prescanl (Post = false: yields the accumulator before each element) and
// postscanl (Post = true: the one after). Strict forces the held
// accumulator at the start of every step and, for postscanl, each new one
// before it is yielded.
template <bool Post, bool Strict, class FM, AStream Str, class A>
auto scanWith(FM fM, A w, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using St = std::pair<S, A>;
  using Out = Step<A, St>;
  if constexpr (Post && Strict) Kern::whnf(w);
  return wrap<M>(
      std::move(s.step), St(std::move(s.state), std::move(w)), [fM = std::move(fM)](const auto& inner, const St& st) {
        if constexpr (Strict) Kern::whnf(st.second);
        return bind<M>(inner(st.first), [&](auto&& o) -> Act<M, Out> {
          if (o.isYield())
            return bind<M>(fM(st.second, std::move(o.yield().element)), [&](auto&& z) {
              A acc(std::move(z));
              if constexpr (Post && Strict) Kern::whnf(acc);
              A shown = Post ? acc : st.second;
              return ret<M>(Out(Yield<A, St>{std::move(shown), St(std::move(o.yield().state), std::move(acc))}));
            });
          if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::move(o.skip().state), st.second)}));
          return ret<M>(Out(Done{}));
        });
      });
}

// scanl1: the first element unchanged, then the post-scan from it. Strict
// forces the first element, the held accumulator at each later step and
// each new one before it is yielded.
template <bool Strict, class FM, AStream Str>
auto scan1With(FM fM, Str s) {
  using M = typename Str::monad_type;
  using S = typename Str::state_type;
  using T = ElemOf<Str>;
  using St = std::pair<S, Held<T>>;
  using Out = Step<T, St>;
  return wrap<M>(std::move(s.step), St(std::move(s.state), std::nullopt),
                 [fM = std::move(fM)](const auto& inner, const St& st) {
                   if constexpr (Strict) {
                     if (st.second) Kern::whnf(*st.second);
                   }
                   return bind<M>(inner(st.first), [&](auto&& o) -> Act<M, Out> {
                     if (o.isYield()) {
                       if (!st.second) {
                         T x(std::move(o.yield().element));
                         if constexpr (Strict) Kern::whnf(x);
                         return ret<M>(Out(Yield<T, St>{x, St(std::move(o.yield().state), x)}));
                       }
                       return bind<M>(fM(*st.second, std::move(o.yield().element)), [&](auto&& z) {
                         T acc(std::move(z));
                         if constexpr (Strict) Kern::whnf(acc);
                         return ret<M>(Out(Yield<T, St>{acc, St(std::move(o.yield().state), acc)}));
                       });
                     }
                     if (o.isSkip()) return ret<M>(Out(Skip<St>{St(std::move(o.skip().state), st.second)}));
                     return ret<M>(Out(Done{}));
                   });
                 });
}

}  // namespace detail

// w, f w x1, ...: the accumulator before each element (the total is not yielded).
template <class F, class W, AStream Str>
[[nodiscard]] auto prescanl(F f, W w, Str s) {
  return detail::scanWith<false, false>(detail::pureCombine<typename Str::monad_type, W>(std::move(f)), std::move(w),
                                        std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto prescanlM(F f, W w, Str s) {
  return detail::scanWith<false, false>(std::move(f), std::move(w), std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto prescanlPrime(F f, W w, Str s) {
  return detail::scanWith<false, true>(detail::pureCombine<typename Str::monad_type, W>(std::move(f)), std::move(w),
                                       std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto prescanlMPrime(F f, W w, Str s) {
  return detail::scanWith<false, true>(std::move(f), std::move(w), std::move(s));
}

// f w x1, f (f w x1) x2, ...: the accumulator after each element.
template <class F, class W, AStream Str>
[[nodiscard]] auto postscanl(F f, W w, Str s) {
  return detail::scanWith<true, false>(detail::pureCombine<typename Str::monad_type, W>(std::move(f)), std::move(w),
                                       std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto postscanlM(F f, W w, Str s) {
  return detail::scanWith<true, false>(std::move(f), std::move(w), std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto postscanlPrime(F f, W w, Str s) {
  return detail::scanWith<true, true>(detail::pureCombine<typename Str::monad_type, W>(std::move(f)), std::move(w),
                                      std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto postscanlMPrime(F f, W w, Str s) {
  return detail::scanWith<true, true>(std::move(f), std::move(w), std::move(s));
}

// w, then the post-scan: cons of w over postscanl.
template <class F, class W, AStream Str>
[[nodiscard]] auto scanl(F f, W w, Str s) {
  return cons(w, postscanl(std::move(f), w, std::move(s)));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto scanlM(F f, W w, Str s) {
  return cons(w, postscanlM(std::move(f), w, std::move(s)));
}
// As scanl, with w forced first; the later accumulators stay as in scanl.
template <class F, class W, AStream Str>
[[nodiscard]] auto scanlPrime(F f, W w, Str s) {
  Kern::whnf(w);
  return scanl(std::move(f), std::move(w), std::move(s));
}
template <class F, class W, AStream Str>
[[nodiscard]] auto scanlMPrime(F f, W w, Str s) {
  Kern::whnf(w);
  return scanlM(std::move(f), std::move(w), std::move(s));
}

// The first element, then the accumulations from it.
template <class F, AStream Str>
[[nodiscard]] auto scanl1(F f, Str s) {
  return detail::scan1With<false>(detail::pureCombine<typename Str::monad_type, ElemOf<Str>>(std::move(f)),
                                  std::move(s));
}
template <class F, AStream Str>
[[nodiscard]] auto scanl1M(F f, Str s) {
  return detail::scan1With<false>(std::move(f), std::move(s));
}
template <class F, AStream Str>
[[nodiscard]] auto scanl1Prime(F f, Str s) {
  return detail::scan1With<true>(detail::pureCombine<typename Str::monad_type, ElemOf<Str>>(std::move(f)),
                                 std::move(s));
}
template <class F, AStream Str>
[[nodiscard]] auto scanl1MPrime(F f, Str s) {
  return detail::scan1With<true>(std::move(f), std::move(s));
}

}  // namespace Data::Stream::Monadic
