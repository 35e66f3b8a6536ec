// List additions: the element at an index, if there is one, and a list taken
// apart at its last element. Over on-demand lists they look only as far as
// they must; over vectors they are the same operations on ordinary values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <Kern/Lazy.hpp>
#include <Kern/LazyList.hpp>

namespace Data::List::Compat {

// xs !? i: the element at zero-based index i, left unevaluated. A negative
// index gives nothing without looking at the list; the walk stops at i.
template <class T>
[[nodiscard]] std::optional<Kern::Lazy<T>> indexMaybe(const Kern::LazyList<T>& xs, std::int64_t i) {
  if (i < 0) return std::nullopt;
  Kern::LazyList<T> p = xs;
  for (; !p.null(); p = p.tail(), --i)
    if (i == 0) return p.headCell();
  return std::nullopt;
}
template <class T>
[[nodiscard]] std::optional<T> indexMaybe(const std::vector<T>& xs, std::int64_t i) {
  if (i < 0 || static_cast<std::uint64_t>(i) >= xs.size()) return std::nullopt;
  return xs[static_cast<std::size_t>(i)];
}

namespace detail {
// Every element but the last, each cell made when it is reached, so an
// endless list gives an endless front.
template <class T>
Kern::LazyList<T> initOf(Kern::Lazy<T> x, Kern::LazyList<T> xs) {
  return Kern::LazyList<T>::defer([x = std::move(x), xs = std::move(xs)]() -> Kern::LazyList<T> {
    if (xs.null()) return Kern::LazyList<T>::nil();
    return Kern::LazyList<T>::cons(x, initOf(xs.headCell(), xs.tail()));
  });
}
}  // namespace detail

// Nothing for the empty list; otherwise, at once, the front (all but the
// last element) and the last element, both computed when looked at.
template <class T>
[[nodiscard]] std::optional<std::pair<Kern::LazyList<T>, Kern::Lazy<T>>> unsnoc(const Kern::LazyList<T>& xs) {
  if (xs.null()) return std::nullopt;
  auto last = Kern::Lazy<T>::defer([xs]() -> Kern::Lazy<T> {
    Kern::LazyList<T> p = xs;
    while (!p.tail().null()) p = p.tail();
    return p.headCell();
  });
  return std::pair<Kern::LazyList<T>, Kern::Lazy<T>>(detail::initOf(xs.headCell(), xs.tail()), std::move(last));
}
template <class T>
[[nodiscard]] std::optional<std::pair<std::vector<T>, T>> unsnoc(std::vector<T> xs) {
  if (xs.empty()) return std::nullopt;
  T last = std::move(xs.back());
  xs.pop_back();
  return std::pair<std::vector<T>, T>(std::move(xs), std::move(last));
}

}  // namespace Data::List::Compat
