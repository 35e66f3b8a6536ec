// The length check of the list builders, done before anything is allocated,
// so that a count read from outside input is never trusted on its own.
#pragma once

#include <Data/Primitive/Internal/Storage.hpp>

#include <ranges>
#include <utility>
#include <vector>

namespace Data::Primitive::Internal {

enum class ListFit : unsigned char { Exact, TooShort, TooLong };

// How a list fits a builder of n elements, found as the builder's walk would
// find it but without reading an element: a list with a cell number
// max(n, 0) + 1 is too long (it is walked no further), any other of a length
// other than n too short (so a negative n fits no list).
template <std::ranges::forward_range R>
[[nodiscard]] ListFit listFit(Int n, R& xs) {
  const Int want = n < 0 ? 0 : n;
  Int k = 0;
  if constexpr (std::ranges::sized_range<R>) {
    k = static_cast<Int>(std::ranges::size(xs));
  } else {
    const auto last = std::ranges::end(xs);
    for (auto it = std::ranges::begin(xs); it != last && k <= want; ++it) ++k;
  }
  if (k == n) return ListFit::Exact;
  return k > want ? ListFit::TooLong : ListFit::TooShort;
}

// A single-pass list taken into a buffer as its cells arrive, up to the one
// that decides its fit to n, so that the builders can check it first.
template <std::ranges::input_range R>
[[nodiscard]] std::vector<std::ranges::range_value_t<R>> bufferForFit(Int n, R& xs) {
  const Int want = n < 0 ? 0 : n;
  std::vector<std::ranges::range_value_t<R>> buf;
  const auto last = std::ranges::end(xs);
  for (auto it = std::ranges::begin(xs); it != last && Int(buf.size()) <= want; ++it) buf.push_back(*it);
  return buf;
}

}  // namespace Data::Primitive::Internal
