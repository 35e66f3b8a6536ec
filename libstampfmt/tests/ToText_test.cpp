/*
 * Runs the writers' builders and compares the text they give, first on fixed values and then on
 * generated ones. The fixed tests include fields out of range, since the writers check nothing and
 * their output for such fields is settled by the digit rule. The last test hands generated text to
 * the readers of FromText and expects the starting value, so it ties the two modules together and
 * fails when either changes its form alone.
 */
#include <Data/Time/ToText.hpp>
#include <Data/Time/FromText.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "KernTest.hpp"

namespace T = Data::Time::ToText;
namespace F = Data::Time::FromText;
namespace DT = Data::Time;
using Kern::Num::Integer;
using Kern::Num::Pico;

namespace {

// The digits are computed here and not when the writer is called, so an ErrorCall for a bad code
// comes out of this call.
std::string run(const T::Builder& b) { return Data::Text::Lazy::Builder::toStrictText(b).str(); }

DT::Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return DT::fromGregorian(Integer(y), m, d); }
// Takes the raw count: ps(1) is 10^-12 s, not one second.
Pico ps(std::int64_t picoseconds) { return Pico::MkFixed(Integer(picoseconds)); }
// Fills the fields as they are, with no range test, which lets a test below pass an hour of 100.
DT::TimeOfDay tod(std::int64_t h, std::int64_t m, std::int64_t picoseconds) { return {h, m, ps(picoseconds)}; }
// Given as text because the number does not fit a 64-bit integer.
const Integer twoTo70 = Integer(std::string_view("1180591620717411303424"));

