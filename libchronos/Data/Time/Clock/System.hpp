// SystemTime against UTCTime and TAI time.
#pragma once

#include <Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <Data/Time/Clock/Internal/SystemTime.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>

namespace Data::Time {

// Day 40587, 1970-01-01.
[[nodiscard]] inline Day systemEpochDay() { return Day(Integer::IS(40587)); }
[[nodiscard]] UTCTime systemToUTCTime(const SystemTime& t);
// Narrows the day and the picoseconds to 64 bits and wraps, as machine
// arithmetic would, computed without signed overflow.
[[nodiscard]] SystemTime utcToSystemTime(const UTCTime& u);
// A leap-second reading becomes the start of the next second.
[[nodiscard]] SystemTime truncateSystemTimeLeapSecond(const SystemTime& t);
// 3506716800 s + s seconds + ns * 1000 ps after taiEpoch.
[[nodiscard]] AbsoluteTime systemToTAITime(const SystemTime& t);

}  // namespace Data::Time
