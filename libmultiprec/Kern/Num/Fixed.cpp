#include <Kern/Num/Fixed.hpp>

#include <string>

namespace Kern::Num::detail {

std::pair<int, Integer> fractionDigits(std::uint64_t res) {
  int digits = 0;
  std::uint64_t scale = 1;
  while (scale < res) {
    if (scale > UINT64_MAX / 10) return {digits + 1, integerMul(integerFromWord(scale), Integer::IS(10))};
    scale *= 10;
    ++digits;
  }
  return {digits, integerFromWord(scale)};
}

void appendFixed(bool chop, const Integer& raw, std::uint64_t res, String& out) {
  Integer a = raw;
  if (integerIsNegative(a)) {
    out.push_back(U'-');
    a = integerNegate(a);
  }
  const Integer r = Integer::IS(std::int64_t(res));
  auto [whole, frac] = integerDivMod(a, r);
  showString(integerToString(whole), out);
  // The fraction in the fewest decimals that can tell every step apart,
  // rounded up so that a non-zero fraction never shows as zero.
  auto [digits, scale] = fractionDigits(res);
  Integer num = integerMul(frac, scale);
  Integer f = integerNegate(integerDiv(integerNegate(num), r));
  if (chop && integerIsZero(f)) return;
  std::string s = integerToString(f);
  out.push_back(U'.');
  for (std::size_t i = s.size(); i < std::size_t(digits); ++i) out.push_back(U'0');
  if (chop) s.resize(s.find_last_not_of('0') + 1);
  showString(s, out);
}

}  // namespace Kern::Num::detail
