// UTCTime: a day and the time since its midnight (86400 s or more inside a
// leap second). Its text form, "2024-01-01 23:59:60.5 UTC", is the zoned
// time's in the zone utc.
#pragma once

#include <compare>

#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct UTCTime {
  Day utctDay;
  DiffTime utctDayTime;
  // The day first, then the time of day.
  friend bool operator==(const UTCTime&, const UTCTime&) = default;
  friend std::strong_ordering operator<=>(const UTCTime&, const UTCTime&) = default;
};

std::ostream& operator<<(std::ostream& os, const UTCTime& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, UTCTime& x);

}  // namespace Data::Time

namespace Kern {

template <>
struct Show<::Data::Time::UTCTime> : ShowDefaults<::Data::Time::UTCTime> {
  static void showsPrec(int d, const ::Data::Time::UTCTime& x, String& out);
};

template <>
struct Hashable<::Data::Time::UTCTime> : HashableBase<::Data::Time::UTCTime, Hashable<::Data::Time::UTCTime>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::UTCTime& x) noexcept {
    return Hashable<::Data::Time::DiffTime>::hashWithSalt(Hashable<::Data::Time::Day>::hashWithSalt(salt, x.utctDay),
                                                          x.utctDayTime);
  }
};

}  // namespace Kern

KERN_STD_HASH(Data::Time::UTCTime);
