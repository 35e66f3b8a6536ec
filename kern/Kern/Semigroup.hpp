// The semigroup interface over types: Semigroup<S> with `sappend` (<>), and
// the derived `sconcat` (a non-empty list combined left to right) and
// `stimes` (n copies combined). Every Monoid is a Semigroup through its
// mappend; a type without a unit specialises Semigroup itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include <Kern/Exception.hpp>
#include <Kern/Monoid.hpp>
#include <Kern/NonEmpty.hpp>

namespace Kern {

template <class S, class = void>
struct Semigroup;

template <class S>
struct Semigroup<S, std::enable_if_t<MonoidT<S>>> {
  static S sappend(const S& a, const S& b) { return Monoid<S>::mappend(a, b); }
};

template <class S>
concept SemigroupT = requires(const S& a, const S& b) {
  { Semigroup<S>::sappend(a, b) } -> std::convertible_to<S>;
};

// a <> b.
template <SemigroupT S>
[[nodiscard]] S sappend(const S& a, const S& b) {
  return Semigroup<S>::sappend(a, b);
}

// x1 <> (x2 <> (... <> xn)), combined from the right as the interface's
// default does; the elements are walked once.
template <SemigroupT S>
[[nodiscard]] S sconcat(const NonEmpty<S>& xs) {
  if (xs.tail.empty()) return xs.head;
  S acc = xs.tail.back();
  for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = Semigroup<S>::sappend(xs.tail[i], acc);
  return Semigroup<S>::sappend(xs.head, acc);
}

// n copies of x combined; by repeated squaring, so n may be large. A count
// below one has no meaning without a unit and is refused.
template <SemigroupT S>
[[nodiscard]] S stimes(std::int64_t n, const S& x) {
  if (n <= 0) errorWithoutStackTrace("stimes: positive multiplier expected");
  S base = x;
  std::optional<S> acc;
  for (;;) {
    if (n & 1) acc = acc ? Semigroup<S>::sappend(*acc, base) : base;
    n >>= 1;
    if (n == 0) return *acc;
    base = Semigroup<S>::sappend(base, base);
  }
}

}  // namespace Kern
