// Parsing times of day, zones, local, zoned, UTC and universal times and
// lengths of time with % formats; the round trips of the letters that parse.
#include <Data/Time/Clock/POSIX.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/Format/TimeParse.hpp>

#include <gtest/gtest.h>
#include <cstring>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

// Picoseconds in one second, the unit of the lengths below.
const std::int64_t S = 1000000000000;

// Drops the message of a failed parse; show then turns the missing value into "absent", so
// failures compare as plain text.
template <class T>
std::optional<T> parse(const char32_t* fmt, const char32_t* input) {
  auto r = parseTimeM<T>(false, defaultTimeLocale(), fmt, input);
  if (r.isLeft()) return std::nullopt;
  return r.fromRight();
}

std::string show(const std::optional<ZonedTime>& z) {
  if (!z) return "absent";
  return KernTest::shown(*z);
}
template <class T>
std::string show(const std::optional<T>& x) {
  return x ? KernTest::shown(*x) : "absent";
}

}  // namespace

TEST(ParseTime, EmptyListsBuildTheStartingValues) {
  // An empty format supplies no parts, so each type shows its defaults: 1970-01-01, midnight and
  // offset zero.
  EXPECT_EQ(show(parse<TimeOfDay>(U"", U"")), "00:00:00");
  EXPECT_EQ(show(parse<TimeZone>(U"", U"")), "+0000");
  EXPECT_EQ(show(parse<LocalTime>(U"", U"")), "1970-01-01 00:00:00");
  EXPECT_EQ(show(parse<ZonedTime>(U"", U"")), "1970-01-01 00:00:00 +0000");
  EXPECT_EQ(show(parse<UTCTime>(U"", U"")), "1970-01-01 00:00:00 UTC");
}

TEST(ParseTime, TimesZonesAndTheSecondsSinceTheEpoch) {
  // On the 12-hour clock 12 AM is hour 0, so the 12 must not be added to the half day as it
  // stands.
  EXPECT_EQ(show(parse<TimeOfDay>(U"%I %p", U"12 AM")), "00:00:00");
  EXPECT_EQ(show(parse<TimeOfDay>(U"%I %p", U"01 pm")), "13:00:00");
  EXPECT_EQ(show(parse<TimeOfDay>(U"%H:%M:%S%Q", U"12:34:56.789")), "12:34:56.789");
  EXPECT_EQ(show(parse<TimeOfDay>(U"%H", U"24")), "absent");
  // Second 60 is accepted for a leap second and kept as 60, while hour 24 above is refused.
  EXPECT_EQ(show(parse<TimeOfDay>(U"%S", U"60")), "00:00:60");
  EXPECT_EQ(show(parse<TimeZone>(U"%Z", U"EST")), "EST");
  // Zone names match whatever their case; EST is five hours behind, -300 minutes.
  EXPECT_EQ(parse<TimeZone>(U"%Z", U"est")->timeZoneMinutes, -300);
  EXPECT_EQ(show(parse<TimeZone>(U"%z", U"+0530")), "+0530");
  // The name is refused rather than quietly read as offset zero.
  EXPECT_EQ(show(parse<TimeZone>(U"%Z", U"utc")), "absent");
  // %s fixes the instant and %z only the zone it is shown in, so second 0 at +0100 reads 01:00
  // local time.
  EXPECT_EQ(show(parse<ZonedTime>(U"%s %z", U"0 +0100")), "1970-01-01 01:00:00 +0100");
  // %s overrides calendar parts given beside it: the year 2000 is dropped.
  EXPECT_EQ(show(parse<ZonedTime>(U"%Y %s", U"2000 0")), "1970-01-01 00:00:00 +0000");
  EXPECT_EQ(show(parse<UTCTime>(U"%s%Q", U"10.5")), "1970-01-01 00:00:10.5 UTC");
  // For a UTC time the offset is taken off the clock time: 12:00 at +0100 is 11:00.
  EXPECT_EQ(show(parse<UTCTime>(U"%Y-%m-%d %H:%M %z", U"2023-04-05 12:00 +0100")), "2023-04-05 11:00:00 UTC");
  // A local time has no zone to apply, and here neither %z nor %s changes the date and time read.
  EXPECT_EQ(show(parse<LocalTime>(U"%F %T %z %s", U"2023-04-05 12:00:00 +0100 7")), "2023-04-05 12:00:00");
  // Modified Julian day 0 begins at midnight on 1858-11-17, so noon is exactly one half.
  EXPECT_EQ(show(parse<UniversalTime>(U"%F %T", U"1858-11-17 12:00:00")), KernTest::shown(Data::Time::ModJulianDate(Kern::Num::Rational::ratio(Integer(1), Integer(2)))));
}

