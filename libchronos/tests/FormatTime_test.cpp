// The letters of times of day, zones and the composed local, zoned, UTC and
// universal times, and of the lengths of time.
#include <Data/Time/Format/TimeInstances.hpp>

#include <gtest/gtest.h>

#include "FormatTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time::Format;
using FormatTest::Case;
using FormatTest::expectAll;
using KernTest::utf8;

namespace {

// Picoseconds in one second. Fractions are written as parts of it: S / 2 is 500000000000 and S / 4
// is 250000000000.
const std::int64_t S = 1000000000000;

// The seconds field is one count of picoseconds, s * S + pico, so tod(0, 5, 1, S / 2) holds
// 1500000000000. The fields go in unchecked, which lets a case use second 60.
TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t pico = 0) {
  return TimeOfDay{h, m, Kern::Num::Pico::MkFixed(Integer(s) * Integer(S) + Integer(pico))};
}
Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }
TimeZone zone(std::int64_t m, const char32_t* name = U"") { return TimeZone{m, false, name}; }

}  // namespace

TEST(FormatTimeOfDay, Letters) {
  // Hour 0 is 12 on the twelve-hour clock. The digits of %q count from the decimal point, so
  // widths work at the right-hand end: 3 keeps "500", 15 appends three zeros, '-' drops the
  // trailing zeros and '_' turns them into spaces. A time of day has no year or zone, so %Y and %Z
  // leave nothing.
  const Case early[] = {{U"%H", "00"},  {U"%k", " 0"},       {U"%I", "12"},       {U"%l", "12"},
                        {U"%p", "AM"},  {U"%P", "am"},       {U"%M", "05"},       {U"%S", "01"},
                        {U"%q", "500000000000"},             {U"%Q", ".5"},       {U"%3q", "500"},
                        {U"%3Q", ".500"}, {U"%-q", "5"},     {U"%_q", "5           "},
                        {U"%15q", "500000000000000"},        {U"%T", "00:05:01"}, {U"%R", "00:05"},
                        {U"%X", "00:05:01"}, {U"%r", "12:05:01 AM"}, {U"%Y%Z", ""}};
  expectAll(tod(0, 5, 1, S / 2), early);
  const Case noon[] = {{U"%I", "12"}, {U"%p", "PM"}};
  expectAll(tod(12, 0, 0), noon);
  const Case one[] = {{U"%I", "01"}, {U"%l", " 1"}};
  expectAll(tod(13, 0, 0), one);
  const Case late[] = {{U"%I", "11"}};
  expectAll(tod(23, 0, 0), late);
  const Case whole[] = {{U"%Q", ""}, {U"%q", "000000000000"}};
  expectAll(tod(1, 2, 3), whole);
  // Second 60 is printed as it stands and does not carry into the next minute.
  const Case leap[] = {{U"%S", "60"}, {U"%Q", ".25"}};
  expectAll(tod(23, 59, 60, S / 4), leap);
}

TEST(FormatZone, OffsetsAndNames) {
  // 330 minutes are 5 * 60 + 30. A width counts what follows the sign, with the colon included: 6
  // gives "000530" and 7 with E gives "0005:30", while 3 is too narrow and cuts nothing. With an
  // empty name %Z falls back to the offset.
  const Case india[] = {{U"%z", "+0530"}, {U"%Ez", "+05:30"}, {U"%-z", "+530"}, {U"%-Ez", "+5:30"}, {U"%_z", "+ 530"},
                        {U"%_Ez", "+ 5:30"}, {U"%3z", "+0530"}, {U"%6z", "+000530"}, {U"%7Ez", "+0005:30"},
                        {U"%Z", "+0530"}};
  expectAll(zone(330), india);
  // The hour part of -30 minutes is 0, so the sign has to come from the whole offset and not from
  // the hours.
  const Case west[] = {{U"%z", "-0030"}, {U"%Ez", "-00:30"}};
  expectAll(zone(-30), west);
  const Case est[] = {{U"%Z", "EST"}, {U"%EZ", "EST"}, {U"%5Z", "  EST"}, {U"%z", "-0500"}};
  expectAll(zone(-300, U"EST"), est);
  const Case unnamed[] = {{U"%Z", "-0500"}, {U"%EZ", "-05:00"}};
  expectAll(zone(-300), unnamed);
}

