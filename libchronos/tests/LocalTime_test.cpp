/*
 * Checks time zones, times of day, local and zoned times and calendar differences against worked
 * values, and the conversions between them in both directions. Most conversions take the zone as
 * an argument and depend on nothing outside the test. Those that ask the C library depend on TZ,
 * which belongs to the whole process, so a WithTZ guard must be alive before the query and
 * restores the old value at the end of its scope. Fractions are built from whole picoseconds,
 * which keeps the comparisons exact.
 */
#include <cstdlib>
#include <ctime>

#include <chronos_clock.h>

#include <Data/Time/Clock/POSIX.hpp>
// Through the public module: it gives every local time type, ZonedTime too.
#include <Data/Time/LocalTime.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using ChronosTest::mjd;
using ChronosTest::ymd;
using Kern::Num::Integer;
using Kern::Num::Pico;
using Kern::Num::ratio;
using Kern::Num::Rational;

namespace {
constexpr std::int64_t S = 1000000000000;
// Takes picoseconds, despite its name: secs(59 * S + S / 2) is 59.5 s, while Pico(59) is 59 s.
Pico secs(std::int64_t ps) { return Pico::MkFixed(Integer(ps)); }
// Takes whole seconds and checks nothing, so tod(23, 59, 60) can name a leap second.
TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t s = 0) { return {h, m, Pico(s)}; }
std::string text(const Kern::String& s) { return KernTest::utf8(s); }
LocalTime lt(const Day& d, const TimeOfDay& t) { return {d, t}; }

// Sets TZ for the test and puts the old value back.
class WithTZ {
 public:
  // Copies the old value, because setenv may invalidate the pointer from getenv. There is no tzset
  // here, so the tests rely on the query itself to take up the new zone.
  explicit WithTZ(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
  }
  // Tells an unset TZ from one that was set, then has the C library reread it. Nested guards
  // unwind in reverse order, so an inner one brings back the outer one's zone.
  ~WithTZ() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Holds nullopt when TZ was not set at all, which differs from set but empty.
  std::optional<std::string> old_;
};
}  // namespace

TEST(TimeZone, ValuesAndOffsetText) {
  EXPECT_EQ(KernTest::shown(utc()), "UTC");
  EXPECT_EQ(KernTest::shown(minutesToTimeZone(0)), "+0000");
  // The digits are hours and minutes side by side, not a count: 150 = 2 * 60 + 30 gives 0230, with
  // the sign in front.
  EXPECT_EQ(KernTest::shown(minutesToTimeZone(-150)), "-0230");
  EXPECT_EQ(hoursToTimeZone(-8), (TimeZone{-480, false, U""}));
  EXPECT_EQ(text(timeZoneOffsetString(minutesToTimeZone(-480))), "-0800");
  EXPECT_EQ(text(timeZoneOffsetString(minutesToTimeZone(330))), "+0530");
  EXPECT_EQ(text(timeZoneOffsetStringPrime(std::nullopt, minutesToTimeZone(0))), "+0");
  // The sign stands before the padding and isn't part of the width: 45 is padded to four places
  // after the plus.
  EXPECT_EQ(text(timeZoneOffsetStringPrime(U' ', minutesToTimeZone(45))), "+  45");
  // With a colon the width is 5, as the colon counts as a place.
  EXPECT_EQ(text(timeZoneOffsetStringPrimePrime(true, Pad(5, U'0'), minutesToTimeZone(330))), "+05:30");
  EXPECT_EQ(text(timeZoneOffsetStringPrimePrime(true, Pad(5, U'0'), minutesToTimeZone(-30))), "-00:30");
  EXPECT_EQ(text(timeZoneOffsetStringPrimePrime(true, NoPad, minutesToTimeZone(30))), "+0:30");
  EXPECT_EQ(text(timeZoneOffsetStringPrimePrime(false, Pad(4, U' '), minutesToTimeZone(-480))), "- 800");
  // t is an offset without its sign, since showT writes just the digits.
  struct Case {
    bool colon;
    PadOption pad;
    std::int64_t t;
    const char* text;
  } cases[] = {{false, Pad(4, U'0'), 330, "0530"}, {false, Pad(4, U'0'), 0, "0000"}, {false, NoPad, 330, "530"},
               {false, NoPad, 0, "0"},             {true, Pad(5, U'0'), 330, "05:30"}, {true, Pad(6, U' '), 330, "  5:30"},
               {true, NoPad, 330, "5:30"},         {true, Pad(3, U'0'), 330, "5:30"},  {true, Pad(2, U'0'), 5, "0:05"}};
  // Padding widens but never cuts: 5:30 under a width of 3 stays whole. With a colon the minutes
  // keep two digits, so 5 gives 0:05. Without one and unpadded, leading zeros vanish and 0 gives a
  // single 0.
  for (const Case& c : cases) EXPECT_EQ(text(showT(c.colon, c.pad, c.t)), c.text) << c.t;
  // The name takes part in equality and order, even when the offsets agree.
  EXPECT_NE((TimeZone{60, false, U"A"}), (TimeZone{60, false, U"B"}));
  EXPECT_LT((TimeZone{60, false, U"A"}), (TimeZone{60, false, U"B"}));
  // The summer flag is compared before the name, so false with Z sorts before true with A.
  EXPECT_LT((TimeZone{60, false, U"Z"}), (TimeZone{60, true, U"A"}));
  EXPECT_EQ(KernTest::shown(std::vector<TimeZone>{utc(), minutesToTimeZone(60)}), "[UTC,+0100]");
}

