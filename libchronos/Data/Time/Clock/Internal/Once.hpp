// The once-only clock values: a cell that computes on first demand and keeps
// either the value or the failure (every later demand raises it again
// without a second call).
#pragma once

#include <Data/Time/Clock/Internal/CTimespec.hpp>
#include <Kern/Lazy.hpp>

namespace Data::Time::detail {

// The resolution of clock c through getres, computed on first demand; a
// failure raises the I/O error of errno at "clock_getres".
[[nodiscard]] Kern::Lazy<CTimespec> resolutionOnce(ClockId c, int (*getres)(ClockId, CTimespec*));

}  // namespace Data::Time::detail
