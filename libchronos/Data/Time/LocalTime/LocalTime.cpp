// Time zones, times of day, local, universal and zoned time, and the
// calendar durations of time.
#include <ostream>

#include <chronos_clock.h>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Clock/Internal/CTimespec.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Clock/System.hpp>
#include <Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>
#include <Kern/Exception.hpp>
#include <Kern/ForkSafe.hpp>

namespace Data::Time {

using Kern::Num::integerDiv;
using Kern::Num::integerToInt;
using Kern::Num::Pico;
using Kern::Num::Rational;

namespace {
Integer picosPerMinute() { return Integer::IS(60000000000000); }
Integer picosPerDay() { return Integer::IS(86400000000000000); }
// Machine sums that wrap instead of overflowing.
std::int64_t wrapAdd(std::int64_t a, std::int64_t b) { return std::int64_t(std::uint64_t(a) + std::uint64_t(b)); }
std::int64_t wrapNeg(std::int64_t a) { return std::int64_t(0 - std::uint64_t(a)); }
}  // namespace

// ---- time zones ----

void appendShowT(bool colon, const PadOption& pad, std::int64_t t, Kern::String& out) {
  std::int64_t h = detail::floorDiv(t, 60), m = detail::floorMod(t, 60);
  if (!colon) {
    appendPaddedNum(pad, wrapAdd(std::int64_t(std::uint64_t(h) * 100), m), out);
    return;
  }
  if (pad.isPad())
    appendPaddedNum(Pad(pad.width > 3 ? pad.width - 3 : 0, pad.padChar), h, out);
  else
    appendPaddedNum(NoPad, h, out);
  out.push_back(U':');
  appendPaddedNum(Pad(2, U'0'), m, out);
}
Kern::String showT(bool colon, const PadOption& pad, std::int64_t t) {
  Kern::String out;
  appendShowT(colon, pad, t, out);
  return out;
}
void appendTimeZoneOffsetStringPrimePrime(bool colon, const PadOption& pad, const TimeZone& z, Kern::String& out) {
  std::int64_t t = z.timeZoneMinutes;
  out.push_back(t >= 0 ? U'+' : U'-');
  appendShowT(colon, pad, t >= 0 ? t : wrapNeg(t), out);
}
Kern::String timeZoneOffsetStringPrimePrime(bool colon, const PadOption& pad, const TimeZone& z) {
  Kern::String out;
  appendTimeZoneOffsetStringPrimePrime(colon, pad, z, out);
  return out;
}
Kern::String timeZoneOffsetStringPrime(std::optional<Kern::Char> c, const TimeZone& z) {
  return timeZoneOffsetStringPrimePrime(false, c ? Pad(4, *c) : NoPad, z);
}
Kern::String timeZoneOffsetString(const TimeZone& z) { return timeZoneOffsetStringPrimePrime(false, Pad(4, U'0'), z); }

namespace {
[[noreturn]] void zoneQueryFailed() { throw Kern::userError("localtime_r failed"); }
}  // namespace

TimeZone getTimeZoneAtSeconds(std::int64_t s) {
  // The abbreviation is copied inside the C call: the C library may reuse
  // the text it points to at its next zone call.
  char name[256];
  int dst = 0;
  long r = 0;
  {
    // tzset and localtime_r take the C library's time-zone lock: a fork
    // waits until this thread is out, so its child never finds it taken.
    const Kern::ForkHold hold;
    r = chronos_timezone_seconds_copy(time_t(s), &dst, name, sizeof name);
  }
  if (r == CHRONOS_TZ_FAILED) zoneQueryFailed();
  return TimeZone{detail::floorDiv(r, 60), dst == 1, Kern::fromUtf8(name)};
}
TimeZone getTimeZone(const UTCTime& u) {
  // Seconds past time_t's range have no zone: the C call's failure, rather
  // than the zone of the date their low bits name.
  static_assert(sizeof(time_t) == sizeof(std::int64_t));
  const Integer s = floor(utcTimeToPOSIXSeconds(u));
  if (!s.isIS()) zoneQueryFailed();
  return getTimeZoneAtSeconds(integerToInt(s));
}
TimeZone getCurrentTimeZone() { return getTimeZoneAtSeconds(clockGetTime(clock_REALTIME()).tv_sec); }
std::ostream& operator<<(std::ostream& os, const TimeZone& x) { return Kern::showTo(os, x); }

// ---- times of day ----

std::optional<TimeOfDay> makeTimeOfDayValid(std::int64_t h, std::int64_t m, const Pico& s) {
  if (h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
  if (Kern::Num::integerIsNegative(s.raw()) || s.raw() > Integer::IS(60999999999999)) return std::nullopt;
  return TimeOfDay{h, m, s};
}

std::pair<Integer, TimeOfDay> timeToDaysAndTimeOfDay(const NominalDiffTime& t) {
  std::int64_t mins = integerToInt(integerDiv(t.picoseconds(), picosPerMinute()));
  std::int64_t hours = detail::floorDiv(mins, 60);
  std::int64_t days = detail::floorDiv(hours, 24);
  Pico secs = Pico::MkFixed(t.picoseconds() - picosPerMinute() * Integer(mins));
  return {Integer::IS(days), TimeOfDay{hours - 24 * days, mins - 60 * hours, std::move(secs)}};
}
NominalDiffTime daysAndTimeOfDayToTime(const Integer& days, const TimeOfDay& t) {
  Integer mins = (days * Integer::IS(24) + Integer(t.todHour)) * Integer::IS(60) + Integer(t.todMin);
  return NominalDiffTime::fromPicoseconds(mins * picosPerMinute() + t.todSec.raw());
}

std::pair<Integer, TimeOfDay> utcToLocalTimeOfDay(const TimeZone& z, const TimeOfDay& t) {
  std::int64_t m = wrapAdd(t.todMin, z.timeZoneMinutes);
  std::int64_t h = wrapAdd(t.todHour, detail::floorDiv(m, 60));
  return {Integer::IS(detail::floorDiv(h, 24)), TimeOfDay{detail::floorMod(h, 24), detail::floorMod(m, 60), t.todSec}};
}
std::pair<Integer, TimeOfDay> localToUTCTimeOfDay(const TimeZone& z, const TimeOfDay& t) {
  return utcToLocalTimeOfDay(minutesToTimeZone(wrapNeg(z.timeZoneMinutes)), t);
}

TimeOfDay timeToTimeOfDay(const DiffTime& t) {
  const Integer& ps = t.picoseconds();
  if (ps >= picosPerDay()) return TimeOfDay{23, 59, Pico(60) + Pico::MkFixed(ps - picosPerDay())};
  Integer mins = integerDiv(ps, picosPerMinute());
  Integer hours = integerDiv(mins, Integer::IS(60));
  return TimeOfDay{integerToInt(hours), integerToInt(mins - Integer::IS(60) * hours),
                   Pico::MkFixed(ps - picosPerMinute() * mins)};
}
DiffTime timeOfDayToTime(const TimeOfDay& t) {
  Integer mins = Integer(t.todHour) * Integer::IS(60) + Integer(t.todMin);
  return DiffTime::fromPicoseconds(mins * picosPerMinute() + t.todSec.raw());
}
TimeOfDay dayFractionToTimeOfDay(const Rational& r) {
  return timeToTimeOfDay(DiffTime::fromRational(r * Rational(86400)));
}
Rational timeOfDayToDayFraction(const TimeOfDay& t) { return timeOfDayToTime(t).toRational() / Rational(86400); }

void appendTimeOfDay(const TimeOfDay& t, Kern::String& out) {
  appendPaddedNum(Pad(2, U'0'), t.todHour, out);
  out.push_back(U':');
  appendPaddedNum(Pad(2, U'0'), t.todMin, out);
  out.push_back(U':');
  appendShow2Fixed(t.todSec, out);
}
std::ostream& operator<<(std::ostream& os, const TimeOfDay& x) { return Kern::showTo(os, x); }

// ---- local time ----

LocalTime utcToLocalTime(const TimeZone& z, const UTCTime& u) {
  auto [carry, t] = utcToLocalTimeOfDay(z, timeToTimeOfDay(u.utctDayTime));
  return LocalTime{addDays(carry, u.utctDay), std::move(t)};
}
UTCTime localTimeToUTC(const TimeZone& z, const LocalTime& t) {
  auto [carry, tod] = utcToLocalTimeOfDay(minutesToTimeZone(wrapNeg(z.timeZoneMinutes)), t.localTimeOfDay);
  return UTCTime{addDays(carry, t.localDay), timeOfDayToTime(tod)};
}
LocalTime ut1ToLocalTime(const Rational& longitude, const UniversalTime& u) {
  Rational l = u.getModJulianDate() + longitude / Rational(360);
  Integer d = Kern::Num::rationalFloor(l);
  return LocalTime{Day(d), dayFractionToTimeOfDay(l - Rational(d))};
}
UniversalTime localTimeToUT1(const Rational& longitude, const LocalTime& t) {
  Rational s = Rational(t.localDay.toModifiedJulianDay()) + timeOfDayToDayFraction(t.localTimeOfDay);
  return UniversalTime(s - longitude / Rational(360));
}
LocalTime addLocalTime(const NominalDiffTime& x, const LocalTime& t) {
  return utcToLocalTime(utc(), addUTCTime(x, localTimeToUTC(utc(), t)));
}
NominalDiffTime diffLocalTime(const LocalTime& a, const LocalTime& b) {
  UTCTime ua = localTimeToUTC(utc(), a);
  return diffUTCTime(ua, localTimeToUTC(utc(), b));
}
void appendLocalTime(const LocalTime& t, Kern::String& out) {
  appendGregorian(t.localDay, out);
  out.push_back(U' ');
  appendTimeOfDay(t.localTimeOfDay, out);
}
std::ostream& operator<<(std::ostream& os, const LocalTime& x) { return Kern::showTo(os, x); }
std::ostream& operator<<(std::ostream& os, const UniversalTime& x) { return Kern::showTo(os, x); }

// ---- zoned time ----

ZonedTime utcToZonedTime(const TimeZone& z, const UTCTime& u) { return ZonedTime{utcToLocalTime(z, u), z}; }
UTCTime zonedTimeToUTC(const ZonedTime& z) { return localTimeToUTC(z.zonedTimeZone, z.zonedTimeToLocalTime); }
ZonedTime utcToLocalZonedTime(const UTCTime& u) { return utcToZonedTime(getTimeZone(u), u); }
ZonedTime getZonedTime() { return utcToLocalZonedTime(getCurrentTime()); }
std::ostream& operator<<(std::ostream& os, const ZonedTime& x) { return Kern::showTo(os, x); }

std::ostream& operator<<(std::ostream& os, const CalendarDiffTime& x) { return Kern::showTo(os, x); }

}  // namespace Data::Time

namespace Kern {

void Show<::Data::Time::TimeZone>::showsPrec(int, const ::Data::Time::TimeZone& x, String& out) {
  if (!x.timeZoneName.empty())
    out.append(x.timeZoneName);
  else
    out.append(::Data::Time::timeZoneOffsetString(x));
}

void Show<::Data::Time::ZonedTime>::showsPrec(int, const ::Data::Time::ZonedTime& x, String& out) {
  ::Data::Time::appendLocalTime(x.zonedTimeToLocalTime, out);
  out.push_back(U' ');
  Show<::Data::Time::TimeZone>::showsPrec(0, x.zonedTimeZone, out);
}

void Show<::Data::Time::UTCTime>::showsPrec(int, const ::Data::Time::UTCTime& x, String& out) {
  Show<::Data::Time::ZonedTime>::showsPrec(0, ::Data::Time::utcToZonedTime(::Data::Time::utc(), x), out);
}

void Show<::Data::Time::UniversalTime>::showsPrec(int, const ::Data::Time::UniversalTime& x, String& out) {
  ::Data::Time::appendLocalTime(::Data::Time::ut1ToLocalTime(Num::Rational(), x), out);
}

void Show<::Data::Time::CalendarDiffTime>::showsPrec(int, const ::Data::Time::CalendarDiffTime& x, String& out) {
  out.push_back(U'P');
  showString(Num::integerToString(x.ctMonths), out);
  showString("MT", out);
  Num::detail::appendFixed(true, x.ctTime.picoseconds(), Num::E12, out);
  out.push_back(U'S');
}

}  // namespace Kern