TEST(TimeZone, QueriesTheCLibraryUnderTZ) {
  {
    WithTZ tz("America/New_York");
    // Daylight saving starts at 2024-03-10 07:00:00 UTC.
    TimeZone before = getTimeZone(UTCTime{ymd(2024, 3, 10), Data::Time::DiffTime::fromPicoseconds(Integer(7 * 3600 * S - S / 10))});
    TimeZone after = getTimeZone(UTCTime{ymd(2024, 3, 10), Data::Time::DiffTime(7 * 3600)});
    // The earlier instant is 06:59:59.9, a tenth of a second before the change. It must be floored
    // to the second 06:59:59; rounding to the nearest would reach 07:00:00 and give EDT.
    EXPECT_EQ(before, (TimeZone{-300, false, U"EST"}));
    EXPECT_EQ(after, (TimeZone{-240, true, U"EDT"}));
    // The names are copied out of the C library: a later query under
    // another zone leaves them as they were.
    WithTZ other("Asia/Kolkata");
    TimeZone ist = getTimeZoneAtSeconds(1700000000);
    EXPECT_EQ(ist, (TimeZone{330, false, U"IST"}));
    EXPECT_EQ(before.timeZoneName, U"EST");
    EXPECT_EQ(after.timeZoneName, U"EDT");
  }
  {
    // 75 s west of UTC: floor division gives -2 minutes.
    WithTZ tz("XXX0:01:15");
    // In a POSIX TZ string a positive offset lies west, so the result is negative. -75 / 60 =
    // -1.25, and truncation would have given -1.
    EXPECT_EQ(getTimeZoneAtSeconds(0), (TimeZone{-2, false, U"XXX"}));
  }
  {
    WithTZ tz("UTC0");
    EXPECT_EQ(getCurrentTimeZone().timeZoneMinutes, 0);
    // Read before now, because the comparison below needs the zoned time to be the earlier reading
    // of the clock.
    ZonedTime z = getZonedTime();
    EXPECT_EQ(z.zonedTimeZone.timeZoneMinutes, 0);
    UTCTime now = getCurrentTime();
    EXPECT_LE(zonedTimeToUTC(z), now);
    // An instant whose local year the C library cannot hold.
    EXPECT_EQ(KernTest::errorText([] { (void)getTimeZoneAtSeconds(INT64_MAX); }).find("localtime_r failed") !=
                  std::string::npos,
              true);
    // Looks at the kind and the bare description, which the text comparison above doesn't
    // separate. That comparison is also what shows that something is thrown.
    try {
      (void)getTimeZoneAtSeconds(INT64_MAX);
    } catch (const Kern::IOError& e) {
      EXPECT_EQ(e.kind(), Kern::IOError::Kind::UserError);
      EXPECT_EQ(e.description(), "localtime_r failed");
    }
  }
  // The exported C function keeps its contract: the failure value, and the
  // C library's own pointer on success.
  WithTZ tz("UTC0");
  // A marker value that no successful call would leave: on failure dst and name must stay
  // untouched, and on success dst becomes 0.
  int dst = 7;
  char* name = nullptr;
  // The failure value is 2^31, one more than a signed 32-bit integer can hold.
  EXPECT_EQ(get_current_timezone_seconds(std::numeric_limits<time_t>::max(), &dst, &name), 2147483648L);
  EXPECT_EQ(dst, 7);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(get_current_timezone_seconds(0, &dst, &name), 0L);
  EXPECT_EQ(dst, 0);
  EXPECT_STREQ(name, "UTC");
}

