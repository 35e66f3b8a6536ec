// The index interface of the arbitrary-precision integer: consecutive
// values, offsets as machine integers.
#pragma once

#include <Kern/Ix.hpp>
#include <Kern/Num/Integer.hpp>

#include <vector>

template <>
struct Kern::Ix<Kern::Num::Integer> {
  using I = Kern::Num::Integer;
  [[nodiscard]] static bool inRange(const Bounds<I>& b, const I& i) { return b.first <= i && i <= b.second; }
  [[nodiscard]] static std::int64_t unsafeIndex(const Bounds<I>& b, const I& i) {
    return Kern::Num::integerToInt(i - b.first);
  }
  // An offset past the machine integers is an overflow, not a wrapped offset.
  [[nodiscard]] static std::int64_t index(const Bounds<I>& b, const I& i) {
    if (!inRange(b, i)) [[unlikely]]
      detail::ixIndexError();
    const I d = i - b.first;
    if (d > I(INT64_MAX)) [[unlikely]]
      detail::ixSizeOverflow();
    return Kern::Num::integerToInt(d);
  }
  [[nodiscard]] static std::int64_t rangeSize(const Bounds<I>& b) {
    if (b.second < b.first) return 0;
    const I d = b.second - b.first;
    if (d >= I(INT64_MAX)) [[unlikely]]
      detail::ixSizeOverflow();
    return Kern::Num::integerToInt(d) + 1;
  }
  [[nodiscard]] static std::vector<I> range(const Bounds<I>& b) {
    std::vector<I> out;
    for (I i = b.first; i <= b.second; i += I(1)) out.push_back(i);
    return out;
  }
};
