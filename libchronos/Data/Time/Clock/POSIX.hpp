// POSIX time: conversions to and from UTCTime and the current time.
#pragma once

#include <Data/Time/Clock/Internal/POSIXTime.hpp>
#include <Data/Time/Clock/Internal/SystemTime.hpp>
#include <Data/Time/Clock/Internal/UTCDiff.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>

namespace Data::Time {

// Day 40587 + floor(p / 86400 s), the rest as the time of day.
[[nodiscard]] UTCTime posixSecondsToUTCTime(const POSIXTime& p);
// (day - 40587) * 86400 s + min(time of day, 86400 s).
[[nodiscard]] POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u);
// s seconds + ns * 1000 picoseconds.
[[nodiscard]] POSIXTime systemToPOSIXTime(const SystemTime& t);
// The real-time clock; a failure raises the I/O error at "clock_gettime".
[[nodiscard]] UTCTime getCurrentTime();
[[nodiscard]] POSIXTime getPOSIXTime();

}  // namespace Data::Time
