// The nearest double or float to a decimal of one word, from a 128-bit
// approximation of the power of five: the quick answer that the correctly
// rounding conversions try before the exact one.
#pragma once

#include <cstdint>

namespace Data::Scientific::detail {

// The floating value nearest w * 10^q (ties to even) into out, true when the
// approximation decides it; false (out untouched) when the exact value may
// lie on a tie or q is outside [-342, 308], and the caller must round exactly.
[[nodiscard]] bool nearestDouble(std::uint64_t w, std::int64_t q, double& out);
[[nodiscard]] bool nearestFloat(std::uint64_t w, std::int64_t q, float& out);

}  // namespace Data::Scientific::detail
