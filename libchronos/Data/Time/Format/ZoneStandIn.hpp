// Stand-in for the zone type until the calendar half lands (removed then).
#pragma once

#include <compare>
#include <cstdint>

#include <Kern/Char.hpp>
#include <Kern/Show.hpp>

namespace Data::Time::LocalTime {
// A zone as an offset in minutes, a summer flag and a name. The defaulted comparisons use the
// members in declaration order, so reordering them changes how zones sort, and zones of equal
// offset but different names are unequal.
struct TimeZone {
  std::int64_t timeZoneMinutes = 0;
  bool timeZoneSummerOnly = false;
  Kern::String timeZoneName;
  friend bool operator==(const TimeZone&, const TimeZone&) = default;
  friend auto operator<=>(const TimeZone&, const TimeZone&) = default;
};
}  // namespace Data::Time::LocalTime

template <>
struct Kern::Show<Data::Time::LocalTime::TimeZone> : Kern::ShowDefaults<Data::Time::LocalTime::TimeZone> {
  static void showsPrec(int, const Data::Time::LocalTime::TimeZone& z, Kern::String& out) {
    if (!z.timeZoneName.empty()) {
      out.append(z.timeZoneName);
      return;
    }
    std::int64_t m = z.timeZoneMinutes;
    out.push_back(m < 0 ? U'-' : U'+');
    if (m < 0) m = -m;
    // Hours and minutes are packed into one decimal number: 330 minutes give 530, shown as +0530.
    std::int64_t v = (m / 60) * 100 + m % 60;
    Kern::String d;
    // The body runs at least once, so an offset of 0 yields a digit and is then padded to +0000.
    do {
      d.insert(d.begin(), Kern::Char(U'0' + v % 10));
      v /= 10;
    } while (v);
    while (d.size() < 4) d.insert(d.begin(), U'0');
    out.append(d);
  }
};
