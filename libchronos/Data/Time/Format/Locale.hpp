// The time locale: names, markers, composite formats and known zones that
// the % language reads, and the built-in default locale.
#pragma once

#include <compare>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Kern/Char.hpp>
#include <Kern/Face.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Show.hpp>

namespace Data::Time::Format {

using Kern::String;
using ::Data::Time::TimeZone;

// The record checks nothing: the name letters read wDays (Sunday first) and
// months (January first) by position, and a shorter list gives no text for
// the names past its end.
struct TimeLocale {
  std::vector<std::pair<String, String>> wDays;
  std::vector<std::pair<String, String>> months;
  std::pair<String, String> amPm;
  String dateTimeFmt;
  String dateFmt;
  String timeFmt;
  String time12Fmt;
  std::vector<TimeZone> knownTimeZones;

  friend bool operator==(const TimeLocale&, const TimeLocale&) = default;
  friend std::strong_ordering operator<=>(const TimeLocale& a, const TimeLocale& b);
};

// The built-in locale (English names, US formats, the North American zones).
[[nodiscard]] const TimeLocale& defaultTimeLocale();

// "%Y-%m-%d", then 'T' and the time format when one is given.
[[nodiscard]] String iso8601DateFormat(const std::optional<String>& timeFmt);
// "%a, %_d %b %Y %H:%M:%S %Z".
[[nodiscard]] String rfc822DateFormat();

std::ostream& operator<<(std::ostream& os, const TimeLocale& l);

}  // namespace ::Data::Time::Format

template <>
struct Kern::Show<::Data::Time::Format::TimeLocale> : Kern::ShowDefaults<::Data::Time::Format::TimeLocale> {
  static void showsPrec(int d, const ::Data::Time::Format::TimeLocale& l, Kern::String& out);
};

// The day names and the month names, each a counted list of (full,
// abbreviated) string pairs; the two markers; the four formats; the known
// zones, a counted list of zones.
template <>
struct Kern::Hashable<::Data::Time::Format::TimeLocale>
    : Kern::HashableBase<::Data::Time::Format::TimeLocale, Kern::Hashable<::Data::Time::Format::TimeLocale>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::Format::TimeLocale& l);
};

KERN_STD_HASH(Data::Time::Format::TimeLocale);