// An instant whose POSIX seconds time_t cannot hold gets the failure of
// the zone query, never the zone of another date that its low 64 bits name.
TEST(TimeZone, InstantsBeyondTimeTAreRefused) {
  WithTZ tz("Europe/Paris");
  // A system without the zone's rules gives some other name for this summer instant, and then the
  // test is skipped instead of failing.
  if (getTimeZoneAtSeconds(1751328000).timeZoneName != U"CEST") GTEST_SKIP() << "no rules for Europe/Paris";
  // (2^63 - 1) * 2 + 2 = 2^64, computed in Integer because no 64-bit type can hold it.
  const Integer two64 = Integer(INT64_MAX) * Integer(2) + Integer(2);
  // One instant in summer time and one in winter time, so a wrapped value would show up as an
  // ordinary 2025 offset of 120 or 60 minutes.
  const Integer summer(1751328000), winter(1735689600);  // 2025-07-01, 2025-01-01
  const Integer far[] = {
      Integer(INT64_MAX) + Integer(1),     // 2^63
      Integer(INT64_MIN) - Integer(1),     // -2^63 - 1
      two64 + summer,  two64 + winter,     // wrapping to 2025
      summer - two64,  winter - two64,
      two64 * two64 + summer,
  };
  for (const Integer& s : far) {
    // The half second puts the instant between two whole seconds. Flooring has to come before the
    // range check: -2^63 - 1 + 0.5 floors to -2^63 - 1, still out of range, whereas truncation
    // would give -2^63, which fits.
    const UTCTime u = posixSecondsToUTCTime(NominalDiffTime::fromPicoseconds(s * Integer(S) + Integer(S / 2)));
    EXPECT_EQ(KernTest::errorText([&] { (void)getTimeZone(u); }), "user error (localtime_r failed)") << text(Kern::show(s));
    // The local conversion needs the same zone query and must pass its failure on.
    EXPECT_EQ(KernTest::errorText([&] { (void)utcToLocalZonedTime(u); }), "user error (localtime_r failed)");
  }
  // The nearest instants that fit still reach the C library.
  for (const Integer& s : {Integer(INT64_MAX), Integer(INT64_MIN)}) {
    // These seconds fit a 64-bit time_t, but they lie some 292 billion years away and tm_year is
    // an int, so localtime_r itself fails with the same text.
    const UTCTime u = posixSecondsToUTCTime(NominalDiffTime::fromPicoseconds(s * Integer(S)));
    EXPECT_EQ(KernTest::errorText([&] { (void)getTimeZone(u); }), "user error (localtime_r failed)");
  }
  // The control case: an instant in range still gets its summer offset of 120 minutes.
  EXPECT_EQ(getTimeZone(posixSecondsToUTCTime(NominalDiffTime::fromPicoseconds(summer * Integer(S)))).timeZoneMinutes,
            120);
}

