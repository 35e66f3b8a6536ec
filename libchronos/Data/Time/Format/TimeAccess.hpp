// What the letter tables and the builders take from the clock and local-time
// types, in one place.
#pragma once

#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/Clock/Internal/UniversalTime.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Format/Access.hpp>
#include <Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>

namespace Data::Time::Format {

using ::Data::Time::CalendarDiffTime;
using ::Data::Time::DiffTime;
using ::Data::Time::LocalTime;
using ::Data::Time::NominalDiffTime;
using ::Data::Time::TimeOfDay;
using ::Data::Time::UniversalTime;
using ::Data::Time::UTCTime;
using ::Data::Time::ZonedTime;

namespace access {

template <class Tag>
[[nodiscard]] const Kern::Num::Integer& picos(const ::Data::Time::TimeLength<Tag>& t) {
  return t.picoseconds();
}
// The floor of the POSIX seconds of the zoned time's instant.
[[nodiscard]] Kern::Num::Integer posixSecondsFloor(const ZonedTime& z);
// The instant as a zoned time in UTC.
[[nodiscard]] ZonedTime utcZoned(const UTCTime& u);
// Local mean time at longitude 0.
[[nodiscard]] LocalTime ut1Local(const UniversalTime& u);

}  // namespace access

}  // namespace ::Data::Time::Format
