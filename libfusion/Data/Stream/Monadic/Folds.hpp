// Folds, reductions, searches and the comparison of two streams.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <Data/Stream/Monadic/Core.hpp>
#include <Data/Stream/Monadic/Errors.hpp>
#include <Kern/Ordering.hpp>

namespace Data::Stream::Monadic {

namespace detail {

// The left folds over an action fM(acc, x): Strict forces the accumulator
// before every step and before it is given. First takes the first element
// as the accumulator (onEmpty() when there is none).
template <bool Strict, class A, class Str, class FM, class OnEmpty>
auto foldLeft(FM& fM, std::optional<A> acc, const Str& s, OnEmpty onEmpty) {
  using M = typename Str::monad_type;
  using C = Context<M>;
  if constexpr (Strict) {
    if (acc) Kern::whnf(*acc);
  }
  return drive<A>(
      s,
      [&](auto&& x) -> Stop<M, A> {
        if (!acc) {
          acc.emplace(std::move(x));
        } else {
          auto a = fM(std::move(*acc), std::move(x));
          if constexpr (!C::alwaysOk) {
            if (!C::ok(a)) return C::template abort<A>(std::move(a));
          }
          *acc = std::move(C::get(a));
        }
        if constexpr (Strict) Kern::whnf(*acc);
        return std::nullopt;
      },
      [&]() -> Act<M, A> {
        if (!acc) onEmpty();
        return ret<M>(std::move(*acc));
      });
}

// The pure combining function as an action: return of f acc x, deferred
// when the accumulator is a Lazy.
template <class M, class A, class F>
auto pureStep(F& f) {
  return [&f](auto&& acc, auto&& x) { return ret<M>(Kern::deferTo<A>(f, std::move(acc), std::move(x))); };
}

[[noreturn]] inline void neverEmpty() { __builtin_unreachable(); }

// Every element, in order (the right folds hold them all before combining).
template <AStream Str>
auto elements(const Str& s) {
  using M = typename Str::monad_type;
  using T = ElemOf<Str>;
  std::vector<T> xs;
  auto a = drive<Unit>(
      s,
      [&xs](auto&& x) -> Stop<M, Unit> {
        xs.push_back(std::move(x));
        return std::nullopt;
      },
      [] { return ret<M>(Unit{}); });
  return std::pair(std::move(a), std::move(xs));
}

// The right fold: all steps first, then fM from the last element back to
// the first. Without z the last element is the first accumulator.
template <class A, class Str, class FM, class OnEmpty>
auto foldRight(FM& fM, std::optional<A> z, const Str& s, OnEmpty onEmpty) {
  using M = typename Str::monad_type;
  using C = Context<M>;
  auto [run, xs] = elements(s);
  if constexpr (!C::alwaysOk) {
    if (!C::ok(run)) return C::template abort<A>(std::move(run));
  }
  std::size_t n = xs.size();
  if (!z) {
    if (n == 0) onEmpty();
    z.emplace(std::move(xs[--n]));
  }
  A acc = std::move(*z);
  while (n > 0) {
    auto a = fM(std::move(xs[--n]), std::move(acc));
    if constexpr (!C::alwaysOk) {
      if (!C::ok(a)) return C::template abort<A>(std::move(a));
    }
    acc = std::move(C::get(a));
  }
  return ret<M>(std::move(acc));
}

}  // namespace detail

// ---------------------------------------------------------------- Left folds

template <class F, class Z, AStream Str>
[[nodiscard]] auto foldlM(F f, Z z, const Str& s) {
  return detail::foldLeft<false, Z>(f, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldM(F f, Z z, const Str& s) {
  return foldlM(std::move(f), std::move(z), s);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldl(F f, Z z, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, Z>(f);
  return detail::foldLeft<false, Z>(fM, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldlMPrime(F f, Z z, const Str& s) {
  return detail::foldLeft<true, Z>(f, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldMPrime(F f, Z z, const Str& s) {
  return foldlMPrime(std::move(f), std::move(z), s);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldlPrime(F f, Z z, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, Z>(f);
  return detail::foldLeft<true, Z>(fM, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}

// The first-element left folds: "empty stream" on a stream without elements.
template <class F, AStream Str>
[[nodiscard]] auto foldl1M(const Kern::CallStack& cs, F f, const Str& s) {
  return detail::foldLeft<false, ElemOf<Str>>(f, std::nullopt, s, [&cs] { detail::emptyStreamAt(cs, 940, 27, 32); });
}
template <class F, AStream Str>
[[nodiscard]] auto fold1M(F f, const Str& s) {
  return detail::foldLeft<false, ElemOf<Str>>(f, std::nullopt, s,
                                              [] { detail::emptyStreamFixed(detail::FixedChain::Fold1M); });
}
template <class F, AStream Str>
[[nodiscard]] auto foldl1(F f, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, ElemOf<Str>>(f);
  return detail::foldLeft<false, ElemOf<Str>>(fM, std::nullopt, s,
                                              [] { detail::emptyStreamFixed(detail::FixedChain::Foldl1); });
}
template <class F, AStream Str>
[[nodiscard]] auto foldl1MPrime(const Kern::CallStack& cs, F f, const Str& s) {
  return detail::foldLeft<true, ElemOf<Str>>(f, std::nullopt, s, [&cs] { detail::emptyStreamAt(cs, 988, 27, 32); });
}
template <class F, AStream Str>
[[nodiscard]] auto fold1MPrime(F f, const Str& s) {
  return detail::foldLeft<true, ElemOf<Str>>(f, std::nullopt, s,
                                             [] { detail::emptyStreamFixed(detail::FixedChain::Fold1MPrime); });
}
template <class F, AStream Str>
[[nodiscard]] auto foldl1Prime(F f, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, ElemOf<Str>>(f);
  return detail::foldLeft<true, ElemOf<Str>>(fM, std::nullopt, s,
                                             [] { detail::emptyStreamFixed(detail::FixedChain::Foldl1Prime); });
}

// ---------------------------------------------------------------- Right folds

template <class F, class Z, AStream Str>
[[nodiscard]] auto foldrM(F f, Z z, const Str& s) {
  return detail::foldRight<Z>(f, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}
template <class F, class Z, AStream Str>
[[nodiscard]] auto foldr(F f, Z z, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, Z>(f);
  return detail::foldRight<Z>(fM, std::optional<Z>(std::move(z)), s, detail::neverEmpty);
}

template <class F, AStream Str>
[[nodiscard]] auto foldr1M(const Kern::CallStack& cs, F f, const Str& s) {
  return detail::foldRight<ElemOf<Str>>(f, std::nullopt, s, [&cs] { detail::emptyStreamAt(cs, 1029, 27, 32); });
}
template <class F, AStream Str>
[[nodiscard]] auto foldr1(F f, const Str& s) {
  auto fM = detail::pureStep<typename Str::monad_type, ElemOf<Str>>(f);
  return detail::foldRight<ElemOf<Str>>(fM, std::nullopt, s,
                                        [] { detail::emptyStreamFixed(detail::FixedChain::Foldr1); });
}

// ---------------------------------------------------------------- Reductions

template <AStream Str>
[[nodiscard]] auto length(const Str& s) {
  using M = typename Str::monad_type;
  Int n = 0;
  return detail::drive<Int>(
      s,
      [&n](auto&&) -> detail::Stop<M, Int> {
        ++n;
        return std::nullopt;
      },
      [&n] { return ret<M>(n); });
}

// The elements as a list, in order.
template <AStream Str>
[[nodiscard]] auto toList(const Str& s) {
  using M = typename Str::monad_type;
  using C = Context<M>;
  using L = std::vector<ElemOf<Str>>;
  auto [run, xs] = detail::elements(s);
  if constexpr (!C::alwaysOk) {
    if (!C::ok(run)) return C::template abort<L>(std::move(run));
  }
  return ret<M>(std::move(xs));
}

// True when no element is false; stops at the first false one.
template <AStream Str>
[[nodiscard]] auto and_(const Str& s) {
  using M = typename Str::monad_type;
  return detail::drive<bool>(
      s,
      [](auto&& b) -> detail::Stop<M, bool> {
        return Kern::whnf(b) ? std::nullopt : detail::Stop<M, bool>(ret<M>(false));
      },
      [] { return ret<M>(true); });
}

// True when some element is true; stops at the first true one.
template <AStream Str>
[[nodiscard]] auto or_(const Str& s) {
  using M = typename Str::monad_type;
  return detail::drive<bool>(
      s,
      [](auto&& b) -> detail::Stop<M, bool> {
        return Kern::whnf(b) ? detail::Stop<M, bool>(ret<M>(true)) : std::nullopt;
      },
      [] { return ret<M>(false); });
}

// ---------------------------------------------------------------- Searches

// Whether some element y has x == y (x first).
template <class X, AStream Str>
[[nodiscard]] auto elem(const X& x, const Str& s) {
  using M = typename Str::monad_type;
  return detail::drive<bool>(
      s,
      [&x](auto&& y) -> detail::Stop<M, bool> { return x == y ? detail::Stop<M, bool>(ret<M>(true)) : std::nullopt; },
      [] { return ret<M>(false); });
}
template <class X, AStream Str>
[[nodiscard]] auto notElem(const X& x, const Str& s) {
  using M = typename Str::monad_type;
  return detail::bind<M>(elem(x, s), [](bool b) { return ret<M>(!b); });
}

namespace detail {
// The first element whose test action says true: give(index, x) makes the answer.
template <class R, class P, class Str, class Give>
auto search(P& p, const Str& s, Give give) {
  using M = typename Str::monad_type;
  using C = Context<M>;
  Int i = 0;
  return drive<std::optional<R>>(
      s,
      [&](auto&& x) -> Stop<M, std::optional<R>> {
        auto a = p(x);
        if constexpr (!C::alwaysOk) {
          if (!C::ok(a)) return C::template abort<std::optional<R>>(std::move(a));
        }
        if (Kern::whnf(C::get(a))) return ret<M>(std::optional<R>(give(i, std::move(x))));
        ++i;
        return std::nullopt;
      },
      [] { return ret<M>(std::optional<R>()); });
}
inline constexpr auto giveElement = [](Int, auto&& x) { return std::move(x); };
inline constexpr auto giveIndex = [](Int i, auto&&) { return i; };
}  // namespace detail

template <class P, AStream Str>
[[nodiscard]] auto findM(P p, const Str& s) {
  return detail::search<ElemOf<Str>>(p, s, detail::giveElement);
}
template <class P, AStream Str>
[[nodiscard]] auto find(P p, const Str& s) {
  auto pM = detail::returning<typename Str::monad_type>(std::move(p));
  return detail::search<ElemOf<Str>>(pM, s, detail::giveElement);
}
template <class P, AStream Str>
[[nodiscard]] auto findIndexM(P p, const Str& s) {
  return detail::search<Int>(p, s, detail::giveIndex);
}
template <class P, AStream Str>
[[nodiscard]] auto findIndex(P p, const Str& s) {
  auto pM = detail::returning<typename Str::monad_type>(std::move(p));
  return detail::search<Int>(pM, s, detail::giveIndex);
}

// ---------------------------------------------------------------- Comparison

namespace detail {
// Steps s1 to its next element, then s2 to its next; decide(x, y) gives
// nothing to go on or the answer; the three ends are given as constants.
template <class R, class Str1, class Str2, class Decide>
auto compareStreams(const Str1& s1, const Str2& s2, Decide decide, R secondEnded, R bothEnded, R firstEnded) {
  using M = typename Str1::monad_type;
  using C = Context<M>;
  static_assert(std::is_same_v<M, typename Str2::monad_type>, "both streams run in one context");
  Cursor<typename Str1::state_type> a(s1.state);
  Cursor<typename Str2::state_type> b(s2.state);
  for (;;) {
    // Phase A: the first stream to its next element or its end.
    std::optional<ElemOf<Str1>> x;
    while (!x) {
      auto r = s1.step(a.get());
      if constexpr (!C::alwaysOk) {
        if (!C::ok(r)) return C::template abort<R>(std::move(r));
      }
      auto& o = C::get(r);
      if (o.isDone()) break;
      if (o.isYield()) {
        x.emplace(std::move(o.yield().element));
        a.set(std::move(o.yield().state));
      } else {
        a.set(std::move(o.skip().state));
      }
    }
    // Phase B (holding x) or E (the first has ended): the second likewise.
    for (;;) {
      auto r = s2.step(b.get());
      if constexpr (!C::alwaysOk) {
        if (!C::ok(r)) return C::template abort<R>(std::move(r));
      }
      auto& o = C::get(r);
      if (o.isDone()) return ret<M>(x ? secondEnded : bothEnded);
      if (o.isSkip()) {
        b.set(std::move(o.skip().state));
        continue;
      }
      if (!x) return ret<M>(firstEnded);
      if (auto answer = decide(*x, o.yield().element)) return ret<M>(*answer);
      b.set(std::move(o.yield().state));
      break;
    }
  }
}
}  // namespace detail

// Same length and every pair equal by eq (the first stream's element first).
template <class Eq, AStream Str1, AStream Str2>
[[nodiscard]] auto eqBy(Eq eq, const Str1& s1, const Str2& s2) {
  return detail::compareStreams<bool>(
      s1, s2,
      [&eq](const auto& x, const auto& y) { return Kern::whnf(eq(x, y)) ? std::nullopt : std::optional<bool>(false); },
      false, true, false);
}

// Lexicographic comparison by cmp; a proper prefix is smaller.
template <class Cmp, AStream Str1, AStream Str2>
[[nodiscard]] auto cmpBy(Cmp cmp, const Str1& s1, const Str2& s2) {
  using Kern::Ordering;
  return detail::compareStreams<Ordering>(
      s1, s2,
      [&cmp](const auto& x, const auto& y) {
        Ordering o = Kern::whnf(cmp(x, y));
        return o == Ordering::EQ ? std::nullopt : std::optional<Ordering>(o);
      },
      Ordering::GT, Ordering::EQ, Ordering::LT);
}

}  // namespace Data::Stream::Monadic