TEST(TimeOfDay, ValidationAndConversions) {
  // The second field runs up to but not including 61, leaving room for a leap second with its
  // fraction.
  EXPECT_TRUE(makeTimeOfDayValid(23, 59, secs(60999999999999)));
  EXPECT_FALSE(makeTimeOfDayValid(23, 59, Pico(61)));
  EXPECT_FALSE(makeTimeOfDayValid(24, 0, Pico()));
  EXPECT_FALSE(makeTimeOfDayValid(0, 60, Pico()));
  EXPECT_FALSE(makeTimeOfDayValid(0, 0, secs(-1)));
  using DT = std::pair<Integer, TimeOfDay>;
  EXPECT_EQ(timeToDaysAndTimeOfDay(NominalDiffTime()), DT(Integer(0), midnight()));
  NominalDiffTime half = NominalDiffTime::fromPicoseconds(Integer(-S / 2));
  // The day count is floored, so the time of day is never negative: -0.5 s is day -1 plus 86399.5
  // s.
  EXPECT_EQ(timeToDaysAndTimeOfDay(half), DT(Integer(-1), TimeOfDay{23, 59, secs(59 * S + S / 2)}));
  EXPECT_EQ(daysAndTimeOfDayToTime(Integer(-1), TimeOfDay{23, 59, secs(59 * S + S / 2)}), half);
  EXPECT_EQ(timeToDaysAndTimeOfDay(NominalDiffTime(-1)), DT(Integer(-1), tod(23, 59, 59)));
  // 90061.5 s = 86400 + 3600 + 60 + 1.5, that is one day and 01:01:01.5.
  EXPECT_EQ(timeToDaysAndTimeOfDay(NominalDiffTime::fromPicoseconds(Integer(90061 * S + S / 2))),
            DT(Integer(1), TimeOfDay{1, 1, secs(S + S / 2)}));
  // 20:00 + 5:30 = 25:30, which is 01:30 with a day carry of 1. The next case goes the other way:
  // 3:00 - 8:00 gives 19:00 and a carry of -1.
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(330), tod(20, 0)), DT(Integer(1), tod(1, 30)));
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(-480), tod(3, 0)), DT(Integer(-1), tod(19, 0)));
  // Just hours and minutes move; the second field is left as it is. A leap second therefore stays
  // 60 in a local zone: 23:59:60 becomes 00:59:60 on the next day.
  EXPECT_EQ(utcToLocalTimeOfDay(minutesToTimeZone(60), tod(23, 59, 60)), DT(Integer(1), tod(0, 59, 60)));
  EXPECT_EQ(localToUTCTimeOfDay(minutesToTimeZone(60), tod(0, 30)), DT(Integer(-1), tod(23, 30)));
  // A full day isn't carried into a next day, as there is no day field to take it. What lies
  // beyond 23:59 stays in the seconds.
  EXPECT_EQ(timeToTimeOfDay(DiffTime(86400)), tod(23, 59, 60));
  EXPECT_EQ(timeToTimeOfDay(DiffTime::fromPicoseconds(Integer(86400 * S - 1))), (TimeOfDay{23, 59, secs(60 * S - 1)}));
  EXPECT_EQ(timeToTimeOfDay(DiffTime::fromPicoseconds(Integer(86400 * S + S / 2))), (TimeOfDay{23, 59, secs(60 * S + S / 2)}));
  // 172800 - 86340 = 86460 s, where 86340 s is 23:59. The result lies outside the range
  // makeTimeOfDayValid accepts.
  EXPECT_EQ(timeToTimeOfDay(DiffTime(2 * 86400)), (TimeOfDay{23, 59, Pico(86460)}));
  EXPECT_EQ(timeToTimeOfDay(DiffTime::fromPicoseconds(Integer(3661 * S + S / 4))), (TimeOfDay{1, 1, secs(S + S / 4)}));
  // Negative input floors into the hour: -3600 + 59 * 60 + 59 = -1 s.
  EXPECT_EQ(timeToTimeOfDay(DiffTime(-1)), (TimeOfDay{-1, 59, Pico(59)}));
  EXPECT_EQ(timeOfDayToTime(tod(23, 59, 60)), DiffTime(86400));
  EXPECT_EQ(dayFractionToTimeOfDay(ratio(Integer(1), Integer(2))), midday());
  // 86400 / 7 = 12342.857142857142857... s. Taking off 3 h 25 min, 12300 s, leaves 42.857142857142
  // s, with the rest below a picosecond cut off, not rounded.
  EXPECT_EQ(dayFractionToTimeOfDay(ratio(Integer(1), Integer(7))), (TimeOfDay{3, 25, secs(42857142857142)}));
  // The whole day becomes 23:59:60, and the inverse below turns that back into 1.
  EXPECT_EQ(dayFractionToTimeOfDay(Rational(1)), tod(23, 59, 60));
  EXPECT_EQ(timeOfDayToDayFraction(midday()), ratio(Integer(1), Integer(2)));
  EXPECT_EQ(timeOfDayToDayFraction(tod(23, 59, 60)), Rational(1));
  EXPECT_EQ(KernTest::shown(TimeOfDay{9, 5, secs(3 * S + S / 4)}), "09:05:03.25");
  EXPECT_EQ(KernTest::shown(midnight()), "00:00:00");
  EXPECT_EQ(KernTest::shown(tod(23, 59, 60)), "23:59:60");
  EXPECT_EQ(KernTest::shown(tod(7, 0, 5)), "07:00:05");
  EXPECT_EQ(KernTest::shown(TimeOfDay{0, 0, secs(1)}), "00:00:00.000000000001");
}

