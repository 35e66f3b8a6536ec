// A date and a time of day with no zone, and its conversions to UTC (in a
// zone) and to UT1 (local mean solar time at a longitude in degrees east).
#pragma once

#include <compare>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/Clock/Internal/UniversalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct LocalTime {
  Day localDay;
  TimeOfDay localTimeOfDay;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
  friend std::strong_ordering operator<=>(const LocalTime&, const LocalTime&) = default;
};

[[nodiscard]] LocalTime utcToLocalTime(const TimeZone& z, const UTCTime& u);
// Only the zone's minutes count.
[[nodiscard]] UTCTime localTimeToUTC(const TimeZone& z, const LocalTime& t);
[[nodiscard]] LocalTime ut1ToLocalTime(const Kern::Num::Rational& longitude, const UniversalTime& u);
[[nodiscard]] UniversalTime localTimeToUT1(const Kern::Num::Rational& longitude, const LocalTime& t);
// Through UTC in the zone utc: the result never holds a leap second.
[[nodiscard]] LocalTime addLocalTime(const NominalDiffTime& x, const LocalTime& t);
[[nodiscard]] NominalDiffTime diffLocalTime(const LocalTime& a, const LocalTime& b);

// "2024-01-01 10:00:00".
void appendLocalTime(const LocalTime& t, Kern::String& out);
std::ostream& operator<<(std::ostream& os, const LocalTime& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, LocalTime& x);

}  // namespace Data::Time

namespace Kern {
template <>
struct Show<::Data::Time::LocalTime> : ShowDefaults<::Data::Time::LocalTime> {
  static void showsPrec(int, const ::Data::Time::LocalTime& x, String& out) { ::Data::Time::appendLocalTime(x, out); }
};
template <>
struct Hashable<::Data::Time::LocalTime> : HashableBase<::Data::Time::LocalTime, Hashable<::Data::Time::LocalTime>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::LocalTime& x) noexcept {
    return Hashable<::Data::Time::TimeOfDay>::hashWithSalt(Hashable<::Data::Time::Day>::hashWithSalt(salt, x.localDay),
                                                           x.localTimeOfDay);
  }
};
}  // namespace Kern

KERN_STD_HASH(Data::Time::LocalTime);