TEST(FormatComposed, LocalZonedUtcAndUniversal) {
  const LocalTime lt{ymd(2000, 1, 2), tod(3, 4, 5)};
  // With no zone to print, %c keeps the spaces on both sides of it, hence the double space before
  // the year. The width 40 has no effect here, but it does pad the zoned time below.
  const Case local[] = {{U"%c", "Sun Jan  2 03:04:05  2000"}, {U"%40c", "Sun Jan  2 03:04:05  2000"},
                        {U"%^c", "SUN JAN  2 03:04:05  2000"}, {U"%F %T", "2000-01-02 03:04:05"},
                        {U"%z%s", ""}};
  expectAll(lt, local);
  const ZonedTime zt{lt, zone(-300, U"EST")};
  // The zoned text has 28 characters, so width 40 puts 12 spaces in front. For %s, 03:04:05 at
  // -0500 is 08:04:05 UTC, which is 946771200 for the day plus 29045 seconds.
  const Case zoned[] = {{U"%c", "Sun Jan  2 03:04:05 EST 2000"},
                        {U"%40c", "            Sun Jan  2 03:04:05 EST 2000"},
                        {U"%z %Ez %Z", "-0500 -05:00 EST"},
                        {U"%s", "946800245"}};
  expectAll(zt, zoned);
  const UTCTime epoch{ymd(1970, 1, 1), Data::Time::DiffTime::fromPicoseconds(Integer())};
  const Case utc[] = {{U"%Z", "UTC"}, {U"%z", "+0000"}, {U"%Ez", "+00:00"}, {U"%s", "0"},
                      {U"%c", "Thu Jan  1 00:00:00 UTC 1970"}};
  expectAll(epoch, utc);
  // Half a second before the epoch is -0.5 seconds. %s rounds down to -1, and the fraction stays
  // positive, counted forward from that second.
  const UTCTime before{ymd(1969, 12, 31), Data::Time::DiffTime::fromPicoseconds(Integer(86399) * Integer(S) + Integer(S / 2))};
  const Case half[] = {{U"%s", "-1"}, {U"%T%Q", "23:59:59.5"}};
  expectAll(before, half);
  const Case universal[] = {{U"%F %T", "2000-01-02 03:04:05"}, {U"%z%Z%s", ""}};
  expectAll(Data::Time::localTimeToUT1(Kern::Num::Rational(0), lt), universal);
}

TEST(FormatDurations, TheTypesForwardToTheirParts) {
  // 100000 seconds are 1 day and 13600 seconds. %h gives the total hours, 27, and not the 3 left
  // after the day; the other 2800 seconds make 46 minutes and 40 seconds. %Es is the whole length
  // in seconds.
  const auto t = Data::Time::NominalDiffTime::fromPicoseconds(Integer(100000) * Integer(S));
  const Case nominal[] = {{U"%d %h %M %S %Es", "1 27 46 40 100000"}, {U"%q%Z", ""}};
  expectAll(t, nominal);
  expectAll(Data::Time::DiffTime::fromPicoseconds(Integer(100000) * Integer(S)), nominal);
  // 14 months split into 1 year (%y) and 2 months (%B). The 90.5 seconds are 1 whole minute for
  // %M, but %Es still gives them all.
  const CalendarDiffTime ct{Integer(14), Data::Time::NominalDiffTime::fromPicoseconds(Integer(90) * Integer(S) + Integer(S / 2))};
  const Case cal[] = {{U"%y", "1"}, {U"%B", "2"}, {U"%M", "1"}, {U"%Es", "90.5"}, {U"%d", "0"}};
  expectAll(ct, cal);
}