TEST(LocalTime, UtcConversions) {
  TimeZone plus60 = minutesToTimeZone(60), minus300 = minutesToTimeZone(-300);
  EXPECT_EQ(utcToLocalTime(plus60, UTCTime{mjd(60309), DiffTime(23 * 3600 + 1800)}), lt(mjd(60310), tod(0, 30)));
  EXPECT_EQ(utcToLocalTime(minus300, UTCTime{mjd(60310), DiffTime(3 * 3600)}), lt(mjd(60309), tod(22, 0)));
  // Half a second into a leap second: 86400.5 s after the start of day 60309.
  UTCTime leap{mjd(60309), DiffTime::fromPicoseconds(Integer(86400 * S + S / 2))};
  EXPECT_EQ(utcToLocalTime(utc(), leap), lt(mjd(60309), TimeOfDay{23, 59, secs(60 * S + S / 2)}));
  // The date changes with the zone but the 60.5 s are kept, so the leap second falls at 00:59
  // local time.
  EXPECT_EQ(utcToLocalTime(plus60, leap), lt(mjd(60310), TimeOfDay{0, 59, secs(60 * S + S / 2)}));
  EXPECT_EQ(localTimeToUTC(utc(), lt(mjd(60309), TimeOfDay{23, 59, secs(60 * S + S / 2)})), leap);
  // 05:00 - 5:30 = -0:30, which is 23:30 on the day before and here in the year before.
  UTCTime want{ymd(2023, 12, 31), DiffTime(23 * 3600 + 1800)};
  EXPECT_EQ(localTimeToUTC(minutesToTimeZone(330), lt(ymd(2024, 1, 1), tod(5, 0))), want);
  // The summer flag and the name play no part: timeZoneMinutes already holds the full offset.
  EXPECT_EQ(localTimeToUTC(TimeZone{330, true, U"IST"}, lt(ymd(2024, 1, 1), tod(5, 0))), want);
  // Offsets on both sides of zero, two of them not whole hours, and 3599 s steps that vary the
  // second as well as the hour. Near either end of the day the local date differs from the UTC
  // date, so the day carry is tested too.
  for (std::int64_t z : {-720, -300, 0, 45, 330, 840})
    for (std::int64_t t = 0; t < 86400; t += 3599) {
      UTCTime u{mjd(60000), DiffTime(t)};
      EXPECT_EQ(localTimeToUTC(minutesToTimeZone(z), utcToLocalTime(minutesToTimeZone(z), u)), u);
    }
  // The date is compared first, so even a leap second sorts before the following midnight.
  EXPECT_LT(lt(mjd(5), tod(23, 59, 60)), lt(mjd(6), midnight()));
  EXPECT_LT(lt(mjd(5), tod(1, 2, 3)), lt(mjd(5), tod(1, 3, 0)));
}