TEST(ToText, DigitsAndYears) {
  EXPECT_EQ(run(T::digits2(0) + T::digits2(9) + T::digits2(99)), "000999");
  EXPECT_EQ(run(T::digits2(100)), ":0");
  // 123 quot 10 is 12, code 60, which is '<'; the remainder 3 is an ordinary digit.
  EXPECT_EQ(run(T::digits2(123)), "<3");
  // Division truncates toward zero: -5 gives quotient 0 and remainder -5, and code 43 is '+'.
  EXPECT_EQ(run(T::digits2(-5)), "0+");
  EXPECT_EQ(run(T::digit(10)), ":");
  EXPECT_EQ(run(T::digit(-1)), "/");
  // A surrogate code is written as U+FFFD; a code outside 0..U+10FFFF raises when run.
  EXPECT_EQ(run(T::digit(0xD800 - 48)), "\xEF\xBF\xBD");
  // The highest code there is, four bytes in UTF-8, is still written.
  EXPECT_EQ(run(T::digit(0x10FFFF - 48)), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(KernTest::errorText([] { (void)run(T::digit(-49)); }), "Kern.chr: bad argument: -1");
  // The quotient 1114064 plus 48 is 1114112, one past U+10FFFF, so the first of the two digits
  // raises.
  EXPECT_EQ(KernTest::errorText([] { (void)run(T::digits2(11140640)); }), "Kern.chr: bad argument: 1114112");
  EXPECT_EQ(KernTest::errorText([] { (void)T::digit(-49); }), "");  // nothing runs until the builder does
  struct Year {
    Integer y;
    const char* text;
  };
  // The rows sit on both sides of the change from padded to unpadded. The minus is not counted in
  // the four digits: -999 gives "-0999".
  for (const Year& k : {Year{Integer(0), "0000"}, {Integer(7), "0007"}, {Integer(999), "0999"},
                        {Integer(1000), "1000"}, {Integer(2024), "2024"}, {Integer(10000), "10000"},
                        {Integer(-1), "-0001"}, {Integer(-999), "-0999"}, {Integer(-1000), "-1000"},
                        {Integer(-12345), "-12345"}, {twoTo70, "1180591620717411303424"},
                        {-twoTo70, "-1180591620717411303424"}})
    EXPECT_EQ(run(T::buildYear(k.y)), k.text);
}

TEST(ToText, CalendarValues) {
  EXPECT_EQ(run(T::buildQuarterOfYear(DT::QuarterOfYear::Q1)), "q1");
  EXPECT_EQ(run(T::buildQuarter(DT::YearQuarter(Integer(2024), DT::QuarterOfYear::Q3))), "2024-q3");
  // Quarter -1 is -1 * 4 + 3, the fourth quarter of year -1. The split must round down; truncation
  // would give year 0 and a negative quarter.
  EXPECT_EQ(run(T::buildQuarter(DT::Quarter(Integer(-1)))), "-0001-q4");
  EXPECT_EQ(run(T::buildMonth(DT::YearMonth(Integer(5), 1))), "0005-01");
  // The same rule for months: -1 is -1 * 12 + 11, December of year -1.
  EXPECT_EQ(run(T::buildMonth(DT::Month(Integer(-1)))), "-0001-12");
  // Day counts start at 1858-11-17, the epoch of the Modified Julian Day.
  EXPECT_EQ(run(T::buildDay(DT::Day(Integer(0)))), "1858-11-17");
  EXPECT_EQ(run(T::buildDay(ymd(2024, 2, 29))), "2024-02-29");
  EXPECT_EQ(run(T::buildDay(ymd(-44, 3, 15))), "-0044-03-15");
  EXPECT_EQ(run(T::buildDay(ymd(10000, 1, 1))), "10000-01-01");
  // Running twice, and appending, leave the text as it is.
  const T::Builder b = T::buildDay(ymd(2024, 2, 29));
  EXPECT_EQ(run(b), run(b));
  EXPECT_EQ(run(T::buildYear(Integer(1)) + b + T::digit(0)), "0001" "2024-02-29" "0");
}

TEST(ToText, TimesZonesAndCombined) {
  struct Seconds {
    std::int64_t picoseconds;
    const char* text;
  };
  // Picoseconds in one second.
  const std::int64_t s = 1000000000000;
  // The fraction takes as many groups of three digits as it needs: 100000000 ps is 0.0001 s and
  // needs two, "000100", while 1 ps needs all four. Zeros inside the last group stay, so a tenth
  // is ".100".
  for (const Seconds& k : {Seconds{7 * s, "07"}, {7 * s + s / 2, "07.500"}, {s / 4, "00.250"},
                           {100000000, "00.000100"}, {1000000, "00.000001"}, {1000, "00.000000001"},
                           {1, "00.000000000001"}, {123000000001, "00.123000000001"},
                           {59 * s + 999999999999, "59.999999999999"}, {60 * s + s / 2, "60.500"},
                           {s / 10, "00.100"}})
    EXPECT_EQ(run(T::buildTimeOfDay(tod(12, 0, k.picoseconds))), std::string("12:00:") + k.text);
  EXPECT_EQ(run(T::buildTimeOfDay(tod(0, 0, 0))), "00:00:00");
  EXPECT_EQ(run(T::buildTimeOfDay(tod(100, 0, 0))), ":0:00:00");
  struct Zone {
    std::int64_t minutes;
    const char* text;
  };
  // -30 keeps its minus although the hour is 0. 6000 minutes are 100 hours, which digits2 writes
  // as ":0". The name and the flag passed along do not appear in the text.
  for (const Zone& k : {Zone{0, "Z"}, {60, "+01:00"}, {-30, "-00:30"}, {330, "+05:30"}, {-720, "-12:00"},
                        {1439, "+23:59"}, {6000, "+:0:00"}})
    EXPECT_EQ(run(T::buildTimeZone({k.minutes, true, U"name"})), k.text);
  EXPECT_EQ(run(T::buildUTCTime({ymd(2024, 3, 5), DT::DiffTime::fromPicoseconds(Integer(0))})), "2024-03-05T00:00:00Z");
  // 86400 s is not carried into the next day: what lies beyond 23:59 stays in the seconds, giving
  // 60, and half a second more gives 60.500.
  EXPECT_EQ(run(T::buildUTCTime({ymd(2024, 3, 5), DT::DiffTime::fromPicoseconds(Integer(86400 * s))})),
            "2024-03-05T23:59:60Z");
  EXPECT_EQ(run(T::buildUTCTime({ymd(2024, 3, 5), DT::DiffTime::fromPicoseconds(Integer(86400 * s + s / 2))})),
            "2024-03-05T23:59:60.500Z");
  const DT::LocalTime lt{ymd(2024, 3, 5), tod(14, 7, 9 * s)};
  EXPECT_EQ(run(T::buildZonedTime({lt, {-330, false, {}}})), "2024-03-05T14:07:09-05:30");
  EXPECT_EQ(run(T::buildZonedTime({lt, {0, false, {}}})), "2024-03-05T14:07:09Z");
  EXPECT_EQ(run(T::dayTime(ymd(2024, 3, 5), tod(14, 7, 9 * s + s / 4))), "2024-03-05T14:07:09.250");
  EXPECT_EQ(run(T::buildLocalTime({ymd(-1, 6, 1), tod(0, 0, 0)})), "-0001-06-01T00:00:00");
}

// What is written for in-range values reads back to the same value.
TEST(ToText, WrittenThenReadIsTheValue) {
  // The seed is fixed and the generator's output is set by the C++ standard, so a failure comes
  // back on the next run.
  std::mt19937_64 g(29);
  // Both ends are included: pick(0, 9) has 9 - 0 + 1 = 10 outcomes.
  const auto pick = [&g](std::int64_t lo, std::int64_t hi) {
    return lo + std::int64_t(g() % std::uint64_t(hi - lo + 1));
  };
  // Mixes everyday years, short and negative ones that need padding, values around multiples of
  // 2^70 that need more than 64 bits, and a wide range between.
  const auto year = [&]() -> Integer {
    switch (g() % 4) {
      case 0: return Integer(pick(1900, 2100));
      case 1: return Integer(pick(-9999, 9999));
      case 2: return twoTo70 * Integer(pick(-3, 3)) + Integer(pick(-5, 5));
      default: return Integer(pick(-200000000, 200000000));
    }
  };
  const auto seconds = [&]() {
    // Every fraction length from 0 to 12 digits.
    const int digits = int(g() % 13);
    // scale is 10^(12 - digits), which moves the drawn digits up to picoseconds: with 3 digits
    // drawn as 250 it is 10^9, and 250 * 10^9 ps is 0.25 s. The fraction stays below 10^12, so
    // with 60 whole seconds the sum stays below 61 s.
    std::int64_t scale = 1;
    for (int i = digits; i < 12; ++i) scale *= 10;
    std::int64_t f = 0;
    for (int i = 0; i < digits; ++i) f = f * 10 + pick(0, 9);
    return pick(0, 60) * 1000000000000 + f * scale;
  };
  for (int i = 0; i < 2000; ++i) {
    const Integer y = year();
    // The day may be drawn past the end of its month, so later checks compare with d and not with
    // the numbers drawn.
    const DT::Day d = DT::fromGregorian(y, pick(1, 12), pick(1, 31));
    const DT::TimeOfDay t{pick(0, 23), pick(0, 59), ps(seconds())};
    // 1439 minutes is 23:59, the largest offset the reader accepts.
    const DT::TimeZone z{pick(-1439, 1439), false, {}};
    const auto text = [](const T::Builder& b) { return Data::Text::Lazy::Builder::toStrictText(b); };
    EXPECT_EQ(F::parseYear(text(T::buildYear(y))).fromRight(), y);
    EXPECT_EQ(F::parseDay(text(T::buildDay(d))).fromRight(), d);
    const DT::Month m(Integer(pick(-100000, 100000)));
    EXPECT_EQ(F::parseMonth(text(T::buildMonth(m))).fromRight(), m);
    // The year's number serves as a count of quarters, which brings in counts beyond 64 bits.
    const DT::Quarter q(y);
    EXPECT_EQ(F::parseQuarter(text(T::buildQuarter(q))).fromRight(), q);
    EXPECT_EQ(F::parseTimeOfDay(text(T::buildTimeOfDay(t))).fromRight(), t);
    EXPECT_EQ(F::parseTimeZone(text(T::buildTimeZone(z))).fromRight(), z);
    const DT::LocalTime lt{d, t};
    EXPECT_EQ(F::parseLocalTime(text(T::buildLocalTime(lt))).fromRight(), lt);
    const auto zt = F::parseZonedTime(text(T::buildZonedTime({lt, z}))).fromRight();
    EXPECT_EQ(zt.zonedTimeToLocalTime, lt);
    EXPECT_EQ(zt.zonedTimeZone.timeZoneMinutes, z.timeZoneMinutes);
    // The same text read as a UTC time is the time library's conversion.
    EXPECT_EQ(F::parseUTCTime(text(T::buildZonedTime({lt, z}))).fromRight(), DT::localTimeToUTC(z, lt));
    // Reaches 86400.999999999999 s, the last picosecond of a leap second, which is written as
    // 23:59:60.999999999999 and is the highest second the reader takes.
    const DT::UTCTime u{d, DT::DiffTime::fromPicoseconds(Integer(pick(0, 86400)) * Integer(1000000000000) +
                                                          Integer(pick(0, 999999999999)))};
    EXPECT_EQ(F::parseUTCTime(text(T::buildUTCTime(u))).fromRight(), u) << run(T::buildUTCTime(u));
  }
}

}  // namespace
