// Exact references for the tests: values built from text, apart from the
// library's table of powers.
#pragma once

#include <string>

#include <Data/Scientific.hpp>

namespace DecimalTest {

using Kern::Num::Integer;

inline Integer big(const std::string& digits) { return *Kern::Num::integerFromString(digits); }
inline Integer pow10(std::int64_t k) {
  std::string digits(k > 0 ? std::size_t(k) + 1 : 1, '0');
  digits[0] = '1';
  return big(digits);
}

}  // namespace DecimalTest
