// Exact references for the tests: values built from text, apart from the
// library's table of powers.
#pragma once

#include <string>

#include <Data/Scientific.hpp>

namespace DecimalTest {

using Kern::Num::Integer;

inline Integer big(const std::string& digits) { return *Kern::Num::integerFromString(digits); }
inline Integer pow10(std::int64_t k) { return big("1" + std::string(std::size_t(k), '0')); }

}  // namespace DecimalTest
