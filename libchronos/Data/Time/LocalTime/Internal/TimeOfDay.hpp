// The reading of a clock face: hour, minute and Pico seconds (60 and more in
// a leap second), and its conversions to lengths, day fractions and zones.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Kern/Hashable.hpp>
#include <Kern/Num/Fixed.hpp>
#include <Kern/Num/Rational.hpp>
#include <Kern/Show.hpp>

namespace Data::Time {

struct TimeOfDay {
  std::int64_t todHour = 0;
  std::int64_t todMin = 0;
  Kern::Num::Pico todSec;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
  friend std::strong_ordering operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

[[nodiscard]] inline TimeOfDay midnight() { return {0, 0, {}}; }
[[nodiscard]] inline TimeOfDay midday() { return {12, 0, {}}; }
// 0 <= h <= 23, 0 <= m <= 59, 0 <= s <= 60.999999999999.
[[nodiscard]] std::optional<TimeOfDay> makeTimeOfDayValid(std::int64_t h, std::int64_t m, const Kern::Num::Pico& s);

// (days, the time of day of the rest): -1 s gives (-1, 23:59:59).
[[nodiscard]] std::pair<Integer, TimeOfDay> timeToDaysAndTimeOfDay(const NominalDiffTime& t);
[[nodiscard]] NominalDiffTime daysAndTimeOfDayToTime(const Integer& days, const TimeOfDay& t);
// The time of day moved by the zone's minutes, with the day carry.
[[nodiscard]] std::pair<Integer, TimeOfDay> utcToLocalTimeOfDay(const TimeZone& z, const TimeOfDay& t);
[[nodiscard]] std::pair<Integer, TimeOfDay> localToUTCTimeOfDay(const TimeZone& z, const TimeOfDay& t);
// 86400 s and more read as 23:59:60 and more.
[[nodiscard]] TimeOfDay timeToTimeOfDay(const DiffTime& t);
[[nodiscard]] inline TimeOfDay pastMidnight(const DiffTime& t) { return timeToTimeOfDay(t); }
[[nodiscard]] DiffTime timeOfDayToTime(const TimeOfDay& t);
[[nodiscard]] inline DiffTime sinceMidnight(const TimeOfDay& t) { return timeOfDayToTime(t); }
[[nodiscard]] TimeOfDay dayFractionToTimeOfDay(const Kern::Num::Rational& r);
[[nodiscard]] Kern::Num::Rational timeOfDayToDayFraction(const TimeOfDay& t);

// "09:05:03.25".
void appendTimeOfDay(const TimeOfDay& t, Kern::String& out);
std::ostream& operator<<(std::ostream& os, const TimeOfDay& x);
// Reads the text form through its reader (Data/Time/Format/Read.hpp);
// failbit and x unchanged when none reads.
std::istream& operator>>(std::istream& is, TimeOfDay& x);

}  // namespace Data::Time

namespace Kern {
template <>
struct Show<::Data::Time::TimeOfDay> : ShowDefaults<::Data::Time::TimeOfDay> {
  static void showsPrec(int, const ::Data::Time::TimeOfDay& x, String& out) { ::Data::Time::appendTimeOfDay(x, out); }
};
template <>
struct Hashable<::Data::Time::TimeOfDay> : HashableBase<::Data::Time::TimeOfDay, Hashable<::Data::Time::TimeOfDay>> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Time::TimeOfDay& x) noexcept {
    return Hashable<Num::Pico>::hashWithSalt(hashInt(hashInt(salt, x.todHour), x.todMin), x.todSec);
  }
};
}  // namespace Kern

KERN_STD_HASH(Data::Time::TimeOfDay);
