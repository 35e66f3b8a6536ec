// POSIX time: NominalDiffTime since 1970-01-01 00:00 UTC, every day 86400 s.
#pragma once

#include <Data/Time/Clock/Internal/DiffTime.hpp>

namespace Data::Time {

using POSIXTime = NominalDiffTime;
[[nodiscard]] inline POSIXTime posixDayLength() { return nominalDay(); }

}  // namespace Data::Time