TEST(LocalTime, UniversalTimeAndArithmetic) {
  UniversalTime zero = ModJulianDate(Rational());
  EXPECT_EQ(ut1ToLocalTime(Rational(), zero), lt(mjd(0), midnight()));
  // Longitude shifts the time by its share of a full turn: 90 / 360 = 1/4 day, or 6 hours, with
  // east positive. West of zero the date goes back to day -1 at 18:00.
  EXPECT_EQ(ut1ToLocalTime(Rational(90), zero), lt(mjd(0), tod(6, 0)));
  EXPECT_EQ(ut1ToLocalTime(Rational(-90), zero), lt(mjd(-1), tod(18, 0)));
  for (std::int64_t lon : {0, 90, -90}) EXPECT_EQ(localTimeToUT1(Rational(lon), ut1ToLocalTime(Rational(lon), zero)), zero);
  // 15 degrees are one hour, so 01:00 local is midnight at longitude 0.
  EXPECT_EQ(localTimeToUT1(Rational(15), lt(mjd(0), tod(1, 0))), zero);
  EXPECT_EQ(localTimeToUT1(Rational(), lt(mjd(0), midday())), ModJulianDate(ratio(Integer(1), Integer(2))));
  // Equal fractions compare equal however they were written: 2/4 is 1/2.
  EXPECT_EQ(ModJulianDate(ratio(Integer(1), Integer(2))), ModJulianDate(ratio(Integer(2), Integer(4))));
  EXPECT_LT(ModJulianDate(ratio(Integer(1), Integer(2))), ModJulianDate(Rational(1)));
  EXPECT_LT(ModJulianDate(ratio(Integer(-1), Integer(4))), zero);
  // Flooring gives day -1 with 3/4 of a day left, so the text shows 18:00 on the date before day
  // 0.
  EXPECT_EQ(KernTest::shown(ModJulianDate(ratio(Integer(-1), Integer(4)))), "1858-11-16 18:00:00");
  EXPECT_EQ(KernTest::shown(ModJulianDate(ratio(Integer(1), Integer(2)))), "1858-11-17 12:00:00");
  EXPECT_EQ(KernTest::shown(lt(mjd(0), midday())), "1858-11-17 12:00:00");
  EXPECT_EQ(KernTest::shown(lt(mjd(-1), midnight())), "1858-11-16 00:00:00");
  EXPECT_EQ(addLocalTime(NominalDiffTime(86400), lt(ymd(2024, 1, 1), tod(10, 0))), lt(ymd(2024, 1, 2), tod(10, 0)));
  // Half a second before midnight crosses the day and, here, the year.
  EXPECT_EQ(addLocalTime(NominalDiffTime::fromPicoseconds(Integer(-S / 2)), lt(ymd(2024, 1, 1), midnight())),
            lt(ymd(2023, 12, 31), TimeOfDay{23, 59, secs(59 * S + S / 2)}));
  LocalTime leap = lt(mjd(100), TimeOfDay{23, 59, secs(60 * S + S / 2)});
  // Adding even zero doesn't return a leap second unchanged. It moves to the following midnight
  // and its half second is lost, which is also why the difference below is zero.
  EXPECT_EQ(addLocalTime(NominalDiffTime(), leap), lt(mjd(101), midnight()));
  EXPECT_EQ(diffLocalTime(leap, lt(mjd(101), midnight())), NominalDiffTime());
  EXPECT_EQ(diffLocalTime(lt(ymd(2024, 1, 2), midnight()), lt(ymd(2024, 1, 1), midday())), NominalDiffTime(43200));
  EXPECT_EQ(diffLocalTime(lt(ymd(2024, 1, 1), midday()), lt(ymd(2024, 1, 2), midnight())), NominalDiffTime(-43200));
}

