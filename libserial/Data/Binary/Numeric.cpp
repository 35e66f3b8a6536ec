/*
 * Decodes a fraction as numerator, then denominator, each read continuing into the next, and words
 * the error for an array whose count and bounds disagree.
 */
#include <Data/Binary/Numeric.hpp>

namespace Data::Binary {

bool Binary<Kern::Num::Rational>::read(Cursor& c, Kern::Num::Rational& out) {
  using N = Kern::Num::Integer;
  return detail::readThen<N>(c, out, [](Cursor& c2, N&& num, Kern::Num::Rational& o, bool) {
    return detail::readThen<N>(c2, o, [num](Cursor& c3, N&& den, Kern::Num::Rational& o2, bool) {
      // Checked before ratio, so out is left unassigned on a zero denominator.
      if (den == N(0)) return c3.fail("Ratio has zero denominator");
      o2 = Kern::Num::Rational::ratio(num, den);
      return true;
    });
  });
}

namespace detail {
std::string arrayCountMismatch(std::int64_t count, Kern::Int128 size) {
  std::string s;
  if (size == 0) s = "0";
  // std::to_string takes no 128-bit integer; digits emerge lowest first, so 120 grows as "0",
  // "20", "120".
  for (Kern::Int128 v = size < 0 ? -size : size; v > 0; v /= 10) s.insert(s.begin(), char('0' + int(v % 10)));
  if (size < 0) s.insert(s.begin(), '-');
  return "array of " + std::to_string(count) + " elements for bounds of " + s + " indices";
}
}  // namespace detail

}  // namespace Data::Binary
