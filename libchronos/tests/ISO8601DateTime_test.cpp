// The ISO 8601 forms of the time types: offsets, date-times, durations and
// recurring intervals, and the round trip of every default form.
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

// Picoseconds in one second, the unit in which the helpers below take fractions and lengths.
const std::int64_t S = 1000000000000;
const auto ext = FormatExtension::ExtendedFormat;
const auto basic = FormatExtension::BasicFormat;

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }
// Stores the fields unchecked; the seconds and the fraction are joined into one count of
// picoseconds.
TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t s, std::int64_t pico = 0) {
  return TimeOfDay{h, m, Kern::Num::Pico::MkFixed(Integer(s) * Integer(S) + Integer(pico))};
}
LocalTime at(const Day& d, const TimeOfDay& t) { return LocalTime{d, t}; }
// Takes the local time as a reading at offset zero, so the date and the clock keep their figures.
UTCTime utcAt(const LocalTime& t) { return Data::Time::localTimeToUTC(Data::Time::utc(), t); }
// Months stay apart from the picoseconds because a month has no fixed length in seconds.
CalendarDiffTime ctime(std::int64_t months, std::int64_t pico) {
  return CalendarDiffTime{Integer(months), NominalDiffTime::fromPicoseconds(Integer(pico))};
}

}  // namespace

TEST(ISO8601DateTime, DefaultForms) {
  const LocalTime lt = at(ymd(2024, 3, 5), tod(14, 30, 0));
  EXPECT_EQ(utf8(iso8601Show(lt)), "2024-03-05T14:30:00");
  // A UTCTime ends in Z, whereas a ZonedTime writes its offset in figures even when that is zero.
  // The reading checks below keep the same split.
  EXPECT_EQ(utf8(iso8601Show(utcAt(lt))), "2024-03-05T14:30:00Z");
  EXPECT_EQ(utf8(iso8601Show(ZonedTime{lt, TimeZone{60, false, U"CET"}})), "2024-03-05T14:30:00+01:00");
  EXPECT_EQ(utf8(iso8601Show(ZonedTime{lt, Data::Time::utc()})), "2024-03-05T14:30:00+00:00");
  EXPECT_EQ(utf8(iso8601Show(tod(14, 30, 5, S / 4))), "14:30:05.25");
  // Only the minutes reach the text: 330 is 5 * 60 + 30, and the name and the summer flag are
  // dropped.
  EXPECT_EQ(utf8(iso8601Show(TimeZone{-330, true, U"X"})), "-05:30");
  EXPECT_EQ(utf8(iso8601Show(TimeZone{0, false, U""})), "+00:00");
  EXPECT_EQ(utf8(iso8601Show(CalendarDiffDays{Integer(14), Integer(10)})), "P1Y2M10D");
  // Whole days move out of the time part: 10 * 86400 joins the days as 10D, and the 9000 seconds
  // left are 2H30M. Likewise 90061 is 86400 + 3600 + 60 + 1. Parts that are zero are left out,
  // except that an empty duration still needs one and becomes P0D.
  EXPECT_EQ(utf8(iso8601Show(ctime(14, (10 * 86400 + 9000) * S))), "P1Y2M10DT2H30M");
  EXPECT_EQ(utf8(iso8601Show(ctime(0, 90061 * S + S / 2))), "P1DT1H1M1.5S");
  EXPECT_EQ(utf8(iso8601Show(ctime(0, 0))), "P0D");
  // The duration form has no place for a sign, so a negative part raises an error instead of
  // giving a text.
  EXPECT_EQ(KernTest::errorText([] { (void)iso8601Show(ctime(0, -S)); }), "formatShow: bad value");
  EXPECT_EQ(KernTest::errorText([] { (void)iso8601Show(CalendarDiffDays{Integer(-1), Integer(0)}); }), "formatShow: bad value");

  EXPECT_EQ(KernTest::shown(iso8601ParseM<UTCTime>(U"2024-03-05T14:30:00Z").fromRight()), "2024-03-05 14:30:00 UTC");
  // The Z is required for a UTCTime, and not even a zero offset may replace it.
  EXPECT_TRUE(iso8601ParseM<UTCTime>(U"2024-03-05T14:30:00").isLeft());
  EXPECT_TRUE(iso8601ParseM<UTCTime>(U"2024-03-05T14:30:00+00:00").isLeft());
  EXPECT_TRUE(iso8601ParseM<ZonedTime>(U"2024-03-05T14:30:00Z").isLeft());
  // The minutes of an offset may be left out when reading, although showing always writes them.
  EXPECT_EQ(KernTest::shown(iso8601ParseM<ZonedTime>(U"2024-03-05T14:30:00+01").fromRight()), "2024-03-05 14:30:00 +0100");
  EXPECT_TRUE(iso8601ParseM<LocalTime>(U"2024-03-05 14:30:00").isLeft());
  EXPECT_TRUE(iso8601ParseM<LocalTime>(U"2024-03-05t14:30:00").isLeft());
  EXPECT_TRUE(iso8601ParseM<TimeZone>(U"+0530").isLeft());
  // The minutes of an offset are not held below 60: 5 * 60 + 75 is 375, which is shown again as 6
  // hours and 15 minutes. A text that reads well therefore need not come back unchanged.
  auto z = iso8601ParseM<TimeZone>(U"+05:75").fromRight();
  EXPECT_EQ(z.timeZoneMinutes, 375);
  EXPECT_EQ(utf8(iso8601Show(z)), "+06:15");
  EXPECT_TRUE(iso8601ParseM<TimeOfDay>(U"23:60").isLeft());
  // The hour and minute form on its own takes minute 60 and counts it on to 24:00:00, where the
  // default form above refuses the text.
  EXPECT_EQ(KernTest::shown(formatParseM(hourMinuteFormat(ext), U"23:60").fromRight()), "24:00:00");
}

