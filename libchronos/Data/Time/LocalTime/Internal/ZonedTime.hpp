// A local time with the zone it is read in; no equality or order.
#pragma once

#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct ZonedTime {
  LocalTime zonedTimeToLocalTime;
  TimeZone zonedTimeZone;
};

[[nodiscard]] ZonedTime utcToZonedTime(const TimeZone& z, const UTCTime& u);
[[nodiscard]] UTCTime zonedTimeToUTC(const ZonedTime& z);
// The clock read once, then the zone in force at that very second.
[[nodiscard]] ZonedTime getZonedTime();
[[nodiscard]] ZonedTime utcToLocalZonedTime(const UTCTime& u);

std::ostream& operator<<(std::ostream& os, const ZonedTime& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, ZonedTime& x);

}  // namespace Data::Time

namespace Kern {
// "2024-01-01 10:00:00 -0500".
template <>
struct Show<::Data::Time::ZonedTime> : ShowDefaults<::Data::Time::ZonedTime> {
  static void showsPrec(int d, const ::Data::Time::ZonedTime& x, String& out);
};
}  // namespace Kern