TEST(ParseTime, Durations) {
  EXPECT_EQ(parse<NominalDiffTime>(U"%d %H", U"1 2")->picoseconds(), Integer(93600) * Integer(S));
  EXPECT_EQ(parse<NominalDiffTime>(U"%w", U"2")->picoseconds(), Integer(14 * 86400) * Integer(S));
  // A year has no fixed length in seconds, so for this type it is read but adds nothing.
  EXPECT_EQ(parse<NominalDiffTime>(U"%y", U"3")->picoseconds(), Integer());
  EXPECT_EQ(parse<DiffTime>(U"%S", U"1.5")->picoseconds(), Integer(S + S / 2));
  // The minus belongs to the hours alone: -3600 + 1800 = -1800 s.
  EXPECT_EQ(parse<NominalDiffTime>(U"%H:%M", U"-1:30")->picoseconds(), Integer(-1800) * Integer(S));
  // Here years are kept, as 12 months each, while days and hours join in the time part.
  auto ct = parse<CalendarDiffTime>(U"%yy %dd %Hh", U"1y 2d 3h");
  ASSERT_TRUE(ct);
  EXPECT_EQ(ct->ctMonths, Integer(12));
  EXPECT_EQ(ct->ctTime.picoseconds(), Integer(2 * 86400 + 3 * 3600) * Integer(S));
}

TEST(ParseTime, FormattedTimesParseBackOverRandomInstants) {
  // Formats that carry the whole instant give it back; every format gives
  // back a value that formats to the same text.
  struct F {
    const char32_t* format;
    // True if the text fixes the instant to the picosecond; only then is the instant itself
    // compared.
    bool whole;
  };
  // The last three lose something: %c has no fraction, %D %r neither century nor zone, and %x %X
  // %z neither century nor fraction. %s%Q loses the zone but still fixes the instant.
  const F formats[] = {{U"%Y-%m-%dT%H:%M:%S%Q%z", true}, {U"%s%Q", true},           {U"%a, %d %b %Y %T%Q %z", true},
                       {U"%G-W%V-%u %R:%S%Q %Ez", true}, {U"%F %I:%M:%S%Q %p %z", true}, {U"%Y %j %k %M %S %q %Z", true},
                       {U"%c", false},                   {U"%D %r", false},          {U"%x %X %z", false}};
  std::uint64_t seed = 7;
  for (int i = 0; i < 500; ++i) {
    // A linear congruential step on unsigned arithmetic, which wraps modulo 2^64 by definition.
    // The fixed seed repeats the same 500 instants in every run.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const std::int64_t day = std::int64_t((seed >> 20) % 200000) + 1000;
    // Stays below 86400 s, so no sample falls in a leap second.
    const std::int64_t pico = std::int64_t((seed >> 3) % (86400 * std::uint64_t(S)));
    // Offsets run from -720 to 719 minutes, which often puts the local date a day away from the
    // UTC date.
    const std::int64_t minutes = std::int64_t((seed >> 40) % 1440) - 720;
    const ZonedTime z = Data::Time::utcToZonedTime(
        TimeZone{minutes, false, U""},
        UTCTime{Data::Time::ModifiedJulianDay(Integer(day)), Data::Time::DiffTime::fromPicoseconds(Integer(pico))});
    for (const auto& f : formats) {
      const String text = formatTime(defaultTimeLocale(), f.format, z);
      auto back = parseTimeM<ZonedTime>(false, defaultTimeLocale(), f.format, text);
      ASSERT_TRUE(back.isRight()) << utf8(f.format) << " " << utf8(text) << " " << back.fromLeft();
      // Compares texts, not values, because a format that drops the century or fraction may come
      // back as another instant that is written the same.
      EXPECT_EQ(utf8(formatTime(defaultTimeLocale(), f.format, back.fromRight())), utf8(text)) << utf8(f.format);
      if (f.whole) {
        // Both sides are compared in UTC, since %s%Q reads back at offset zero whatever zone z
        // had.
        EXPECT_EQ(KernTest::shown(Data::Time::zonedTimeToUTC(back.fromRight())), KernTest::shown(Data::Time::zonedTimeToUTC(z)))
            << utf8(f.format) << " " << utf8(text);
      }
    }
  }
}