TEST(ISO8601DateTime, CombinedFormsAndRecurrences) {
  EXPECT_EQ(utf8(formatShow(timeOfDayAndOffsetFormat(ext), std::pair<TimeOfDay, TimeZone>{tod(14, 30, 0), TimeZone{60, false, U""}})),
            "14:30:00+01:00");
  EXPECT_EQ(utf8(formatShow(timeOfDayAndOffsetFormat(basic), std::pair<TimeOfDay, TimeZone>{tod(14, 30, 0), TimeZone{60, false, U""}})),
            "143000+0100");
  // The date, the time and the offset each have their own extension, so basic is given three times
  // to lose all the separators. The offset of -480 minutes is 8 hours west.
  const auto zb = zonedTimeFormat(calendarFormat(basic), timeOfDayFormat(basic), basic);
  EXPECT_EQ(utf8(formatShow(zb, ZonedTime{at(ymd(2024, 3, 5), tod(14, 30, 0)), TimeZone{-480, false, U""}})),
            "20240305T143000-0800");
  // The value is nested in the same way as the text: the count first, then the pair of start and
  // duration, with a slash between them.
  const auto r = recurringIntervalFormat(ISO8601<UTCTime>::iso8601Format(), ISO8601<CalendarDiffTime>::iso8601Format());
  const Recurrence<UTCTime, CalendarDiffTime> v{5, {utcAt(at(ymd(2024, 3, 5), tod(14, 30, 0))), ctime(0, 86400 * S)}};
  EXPECT_EQ(utf8(formatShow(r, v)), "R5/2024-03-05T14:30:00Z/P1D");
  auto back = formatParseM(r, U"R5/2024-03-05T14:30:00Z/P1D");
  ASSERT_TRUE(back.isRight());
  EXPECT_EQ(back.fromRight().first, 5);
  EXPECT_EQ(back.fromRight().second.first, v.second.first);
  EXPECT_EQ(back.fromRight().second.second.ctTime, v.second.second.ctTime);
  // The count cannot be left out; a bare R does not parse.
  EXPECT_TRUE(formatParseM(r, U"R/2024-03-05T14:30:00Z/P1D").isLeft());
  // This form writes a duration like a date and a time, with zeros kept: 14 months are 0001-02,
  // and 9005.5 seconds are 02:30:05.5.
  EXPECT_EQ(utf8(formatShow(alternativeDurationTimeFormat(ext), ctime(14, (10 * 86400 + 9005) * S + S / 2))),
            "P0001-02-10T02:30:05.5");
  EXPECT_EQ(utf8(formatShow(alternativeDurationDaysFormat(basic), CalendarDiffDays{Integer(14), Integer(10)})), "P00010210");
  // 3 / (2 * S) seconds are 1.5 picoseconds, which round to 2; cutting the fraction off would give
  // 1.
  EXPECT_EQ(fromRationalRound(Kern::Num::Rational::ratio(Integer(3), Integer(2) * Integer(S))).picoseconds(), Integer(2));
  // Hour 24 is valid with zero minutes and seconds, while minute 60 is not.
  EXPECT_TRUE(isoMakeTimeOfDayValid(24, 0, Kern::Num::Pico(0)));
  EXPECT_FALSE(isoMakeTimeOfDayValid(23, 60, Kern::Num::Pico(0)));
}

