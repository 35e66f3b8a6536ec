// The public modules give the names they export: a using-declaration below
// fails to compile when a module stops exporting the name.
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Clock.hpp>
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Clock/TAI.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/Format/TimeParse.hpp>
#include <Data/Time/LocalTime.hpp>

#include "KernTest.hpp"

namespace face {
// Data/Time/Clock.hpp
using Data::Time::addUTCTime;
using Data::Time::DiffTime;
using Data::Time::diffUTCTime;
using Data::Time::getCurrentTime;
using Data::Time::NominalDiffTime;
using Data::Time::UniversalTime;
using Data::Time::UTCTime;
// Data/Time/LocalTime.hpp
using Data::Time::CalendarDiffTime;
using Data::Time::getCurrentTimeZone;
using Data::Time::getZonedTime;
using Data::Time::LocalTime;
using Data::Time::TimeOfDay;
using Data::Time::TimeZone;
using Data::Time::utcToLocalTime;
using Data::Time::utcToZonedTime;
using Data::Time::ZonedTime;
using Data::Time::zonedTimeToUTC;
// the calendars, the other clocks, formats
using Data::Time::AbsoluteTime;
using Data::Time::Day;
using Data::Time::DayOfWeek;
using Data::Time::fromGregorian;
using Data::Time::Month;
using Data::Time::toGregorian;
using Data::Time::utcToTAITime;
using Data::Time::Format::defaultTimeLocale;
using Data::Time::Format::formatTime;
using Data::Time::Format::iso8601Show;
using Data::Time::Format::parseTimeM;
}  // namespace face

namespace {

namespace DT = Data::Time;

// Beyond compiling, this runs a value through the exported functions and back, so the library must
// also link and agree with itself.
TEST(PublicNames, ZonedTimeThroughThePublicModules) {
  // A leap day at midnight: the second field is the time elapsed since the start of the UTC day,
  // so zero is 00:00.
  const DT::UTCTime t{DT::fromGregorian(Kern::Num::Integer(2024), 2, 29), DT::DiffTime(0)};
  // The offset is in minutes and is added to UTC to get local time: 00:00 plus 60 minutes is 01:00
  // on the same day.
  const DT::ZonedTime z = DT::utcToZonedTime(DT::TimeZone{60, false, U"CET"}, t);
  // The zone prints by its name when it has one, not as +0100.
  EXPECT_EQ(KernTest::shown(z), "2024-02-29 01:00:00 CET");
  // Going back subtracts the same offset, so 01:00 becomes 00:00 and the first value must come out
  // exactly.
  EXPECT_EQ(DT::zonedTimeToUTC(z), t);
}

}  // namespace
