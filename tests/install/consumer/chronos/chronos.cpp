// A user's program over libchronos: calendar arithmetic, a zoned time and the
// % formats.
#include <iostream>

#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>

int main() {
  namespace DT = Data::Time;
  namespace F = DT::Format;
  using Kern::Num::Integer;
  // 2023 is not a leap year, so clipping the missing 31 February gives 28 February.
  const DT::Day jan31 = DT::fromGregorian(Integer(2023), 1, 31);
  std::cout << "31 Jan 2023 plus a month (clip): " << DT::addGregorianMonthsClip(Integer(1), jan31) << '\n';
  // The time of day is given in seconds since midnight, 12 * 3600 = 43200.
  const DT::UTCTime noon{DT::fromGregorian(Integer(2024), 2, 29), DT::DiffTime(12 * 3600)};
  // The offset is in minutes: -300 is five hours behind UTC, so noon shows as 07:00 on the same
  // day.
  std::cout << "noon UTC at -05:00: " << DT::utcToZonedTime(DT::minutesToTimeZone(-300), noon) << '\n';
  std::cout << "%A %d %B %Y: " << Kern::toUtf8(F::formatTime(F::defaultTimeLocale(), U"%A %d %B %Y", noon)) << '\n';
  std::cout << "ISO 8601: " << Kern::toUtf8(F::iso8601Show(noon)) << '\n';
  return 0;
}