TEST(ZonedTime, TextAndConversions) {
  EXPECT_EQ(KernTest::shown(UTCTime{mjd(60310), DiffTime()}), "2024-01-01 00:00:00 UTC");
  // The shown text keeps the leap second: 86400.5 s appears as 23:59:60.5 on the same date.
  EXPECT_EQ(KernTest::showAt(11, UTCTime{mjd(60310), DiffTime::fromPicoseconds(Integer(86400 * S + S / 2))}),
            "2024-01-01 23:59:60.5 UTC");
  LocalTime ten = lt(ymd(2024, 1, 1), tod(10, 0));
  EXPECT_EQ(KernTest::shown(ZonedTime{ten, minutesToTimeZone(-300)}), "2024-01-01 10:00:00 -0500");
  // A zone with a name is shown by it, one without by its offset, so two zones of offset 0 give
  // different text.
  EXPECT_EQ(KernTest::shown(ZonedTime{ten, minutesToTimeZone(0)}), "2024-01-01 10:00:00 +0000");
  EXPECT_EQ(KernTest::shown(ZonedTime{ten, utc()}), "2024-01-01 10:00:00 UTC");
  UTCTime u{ymd(2023, 12, 31), DiffTime(23 * 3600 + 1800)};
  ZonedTime z = utcToZonedTime(minutesToTimeZone(60), u);
  EXPECT_EQ(z.zonedTimeToLocalTime, lt(ymd(2024, 1, 1), tod(0, 30)));
  EXPECT_EQ(zonedTimeToUTC(z), u);
  // Just the offset counts for the instant, so a named summer zone and a plain +60 agree.
  EXPECT_EQ(zonedTimeToUTC(ZonedTime{ten, TimeZone{60, true, U"X"}}), zonedTimeToUTC(ZonedTime{ten, minutesToTimeZone(60)}));
  // From here on the C library is asked for the zone. In July it is four hours behind UTC, so
  // 12:00 becomes 08:00 EDT.
  WithTZ tz("America/New_York");
  ZonedTime ny = utcToLocalZonedTime(UTCTime{ymd(2024, 7, 1), DiffTime(12 * 3600)});
  EXPECT_EQ(KernTest::shown(ny), "2024-07-01 08:00:00 EDT");
}

TEST(CalendarDiffTime, TextAndArithmetic) {
  // Months are kept apart from the time, and the time is written wholly in seconds: 90.5 s isn't
  // split into a minute and a rest.
  EXPECT_EQ(KernTest::shown(CalendarDiffTime{Integer(1), NominalDiffTime::fromPicoseconds(Integer(90 * S + S / 2))}),
            "P1MT90.5S");
  EXPECT_EQ(KernTest::shown(calendarTimeTime(NominalDiffTime(3600))), "P0MT3600S");
  // 7 * 86400 = 604800. Days turn into seconds here, so the week no longer shows as days.
  EXPECT_EQ(KernTest::shown(calendarTimeDays(calendarWeek())), "P0MT604800S");
  // The sign belongs to the seconds and is written even when the whole part is 0.
  EXPECT_EQ(KernTest::shown(CalendarDiffTime{Integer(0), NominalDiffTime::fromPicoseconds(Integer(-S / 4))}), "P0MT-0.25S");
  EXPECT_EQ(KernTest::shown(CalendarDiffTime{Integer(0), NominalDiffTime::fromPicoseconds(Integer(1))}),
            "P0MT0.000000000001S");
  // Scaling multiplies both parts on their own: 3 * 1 month and 3 * 0.5 s, with no carry from time
  // to months.
  EXPECT_EQ(scaleCalendarDiffTime(Integer(3), CalendarDiffTime{Integer(1), NominalDiffTime::fromPicoseconds(Integer(S / 2))}),
            (CalendarDiffTime{Integer(3), NominalDiffTime::fromPicoseconds(Integer(S + S / 2))}));
  // The parts may differ in sign: two months stay positive beside -1 day, which is -86400 s.
  EXPECT_EQ(calendarTimeDays(CalendarDiffDays{Integer(2), Integer(-1)}), (CalendarDiffTime{Integer(2), NominalDiffTime(-86400)}));
  EXPECT_EQ(Kern::mempty<CalendarDiffTime>(), CalendarDiffTime{});
  // stimes combines n copies by addition, so two copies of 1 s equal 2 s. The empty value above is
  // the zero of that addition.
  EXPECT_EQ(stimes(Integer(2), calendarTimeTime(NominalDiffTime(1))), calendarTimeTime(NominalDiffTime(2)));
}
