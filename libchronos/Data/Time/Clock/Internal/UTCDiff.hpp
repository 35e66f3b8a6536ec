// Sums and differences of UTC times, through POSIX seconds (leap seconds are
// never counted).
#pragma once

#include <Data/Time/Clock/Internal/UTCTime.hpp>

namespace Data::Time {

// x after u; the result's time of day is always below 86400 s.
[[nodiscard]] UTCTime addUTCTime(const NominalDiffTime& x, const UTCTime& u);
// a - b.
[[nodiscard]] NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b);

}  // namespace Data::Time
