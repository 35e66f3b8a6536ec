// Counted loops and folds whose steps are actions. Effects are direct in
// C++, so an action is any callable, run when the loop reaches it.
#pragma once

#include <cstdint>
#include <utility>

namespace Text::EditDistance::MonadUtilities {

// act(from), act(from + 1), ..., act(to), each after the previous one;
// nothing when from > to.
template <class F>
void loopM_(std::int64_t from, std::int64_t to, F&& act) {
  if (from > to) return;
  for (std::int64_t i = from;; ++i) {
    act(i);
    if (i == to) break;  // to may be the largest Int
  }
}

// f(z, x1), then f on that result and x2, and so on; z for no elements.
template <class F, class Z, class R>
[[nodiscard]] Z foldM(F&& f, Z z, const R& xs) {
  for (auto&& x : xs) z = f(std::move(z), x);
  return z;
}

// foldM, ending with k applied to the final accumulator.
template <class F, class Z, class R, class K>
decltype(auto) foldMK(F&& f, Z z, const R& xs, K&& k) {
  return std::forward<K>(k)(foldM(std::forward<F>(f), std::move(z), xs));
}

}  // namespace Text::EditDistance::MonadUtilities
