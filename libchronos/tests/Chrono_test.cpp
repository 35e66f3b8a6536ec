// Days, time lengths and UTC times to and from std::chrono.
#include <Data/Time/Chrono.hpp>

#include <chrono>
#include <cstdint>
#include <limits>
#include <ratio>

#include <gtest/gtest.h>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

namespace {

using namespace Data::Time;
using namespace std::chrono;
using ChronosTest::mjd;
using ChronosTest::ymd;
using KernTest::errorText;
using Kern::Num::Integer;

// Tests in this namespace state lengths in picoseconds, 10^12 to the second, so one tick below or
// above a boundary can be written exactly.
NominalDiffTime ps(std::int64_t n) { return NominalDiffTime::fromPicoseconds(Integer(n)); }

// Day counts from 1858-11-17, while sys_days counts from 1970-01-01, which is day 40587.
// Converting is a shift by that number: day 0 becomes -40587 and day 40586 becomes -1.
TEST(ChronoDays, MatchTheStandardCalendar) {
  // Both epochs, their neighbours, and days far from them.
  const std::int64_t numbers[] = {0, 40587, 40586, -1, -678575, 60000, 1000000, -1000000};
  for (std::int64_t n : numbers) {
    const Day d = mjd(n);
    const sys_days s = toSysDays(d);
    EXPECT_EQ(s.time_since_epoch().count(), n - 40587);
    EXPECT_EQ(fromSysDays(s), d);
    // The date is computed twice, by the library and by the standard's own calendar, so a mistake
    // shared by both directions of the library's conversion would still show.
    EXPECT_EQ(toYearMonthDay(d), year_month_day(s)) << n;
    EXPECT_EQ(fromYearMonthDay(year_month_day(s)), d) << n;
  }
  // The ends of std::chrono::year and of std::chrono::days.
  EXPECT_EQ(toYearMonthDay(ymd(32767, 12, 31)), year(32767) / December / 31);
  EXPECT_EQ(toYearMonthDay(ymd(-32767, 1, 1)), year(-32767) / January / 1);
  // The sum is made in Integer, because adding 40587 to the largest days count could overflow the
  // count's own type. This last day must convert both ways without raising.
  const Day last(Integer(days::max().count()) + 40587);
  EXPECT_EQ(fromSysDays(sys_days(days::max())), last);
  EXPECT_EQ(toSysDays(last), sys_days(days::max()));
}

TEST(ChronoDays, OutOfRangeAndInvalidDatesRaise) {
  // std::chrono::year runs from -32767 to 32767, so these two years are the first ones beyond each
  // end. The message must name the year asked for.
  EXPECT_EQ(errorText([] { (void)toYearMonthDay(ymd(32768, 1, 1)); }),
            "Data.Time.toYearMonthDay: year 32768 out of the range of std::chrono::year");
  EXPECT_EQ(errorText([] { (void)toYearMonthDay(ymd(-32768, 12, 31)); }),
            "Data.Time.toYearMonthDay: year -32768 out of the range of std::chrono::year");
  // The count in the message is the one after the shift to the 1970 epoch: 2^70 is
  // 1180591620717411303424, and less 40587 it is 1180591620717411262837.
  const Day far(Kern::Num::integerShiftL(Integer(1), 70));
  EXPECT_EQ(errorText([&] { (void)toSysDays(far); }),
            "Data.Time.toSysDays: 1180591620717411262837 days out of the range of std::chrono::days");
  EXPECT_THROW((void)toSysDays(Day(-Kern::Num::integerShiftL(Integer(1), 63))), Kern::ErrorCall);
  // Each entry breaks a different rule: a leap day in a common year, month 13, day 0, day 32, and
  // a year below the range. The text pads the year to four digits after its sign, so -44 reads
  // -0044.
  const std::pair<year_month_day, const char*> invalid[] = {
      {year(2023) / February / 29, "2023-02-29"},
      {year(2024) / month(13) / 1, "2024-13-01"},
      {year(2024) / January / day(0), "2024-01-00"},
      {year(-44) / March / 32, "-0044-03-32"},
      {year(-32768) / January / 1, "-32768-01-01"},
  };
  for (const auto& c : invalid)
    EXPECT_EQ(errorText([&c] { (void)fromYearMonthDay(c.first); }),
              std::string("Data.Time.fromYearMonthDay: not a valid date: ") + c.second);
  // The standard's own reading of an invalid date stays available.
  EXPECT_EQ(fromSysDays(sys_days(year(2023) / February / 29)), ymd(2023, 3, 1));
}

using Pico = duration<std::int64_t, std::pico>;
using Minutes32 = duration<std::int32_t, std::ratio<60>>;
using Thirds = duration<std::int64_t, std::ratio<1, 3>>;

// Flooring keeps a negative length from rounding up to zero: a single picosecond below zero is
// already tick -1, in nanoseconds as in seconds, while 999999999999 ps is still 0 s.
TEST(ChronoDurations, CoarserTicksFloorTowardNegativeInfinity) {
  EXPECT_EQ(toDuration<milliseconds>(ps(1500000000000)), 1500ms);
  EXPECT_EQ(toDuration<nanoseconds>(ps(-1)), -1ns);
  EXPECT_EQ(toDuration<seconds>(ps(-1)), -1s);
  EXPECT_EQ(toDuration<seconds>(ps(999999999999)), 0s);
  EXPECT_EQ(toDuration<seconds>(ps(-1500000000000)), -2s);
  // 90 s is 1.5 minutes and floors to 1; -90 s is -1.5 minutes and floors to -2, where integer
  // division in C++ would give -1.
  EXPECT_EQ(toDuration<Minutes32>(NominalDiffTime(90)), Minutes32(1));
  EXPECT_EQ(toDuration<Minutes32>(NominalDiffTime(-90)), Minutes32(-2));
  // A third of a second is no whole number of picoseconds, so the ratio has to be applied by
  // multiplying before dividing: 10^12 ps times 3 over 10^12 is exactly 3 ticks.
  EXPECT_EQ(toDuration<Thirds>(ps(1000000000000)), Thirds(3));
  EXPECT_EQ(toDuration<Thirds>(ps(-1)), Thirds(-1));
  EXPECT_EQ(toDuration<Pico>(ps(-7)), Pico(-7));
  EXPECT_EQ(toDuration<hours>(DiffTime(7200)), 2h);
  // A floating-point duration is the nearest value.
  EXPECT_EQ(toDuration<duration<double>>(ps(1500000000000)).count(), 1.5);
  EXPECT_EQ(toDuration<duration<double>>(ps(1)).count(), 1e-12);
  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((toDuration<duration<double, std::milli>>(ps(-1)).count()), -1e-9);
}

TEST(ChronoDurations, FromADurationFloorsToAPicosecond) {
  EXPECT_EQ(fromDuration<NominalDiffTime>(-1ns), ps(-1000));
  EXPECT_EQ(fromDuration<NominalDiffTime>(1500ms), ps(1500000000000));
  EXPECT_EQ(fromDuration<DiffTime>(2h), DiffTime(7200));
  // A third of a second is 333333333333.33 ps. The positive one floors to ...333 and the negative
  // one to ...334, so the two results are not negations of each other.
  EXPECT_EQ(fromDuration<NominalDiffTime>(Thirds(1)), ps(333333333333));
  EXPECT_EQ(fromDuration<NominalDiffTime>(Thirds(-1)), ps(-333333333334));
  // 0.1 is a little above a tenth: floored, the sign decides.
  EXPECT_EQ(fromDuration<NominalDiffTime>(duration<double>(0.1)), ps(100000000000));
  // The double nearest 0.1 is about 5.5e-18 too large. Times 10^12 its negative lies just under
  // -100000000000, so the floor takes one more picosecond, while the positive value loses its
  // excess.
  EXPECT_EQ(fromDuration<NominalDiffTime>(duration<double>(-0.1)), ps(-100000000001));
  // The expected value is multiplied in Integer, since the smallest nanosecond count times 1000
  // does not fit 64 bits.
  EXPECT_EQ(fromDuration<NominalDiffTime>(nanoseconds::min()),
            NominalDiffTime::fromPicoseconds(Integer(nanoseconds::min().count()) * 1000));
  // Infinity has no picosecond count, so it raises an arithmetic error instead of giving some
  // arbitrary length.
  EXPECT_THROW((void)fromDuration<NominalDiffTime>(duration<double>(std::numeric_limits<double>::infinity())),
               Kern::ArithException);
  // Ticks of whole picoseconds come back as they were; others lose the rest.
  for (std::int64_t n : {std::int64_t(0), std::int64_t(1), std::int64_t(-1), std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::int64_t>::min()}) {
    // The extreme counts pass through values far beyond 64 bits on the way, so the intermediate
    // picoseconds must not be narrowed before the division back.
    EXPECT_EQ(toDuration<nanoseconds>(fromDuration<NominalDiffTime>(nanoseconds(n))), nanoseconds(n));
    EXPECT_EQ(toDuration<days>(fromDuration<DiffTime>(days(n))), days(n));
  }
  // One third became 333333333333 ps, which is 0.999999999999 of a tick, so flooring the second
  // time gives 0. Round trips hold for ticks that are whole picoseconds.
  EXPECT_EQ(toDuration<Thirds>(fromDuration<DiffTime>(Thirds(1))), Thirds(0));
}

TEST(ChronoDurations, BeyondTheRepresentationRaises) {
  // Adding 1000 ps to the largest nanosecond count gives 2^63 ticks, one more than the 64-bit
  // representation holds.
  EXPECT_EQ(errorText([] { (void)toDuration<nanoseconds>(fromDuration<NominalDiffTime>(nanoseconds::max()) + ps(1000)); }),
            "Data.Time.toDuration: 9223372036854775808 ticks out of the range of the duration's representation");
  // The bound is tested from both sides: one minute below INT32_MIN raises, and INT32_MIN itself
  // converts. Integer arithmetic keeps the test's own product from overflowing.
  EXPECT_THROW((void)toDuration<Minutes32>(NominalDiffTime(Integer(60) * (Integer(INT32_MIN) - 1))), Kern::ErrorCall);
  EXPECT_EQ(toDuration<Minutes32>(NominalDiffTime(Integer(60) * Integer(INT32_MIN))), Minutes32(INT32_MIN));
}

TEST(ChronoUTCTime, IsPOSIXTimeOnTheSystemClock) {
  const UTCTime epoch{ymd(1970, 1, 1), DiffTime(0)};
  EXPECT_EQ(toSysTime<seconds>(epoch), sys_seconds(0s));
  EXPECT_EQ(fromSysTime(sys_seconds(0s)), epoch);
  // The time of day is 12:34:56.789, that is 45296 s plus 789 ms. toDiffTime is needed because ps
  // gives a NominalDiffTime and the field holds a DiffTime.
  const UTCTime t{ymd(2024, 3, 1), DiffTime(12 * 3600 + 34 * 60 + 56) + toDiffTime(ps(789000000000))};
  EXPECT_EQ(toSysTime<milliseconds>(t), sys_days(2024y / March / 1) + 12h + 34min + 56s + 789ms);
  EXPECT_EQ(toSysTime<seconds>(t), sys_days(2024y / March / 1) + 12h + 34min + 56s);
  // Before the epoch the coarser tick is the earlier one.
  const UTCTime before{ymd(1969, 12, 31), DiffTime(86399) + toDiffTime(ps(500000000000))};
  EXPECT_EQ(toSysTime<milliseconds>(before).time_since_epoch(), -500ms);
  EXPECT_EQ(toSysTime<seconds>(before).time_since_epoch(), -1s);
  EXPECT_EQ(fromSysTime(sys_time<milliseconds>(-500ms)), before);
  // Every instant of a leap second is the midnight after it.
  const UTCTime leap{ymd(2016, 12, 31), DiffTime(86400) + toDiffTime(ps(500000000000))};
  EXPECT_EQ(toSysTime<nanoseconds>(leap), sys_days(2017y / January / 1));
  // Far dates: fine in seconds, beyond nanoseconds' 292 years.
  const UTCTime far{ymd(-100000, 1, 1), DiffTime(1)};
  EXPECT_EQ(fromSysTime(toSysTime<seconds>(far)), far);
  // rfind with position 0 matches at the start of the text alone, so this checks the prefix and
  // the minus sign without fixing the tick count.
  EXPECT_EQ(errorText([&] { (void)toSysTime<nanoseconds>(far); }).rfind("Data.Time.toSysTime: -", 0), 0u);
  // The reading is cast to nanoseconds first; each is a whole 1000 ps, so the round trip below
  // must be exact.
  const UTCTime now = fromSysTime(time_point_cast<nanoseconds>(system_clock::now()));
  EXPECT_EQ(fromSysTime(toSysTime<nanoseconds>(now)), now);
  EXPECT_EQ(fromSysTime(sys_time<duration<double>>(duration<double>(1.5))),
            (UTCTime{ymd(1970, 1, 1), toDiffTime(ps(1500000000000))}));
}

}  // namespace
