#include <Data/Time/Format/TimeAccess.hpp>

namespace Data::Time::Format::access {

Kern::Num::Integer posixSecondsFloor(const ZonedTime& z) {
  const NominalDiffTime s = Data::Time::utcTimeToPOSIXSeconds(Data::Time::zonedTimeToUTC(z));
  return Kern::Num::integerDiv(s.picoseconds(), Kern::Num::Integer(std::int64_t(1000000000000)));
}

ZonedTime utcZoned(const UTCTime& u) {
  static const TimeZone zone = Data::Time::utc();
  return ZonedTime{Data::Time::utcToLocalTime(zone, u), zone};
}

LocalTime ut1Local(const UniversalTime& u) { return Data::Time::ut1ToLocalTime(Kern::Num::Rational(0), u); }

}  // namespace Data::Time::Format::access
