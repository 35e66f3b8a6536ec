// The once-only clock values: a cell that keeps either the value or the
// failure (every later demand raises it again without a second call).
#pragma once

#include <Data/Time/Clock/Internal/CTimespec.hpp>
#include <Kern/Lazy.hpp>

namespace Data::Time::detail {

// The resolution of clock c through getres, asked now and kept evaluated (a
// cell under evaluation in a made-once value would strand a forked child);
// a failure raises the I/O error of errno at "clock_getres".
[[nodiscard]] Kern::Lazy<CTimespec> resolutionOnce(ClockId c, int (*getres)(ClockId, CTimespec*));

}  // namespace Data::Time::detail
