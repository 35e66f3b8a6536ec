// Time zones: a fixed offset in minutes east of UTC, a summer flag and a name,
// the text of offsets, and the zone the C library's local-time rules give an
// instant.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include <Data/Time/Calendar/Private.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Kern/Char.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct TimeZone {
  std::int64_t timeZoneMinutes = 0;
  bool timeZoneSummerOnly = false;
  Kern::String timeZoneName;
  // Minutes, then the flag, then the name.
  friend bool operator==(const TimeZone&, const TimeZone&) = default;
  friend std::strong_ordering operator<=>(const TimeZone&, const TimeZone&) = default;
};

[[nodiscard]] inline TimeZone minutesToTimeZone(std::int64_t m) { return {m, false, {}}; }
// hours * 60 in machine arithmetic (wrapping, as the platform's does).
[[nodiscard]] inline TimeZone hoursToTimeZone(std::int64_t h) {
  return {std::int64_t(std::uint64_t(h) * 60), false, {}};
}
[[nodiscard]] inline TimeZone utc() { return {0, false, U"UTC"}; }

// The digits of an offset magnitude t in minutes: hhmm under pad, or with
// colon "h:mm" (the hours padded to the width less 3).
void appendShowT(bool colon, const PadOption& pad, std::int64_t t, Kern::String& out);
[[nodiscard]] Kern::String showT(bool colon, const PadOption& pad, std::int64_t t);
// "+" (also for zero) or "-", then showT of the magnitude.
void appendTimeZoneOffsetString2(bool colon, const PadOption& pad, const TimeZone& z, Kern::String& out);
[[nodiscard]] Kern::String timeZoneOffsetStringPrimePrime(bool colon, const PadOption& pad, const TimeZone& z);
// Pad 4 with c, or no padding without a character.
[[nodiscard]] Kern::String timeZoneOffsetStringPrime(std::optional<Kern::Char> c, const TimeZone& z);
// "+0530", "-0800", "+0000".
[[nodiscard]] Kern::String timeZoneOffsetString(const TimeZone& z);

// The zone in force at the whole POSIX second s: tzset, then localtime_r.
// A failure raises the user error "localtime_r failed".
[[nodiscard]] TimeZone getTimeZoneAtSeconds(std::int64_t s);
// At floor of the POSIX seconds of u; seconds past time_t's range raise
// the same error.
[[nodiscard]] TimeZone getTimeZone(const UTCTime& u);
// At the real-time clock's second.
[[nodiscard]] TimeZone getCurrentTimeZone();

std::ostream& operator<<(std::ostream& os, const TimeZone& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, TimeZone& x);

}  // namespace Data::Time

namespace Kern {
// The name, or the offset when the name is empty.
template <>
struct Show<::Data::Time::TimeZone> : ShowDefaults<::Data::Time::TimeZone> {
  static void showsPrec(int d, const ::Data::Time::TimeZone& x, String& out);
};
template <>
struct Hashable<::Data::Time::TimeZone> : HashableBase<::Data::Time::TimeZone, Hashable<::Data::Time::TimeZone>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::TimeZone& x) noexcept {
    // The minutes, the flag as 0 or 1, the name as a string.
    return Hashable<String>::hashWithSalt(hashInt(hashInt(salt, x.timeZoneMinutes), x.timeZoneSummerOnly ? 1 : 0),
                                          x.timeZoneName);
  }
};
}  // namespace Kern

KERN_STD_HASH(Data::Time::TimeZone);
