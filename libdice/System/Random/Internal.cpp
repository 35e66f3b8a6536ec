// The cold and multiprecision code of the generator interfaces and uniform draws.
#include <System/Random/Internal.hpp>

#include <Kern/Exception.hpp>
#include <Kern/Face.hpp>

#include <ostream>

namespace System::Random {

void detail::oneValueRange() {
  Kern::error("randomIvalInteger: the generator's genRange holds a single value, so no draw can cover a range");
}

std::ostream& operator<<(std::ostream& os, const StdGen& g) { return Kern::showTo(os, g); }

// x is the weight of lo, so 0 gives hi and 1 gives lo: for lo = 2, hi = 10, x = 0.25 the result is
// 0.5 + 7.5 = 8. Rearranging the formula can change the rounding.
float detail::floatBetween(float lo, float hi, float x) noexcept {
  float t = 1.0f - x;
  t = t * hi;
  const float u = x * lo;
  return u + t;
}
double detail::doubleBetween(double lo, double hi, double x) noexcept {
  double t = 1.0 - x;
  t = t * hi;
  const double u = x * lo;
  return u + t;
}

// Gives 0 for 0 and 2 for 2^64. s must not be negative, as the loop ends only at 0.
std::uint64_t detail::wordCount(const Kern::Num::Integer& s) {
  std::uint64_t n = 0;
  for (Kern::Num::Integer x = s; x != Kern::Num::Integer(0); x = x >> 64) ++n;
  return n;
}

// The first word drawn ends up most significant; n = 0 draws nothing.
Kern::Num::Integer detail::uniformWords(std::uint64_t n, WordSource src) {
  Kern::Num::Integer x(0);
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t w = src();
    x = (x << 64) | Kern::Num::integerFromWord64Raw(w);
  }
  return x;
}

Kern::Num::Integer detail::uniformBelow(const Kern::Num::Integer& s, WordSource src) {
  using Kern::Num::Integer;
  const std::uint64_t n = wordCount(s);
  const std::uint64_t k = 64 * n;
  const Integer twoK = Integer(1) << k;
  const Integer mask = twoK - Integer(1);
  // Equals 2^k mod s, the number of low parts to reject so that each result keeps equally many x.
  // For s = 3, k is 64 and t is 1: only x = 0 is redrawn. s must be positive.
  const Integer t = Kern::Num::integerRem(twoK - s, s);
  for (;;) {
    const Integer x = uniformWords(n, src);
    const Integer m = x * s;
    if (!((m & mask) < t)) return m >> k;
  }
}

}  // namespace System::Random

namespace Kern {
void Show<System::Random::StdGen>::showsPrec(int d, const System::Random::StdGen& g, String& out) {
  showRecord(d, "StdGen", out, recordField("unStdGen", g.unStdGen));
}
}  // namespace Kern
