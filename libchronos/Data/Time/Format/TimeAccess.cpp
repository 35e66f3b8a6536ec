/*
 * Converts between zoned, UTC and UT1 times and whole POSIX seconds, working on picosecond counts.
 */
#include <Data/Time/Format/TimeAccess.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::Format::access {

// Division rounds toward negative infinity, so half a second before the epoch gives -1, not 0.
Kern::Num::Integer posixSecondsFloor(const ZonedTime& z) {
  const NominalDiffTime s = Data::Time::utcTimeToPOSIXSeconds(Data::Time::zonedTimeToUTC(z));
  return Kern::Num::integerDiv(s.picoseconds(), Kern::Num::Integer(std::int64_t(1000000000000)));
}

ZonedTime utcZoned(const UTCTime& u) {
  static constinit Kern::Once<const TimeZone> zoneOnce;
  const TimeZone& zone = zoneOnce.get([] { return Data::Time::utc(); });
  const Kern::Num::Integer& ps = u.utctDayTime.picoseconds();
  constexpr std::int64_t perMinute = 60 * std::int64_t(1000000000000), perDay = 1440 * perMinute;
  // isIS must be tested before smallValue is read. For 3661.5 seconds, mins is 61, giving 1:01
  // with 1.5 seconds left over.
  if (ps.isIS() && ps.smallValue() >= 0 && ps.smallValue() < perDay) {
    // An ordinary time of the day (no leap second): split in machine
    // integers, as the general conversion would in UTC.
    const std::int64_t p = ps.smallValue(), mins = p / perMinute;
    return ZonedTime{LocalTime{u.utctDay, TimeOfDay{mins / 60, mins % 60, Kern::Num::Pico::MkFixed(Kern::Num::Integer::IS(p % perMinute))}},
                     zone};
  }
  // Reached by a count of a full day or more, as in a leap second.
  return ZonedTime{Data::Time::utcToLocalTime(zone, u), zone};
}

LocalTime ut1Local(const UniversalTime& u) { return Data::Time::ut1ToLocalTime(Kern::Num::Rational(0), u); }

}  // namespace Data::Time::Format::access
