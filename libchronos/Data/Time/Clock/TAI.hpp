// TAI time against UTC under a caller's leap-second lookup, and the TAI clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>

namespace Data::Time {

// TAI - UTC in seconds during a whole UTC day, or absent.
using LeapSecondLookup = std::function<std::optional<std::int64_t>(const Day&)>;

// The TAI time at which UTC day d starts.
[[nodiscard]] std::optional<AbsoluteTime> dayStart(const LeapSecondLookup& lookup, const Day& d);
[[nodiscard]] std::optional<DiffTime> utcDayLength(const LeapSecondLookup& lookup, const Day& d);
[[nodiscard]] std::optional<AbsoluteTime> utcToTAITime(const LeapSecondLookup& lookup, const UTCTime& u);
// The UTC day that holds x, searched from the nominal guess. Absent when a
// lookup is absent, when a day length is zero or less, or when the guesses
// have not settled after taiToUTCRounds rounds.
[[nodiscard]] std::optional<UTCTime> taiToUTCTime(const LeapSecondLookup& lookup, const AbsoluteTime& x);
inline constexpr int taiToUTCRounds = 64;

// The TAI clock, when the system has one (decided once): its resolution and
// an action reading it.
struct TAIClock {
  DiffTime resolution;
  std::function<AbsoluteTime()> read;
};
[[nodiscard]] const std::optional<TAIClock>& taiClock();

}  // namespace Data::Time