TEST(ISO8601DateTime, EveryDefaultFormReadsBackOverRandomValues) {
  // A fixed seed makes each run test the same values, so a failure can be repeated. The
  // multiplication wraps modulo 2^64, which is defined for unsigned numbers.
  std::uint64_t seed = 99;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat after short periods, so the lowest 11 are dropped.
    return seed >> 11;
  };
  for (int i = 0; i < 400; ++i) {
    // Days from -670000 to 2329999, which keeps the years within the four digits that the default
    // form reads.
    const Day d = Data::Time::ModifiedJulianDay(Integer(std::int64_t(next() % 3000000) - 670000));
    const TimeOfDay t = tod(std::int64_t(next() % 24), std::int64_t(next() % 60), std::int64_t(next() % 60),
                            std::int64_t(next() % std::uint64_t(S)));
    // Offsets from -720 to 719 minutes, so both signs and zero can come up.
    const TimeZone z{std::int64_t(next() % 1440) - 720, false, U""};
    const LocalTime lt{d, t};
    auto trip = [](const auto& x) {
      using T = std::decay_t<decltype(x)>;
      // Shows x, reads the text and shows the result again. For the ZonedTime below, whose result
      // is dropped, this comparison of texts is the whole check.
      const String text = iso8601Show(x);
      auto back = iso8601ParseM<T>(text);
      // An EXPECT, because an ASSERT returns without a value and this lambda has to return one.
      EXPECT_TRUE(back.isRight()) << utf8(text);
      if (back.isRight()) {
        EXPECT_EQ(iso8601Show(back.fromRight()), text);
      }
      return back;
    };
    EXPECT_EQ(trip(d).fromRight(), d);
    EXPECT_EQ(trip(t).fromRight(), t);
    EXPECT_EQ(trip(lt).fromRight(), lt);
    EXPECT_EQ(trip(z).fromRight(), z);
    EXPECT_EQ(trip(utcAt(lt)).fromRight(), utcAt(lt));
    (void)trip(ZonedTime{lt, z});
    // Up to 499 months, so the years and months split apart in the text, as 41 and 7 for 499, must
    // be joined again when read.
    const CalendarDiffDays cd{Integer(std::int64_t(next() % 500)), Integer(std::int64_t(next() % 500))};
    const auto cdBack = trip(cd).fromRight();
    EXPECT_EQ(cdBack.cdMonths, cd.cdMonths);
    EXPECT_EQ(cdBack.cdDays, cd.cdDays);
    // S * 10000000 is 10^19, which fits in 64 bits only without a sign, so S is cast before the
    // multiplication.
    const CalendarDiffTime ct = ctime(std::int64_t(next() % 500), std::int64_t(next() % (std::uint64_t(S) * 10000000)));
    const auto ctBack = trip(ct).fromRight();
    EXPECT_EQ(ctBack.ctMonths, ct.ctMonths);
    EXPECT_EQ(ctBack.ctTime, ct.ctTime);
  }
}
