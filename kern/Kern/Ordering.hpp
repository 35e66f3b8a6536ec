// The three-way comparison result, in the order LT, EQ, GT.
#pragma once

#include <compare>
#include <iosfwd>

namespace Kern {

enum class Ordering : signed char { LT = -1, EQ = 0, GT = 1 };

[[nodiscard]] constexpr Ordering toOrdering(std::strong_ordering o) noexcept {
  return o < 0 ? Ordering::LT : o > 0 ? Ordering::GT : Ordering::EQ;
}
[[nodiscard]] constexpr Ordering toOrdering(std::weak_ordering o) noexcept {
  return o < 0 ? Ordering::LT : o > 0 ? Ordering::GT : Ordering::EQ;
}

// compare a b: LT when a < b, GT when b < a, EQ otherwise.
template <class A>
[[nodiscard]] constexpr Ordering compare(const A& a, const A& b) {
  if (a < b) return Ordering::LT;
  if (b < a) return Ordering::GT;
  return Ordering::EQ;
}

// The monoid of orderings: the first non-EQ wins.
[[nodiscard]] constexpr Ordering operator<<(Ordering a, Ordering b) noexcept { return a == Ordering::EQ ? b : a; }

[[nodiscard]] constexpr std::strong_ordering toStd(Ordering o) noexcept {
  return o == Ordering::LT   ? std::strong_ordering::less
         : o == Ordering::GT ? std::strong_ordering::greater
                             : std::strong_ordering::equal;
}

// Reads "LT", "EQ" or "GT" through its reader (Kern/ReadFace.hpp); failbit
// and o unchanged when none reads.
std::istream& operator>>(std::istream& is, Ordering& o);

}  // namespace Kern