namespace {
Kern::String times(const char32_t* piece, std::size_t n) {
  Kern::String s;
  for (std::size_t i = 0; i < n; ++i) s += piece;
  return s;
}
}  // namespace

// A format's length costs no stack, parsing or formatting: every format is
// read or refused on a small thread's stack, letters past 2000 deep refused.
TEST(ParseTime, LongFormatsAreReadOrRefusedOnASmallStack) {
  struct Case {
    const char32_t *format, *input;
    std::size_t n;
    const char* outcome;      // the value shown, or the start of the message
    const char32_t* written;  // each piece of the format, of the epoch
  };
  // %Y takes runs of varying length, so 2000 of them can share the digits in a vast number of ways
  // and the work bound ends the search. %d takes two digits and splits one way only, so 2000
  // succeed; from 10000 on it is the depth that is refused.
  const Case cases[] = {
      {U"%Y", U"1", 2000, "parseTimeM: too many readings", U"1970"},
      {U"%Y", U"1", 10000, "parseTimeM: too many readings", U"1970"},
      {U"%Y", U"1", 65536, "parseTimeM: too many readings", U"1970"},
      {U"%d", U"01", 2000, "1970-01-01 00:00:00 UTC", U"01"},
      {U"%d", U"01", 10000, "parseTimeM: too many readings", U"01"},
      {U"%d", U"01", 65536, "parseTimeM: too many readings", U"01"},
      {U"%H:", U"12:", 2000, "1970-01-01 12:00:00 UTC", U"00:"},
      {U"%H:", U"12:", 10000, "parseTimeM: too many readings", U"00:"},
      {U"%H:", U"12:", 65536, "parseTimeM: too many readings", U"00:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.format) + " x " + std::to_string(c.n));
    const Kern::String format = times(c.format, c.n), input = times(c.input, c.n);
    std::string got, shown;
    // Parsing and formatting both run on 256 KiB of stack, so recursion that grew with the format
    // would overflow it. The results leave through captured strings and are checked afterwards.
    KernTest::onStackOf(std::size_t{256} << 10, [&] {
      const auto r = parseTimeM<UTCTime>(false, defaultTimeLocale(), format, input);
      got = r.isLeft() ? r.fromLeft() : KernTest::shown(r.fromRight());
      // And back: a long format is written on the same stack.
      shown = utf8(formatTime(defaultTimeLocale(), format, posixSecondsToUTCTime(NominalDiffTime())));
    });
    // Only the start is compared, because a failure message goes on to quote the input.
    EXPECT_EQ(got.substr(0, std::strlen(c.outcome)), c.outcome);
    // Checked for refused formats too: a format too long to parse must still be written in full.
    EXPECT_EQ(shown, utf8(times(c.written, c.n)));
  }
}
