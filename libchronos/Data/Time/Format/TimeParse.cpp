/*
 * Builds the time types from parsed specifiers, mostly by composing simpler results: a day and a
 * time of day make a local time, a zone turns that into a zoned time, and UTC and universal times
 * are converted from these. Lengths of time are summed from days and picoseconds instead, without
 * the locale. A part that cannot be built gives nullopt, which the builders pass on rather than
 * put a default in its place. For a zoned time, an s specifier then overrides the local time, so
 * the zone has to be known before it is applied.
 */
#include <Data/Time/Format/TimeParse.hpp>

namespace Data::Time::Format {

namespace {

// The total length in picoseconds, or nullopt if either part is missing.
std::optional<Integer> durationPicos(const Specifiers& s) {
  auto days = specifierDays(s);
  auto picos = specifierPicos(s);
  if (!days || !picos) return std::nullopt;
  // A day is 86400 times 10^12 picoseconds, so 2 days and 3 seconds give 172803 times 10^12. The
  // product is formed in Integer because from 107 days on it no longer fits in 64 bits.
  return *days * Integer(std::int64_t(86400000000000000)) + *picos;
}

}  // namespace

std::optional<TimeOfDay> ParseTime<TimeOfDay>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto f = timeOfDayFields(l, s);
  if (!f) return std::nullopt;
  // MkFixed takes the raw count, so pico has to be in units of 10^-12 second already.
  return TimeOfDay{f->hour, f->minute, Kern::Num::Pico::MkFixed(std::move(f->pico))};
}

std::optional<TimeZone> ParseTime<TimeZone>::buildTime(const TimeLocale& l, const Specifiers& s) {
  return timeZoneOf(l, s);
}

std::optional<LocalTime> ParseTime<LocalTime>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto d = buildDay(l, s);
  if (!d) return std::nullopt;
  auto t = ParseTime<TimeOfDay>::buildTime(l, s);
  if (!t) return std::nullopt;
  return LocalTime{std::move(*d), std::move(*t)};
}

std::optional<ZonedTime> ParseTime<ZonedTime>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto lt = ParseTime<LocalTime>::buildTime(l, s);
  if (!lt) return std::nullopt;
  auto z = timeZoneOf(l, s);
  if (!z) return std::nullopt;
  ZonedTime zt{std::move(*lt), std::move(*z)};
  // The scan covers all of s, so with several s entries the last one decides the instant.
  for (const auto& [c, t] : s) {
    if (c != U's') continue;
    auto n = readInteger(t);
    // A count that cannot be read fails the whole build, even though a local time is already
    // there.
    if (!n) return std::nullopt;
    // n seconds plus the fraction of the running time of day.
    const Integer perSecond(std::int64_t(1000000000000));
    // With seconds of 5.25 the fraction is 250000000000, so a count of 10 gives 10.25 s after the
    // epoch, and -1 gives 0.75 s before it.
    const Integer frac = Kern::Num::integerMod(zt.zonedTimeToLocalTime.localTimeOfDay.todSec.raw(), perSecond);
    const auto posix = NominalDiffTime::fromPicoseconds(*n * perSecond + frac);
    // Only the local time is replaced and the zone stays: a count of 0 in a zone of +60 minutes
    // reads 01:00 on 1 January 1970.
    zt.zonedTimeToLocalTime = Data::Time::utcToLocalTime(zt.zonedTimeZone, Data::Time::posixSecondsToUTCTime(posix));
  }
  return zt;
}

std::optional<UTCTime> ParseTime<UTCTime>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto z = ParseTime<ZonedTime>::buildTime(l, s);
  if (!z) return std::nullopt;
  // Going through the zoned time makes both the zone and an s count take effect: 12:00 at +60
  // minutes becomes 11:00 UTC.
  return Data::Time::zonedTimeToUTC(*z);
}

std::optional<UniversalTime> ParseTime<UniversalTime>::buildTime(const TimeLocale& l, const Specifiers& s) {
  auto lt = ParseTime<LocalTime>::buildTime(l, s);
  if (!lt) return std::nullopt;
  // The local time is read as mean time at longitude 0. No zone is built on this path, and the s
  // step of ZonedTime does not run.
  return Data::Time::localTimeToUT1(Kern::Num::Rational(0), *lt);
}

std::optional<NominalDiffTime> ParseTime<NominalDiffTime>::buildTime(const TimeLocale&, const Specifiers& s) {
  auto p = durationPicos(s);
  if (!p) return std::nullopt;
  return NominalDiffTime::fromPicoseconds(std::move(*p));
}

std::optional<DiffTime> ParseTime<DiffTime>::buildTime(const TimeLocale&, const Specifiers& s) {
  auto p = durationPicos(s);
  if (!p) return std::nullopt;
  return DiffTime::fromPicoseconds(std::move(*p));
}

std::optional<CalendarDiffTime> ParseTime<CalendarDiffTime>::buildTime(const TimeLocale&, const Specifiers& s) {
  auto months = specifierMonths(s);
  auto p = durationPicos(s);
  if (!months || !p) return std::nullopt;
  // Months keep their own field, since a month has no fixed number of days to add to the
  // picoseconds.
  return CalendarDiffTime{std::move(*months), NominalDiffTime::fromPicoseconds(std::move(*p))};
}

}  // namespace Data::Time::Format
