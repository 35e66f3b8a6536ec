/*
 * Feeds the readers of FromText fixed texts and compares what comes back, message for message or
 * value for value. Most rows go through tables: check calls a reader and outcome folds either
 * result into one string, so successes and failures stand side by side in the same table. Where
 * the text form says too little, separate assertions look at counts, picoseconds or zone minutes.
 * The later tests cover the continuation-passing helpers, views with broken UTF-8, and agreement
 * with the time library's ISO 8601 parser on fixed and generated instants.
 */
#include <Data/Time/FromText.hpp>
#include <Data/Time/Calendar/Gregorian.hpp>
#include <Data/Time/Format/ISO8601.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernTest.hpp"

namespace F = Data::Time::FromText;
using Data::Text::Text;
using Kern::Num::Integer;
namespace DT = Data::Time;

namespace {

// The reader's message, or "ok " and the value's text form.
template <class T>
std::string outcome(const F::Result<T>& r) {
  // The message goes out bare. No message expected in the tables starts with "ok ", so a failure
  // cannot pass for a value.
  if (r.isLeft()) return r.fromLeft().str();
  return "ok " + KernTest::shown(r.fromRight());
}

// Both fields are C strings, so a row ends at its first NUL and cannot hold one inside the input.
struct Case {
  const char* input;
  const char* want;  // the message, or "ok " and the value's text form
};

// The reader comes in as a generic lambda for two reasons: an overloaded function name cannot be
// deduced as R, and the body calls it with a Text and with a string_view. A lambda that takes a
// const Text& would not pick the view overload.
template <class R>
void check(R reader, const std::vector<Case>& cases) {
  // The checks are EXPECT, so one wrong row does not hide the rows after it. The input is streamed
  // with each failure because rows have no names.
  for (const Case& k : cases) {
    EXPECT_EQ(outcome(reader(Text(k.input))), k.want) << "input " << KernTest::shown(std::string(k.input));
    // The string_view overload agrees on well-formed input.
    EXPECT_EQ(outcome(reader(std::string_view(k.input))), k.want) << "view " << k.input;
  }
}

// Called here with real dates only, so the expected day does not depend on how fromGregorian
// treats a day past the end of its month.
DT::Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return DT::fromGregorian(Integer(y), m, d); }

// Given when a byte of 0x80 or above stands where a reader still needs a character or could take
// one more. Once a value is complete and nothing can extend it, the same character is decoded and
// quoted as trailing input. So "2024\xC3\xA9" fails with this text as a year, whose digits could
// go on, while "2024-01\xC3\xA9" as a month reports an unexpected character.
const char* const kNonAscii = "Non-ASCII character";

TEST(FromText, YearQuarterAndMonth) {
  // The sign is not counted among the four digits: "+" and "+-2024" both have no digits after the
  // sign. There is no upper limit, hence the value beyond 64 bits. In "20\xC3\xA9" the non-ASCII
  // character is reported ahead of the short digit count, and "-0000" is plain 0.
  check([](const auto& t) { return F::parseYear(t); },
        {{"2024", "ok 2024"},
         {"+2024", "ok 2024"},
         {"-2024", "ok -2024"},
         {"0000", "ok 0"},
         {"-0000", "ok 0"},
         {"02024", "ok 2024"},
         {"123456789012345678901234567890", "ok 123456789012345678901234567890"},
         {"999", "expected year with at least 4 digits"},
         {"+", "expected year with at least 4 digits"},
         {"-", "expected year with at least 4 digits"},
         {"+-2024", "expected year with at least 4 digits"},
         {"", "Unexpected end-of-input, expecting -, +, or a digit"},
         {"x2024", "Unexpected 'x', expecting -, +, or a digit"},
         {" 2024", "Unexpected ' ', expecting -, +, or a digit"},
         {"'2024", "Unexpected ''', expecting -, +, or a digit"},
         {"2024-", "Unexpected '-', expecting end-of-input"},
         {"2024\xC3\xA9", kNonAscii},
         {"20\xC3\xA9", kNonAscii},
         {"\xC3\xA9", kNonAscii}});
  // The expectation named depends on how far the reader got: no letter gives "QuarterOfYear", an
  // end after the letter "Quarter digit", a wrong character there "QuarterOfYear digit". The last
  // two rows check that a trailing character of two or four bytes is quoted whole and not by its
  // first byte.
  check([](const auto& t) { return F::parseQuarterOfYear(t); },
        {{"q1", "ok Q1"},
         {"Q4", "ok Q4"},
         {"q0", "Unexpected '0', expecting QuarterOfYear digit"},
         {"Q5", "Unexpected '5', expecting QuarterOfYear digit"},
         {"Q", "Unexpected end-of-input, expecting Quarter digit"},
         {"", "Unexpected end-of-input, expecting QuarterOfYear"},
         {"1", "Unexpected '1', expecting QuarterOfYear"},
         {"q12", "Unexpected '2', expecting end-of-input"},
         {"q1\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"},
         {"q1\xF0\x9F\x98\x80", "Unexpected '\xF0\x9F\x98\x80', expecting end-of-input"}});
  // The digit count is settled before the dash is looked for, so "202Q" complains of the year and
  // "2024Q1" of the dash. Either case of the letter is read, and the value's text form has a
  // capital Q.
  check([](const auto& t) { return F::parseQuarter(t); },
        {{"2024-Q3", "ok 2024-Q3"},
         {"2024-q1", "ok 2024-Q1"},
         {"-0001-Q4", "ok -0001-Q4"},
         {"2024", "Unexpected end-of-input, expecting a dash after a year part"},
         {"2024Q1", "Unexpected 'Q', expecting a dash after a year part"},
         {"202Q", "expected year with at least 4 digits"},
         {"2024-", "Unexpected end-of-input, expecting QuarterOfYear"},
         {"2024-Q", "Unexpected end-of-input, expecting Quarter digit"},
         {"2024-Q1x", "Unexpected 'x', expecting end-of-input"},
         {"2024-Q1\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"}});
  // Exactly two month digits are taken, and their range is tested before whatever follows:
  // "2024-13x" reports the month, not the 'x'. In "2024-01-15" the month is complete after "01",
  // so the second dash is trailing input.
  check([](const auto& t) { return F::parseMonth(t); },
        {{"2024-01", "ok 2024-01"},
         {"2024-12", "ok 2024-12"},
         {"2024-1", "Unexpected end-of-input, expecting a digit"},
         {"2024-1x", "Unexpected 'x', expecting a digit"},
         {"2024-13", "invalid month:(2024,13)"},
         {"2024-13x", "invalid month:(2024,13)"},
         {"2024-00", "invalid month:(2024,0)"},
         {"-0005-13", "invalid month:(-5,13)"},
         {"2024-01-15", "Unexpected '-', expecting end-of-input"},
         {"2024-01\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"}});
  // The values themselves: counts of quarters and months.
  EXPECT_EQ(F::parseQuarter(Text("2024-Q3")).fromRight().number(), Integer(8098));
  // The count is year * 4 + quarter - 1: 2024-Q3 is 8096 + 2 = 8098 and -0001-Q4 is -4 + 3 = -1.
  // Counts run on through year 0 without a gap, 0000-Q1 being 0.
  EXPECT_EQ(F::parseQuarter(Text("-0001-Q4")).fromRight().number(), Integer(-1));
  // Months count as year * 12 + month - 1, so January of 2024 is 24288 + 0 and December is 24288 +
  // 11 = 24299.
  EXPECT_EQ(F::parseMonth(Text("2024-01")).fromRight().number(), Integer(24288));
  EXPECT_EQ(F::parseMonth(Text("2024-12")).fromRight().number(), Integer(24299));
}

TEST(FromText, TimeOfDay) {
  // Here the end of the text is tested before the ranges: "25:00x" reports the 'x', "25:00" alone
  // the hour. The limit of twelve decimals comes earlier still, since the thirteenth digit ends
  // the reading and the 'x' after it is never reported. Seconds run to 60.999999999999 and 61 is
  // refused; hour 24 is refused even as 24:00. After "12:30" a colon could follow, and after ".5"
  // another digit, so a non-ASCII character there gets the general message.
  check([](const auto& t) { return F::parseTimeOfDay(t); },
        {{"00:00", "ok 00:00:00"},
         {"23:59:59", "ok 23:59:59"},
         {"23:59:60.999999999999", "ok 23:59:60.999999999999"},
         {"12:30:15.5", "ok 12:30:15.5"},
         {"12:30:15.000000000001", "ok 12:30:15.000000000001"},
         {"12:30:15.1234567890123", "Unexpectedly over twelve decimals"},
         {"12:30:15.1234567890123x", "Unexpectedly over twelve decimals"},
         {"12:30:15.", "Expecting at least one decimal after a dot"},
         {"12:30:15.x", "Expecting at least one decimal after a dot"},
         {"24:00", "Invalid time of day:(24,0,0.000000000000)"},
         {"24:00:00", "Invalid time of day:(24,0,0.000000000000)"},
         {"12:60", "Invalid time of day:(12,60,0.000000000000)"},
         {"23:59:61", "Invalid time of day:(23,59,61.000000000000)"},
         {"25:00:00.5", "Invalid time of day:(25,0,0.500000000000)"},
         {"25:00x", "Unexpected 'x', expecting end-of-input"},
         {"12:30:99x", "Unexpected 'x', expecting end-of-input"},
         {"12:30:15,5", "Unexpected ',', expecting end-of-input"},
         {"12:30:15.5Z", "Unexpected 'Z', expecting end-of-input"},
         {"12:30\xC3\xA9", kNonAscii},
         {"12:30:15.5\xC3\xA9", kNonAscii},
         {"", "Unexpected end-of-input, expecting a digit"},
         {"1", "Unexpected end-of-input, expecting a digit"},
         {"12", "Unexpected end-of-input, expecting a colon, :"},
         {"12:", "Unexpected end-of-input, expecting a digit"},
         {"12:3", "Unexpected end-of-input, expecting a digit"},
         {"12h00", "Unexpected 'h', expecting a colon, :"},
         {"T12:00", "Unexpected 'T', expecting a digit"},
         {"9:30", "Unexpected ':', expecting a digit"},
         {"1\t:00", "Unexpected '\t', expecting a digit"}});
  const DT::TimeOfDay t = F::parseTimeOfDay(Text("12:30:15.5")).fromRight();
  // The raw value counts picoseconds: 15.5 s * 10^12 = 15500000000000. The single decimal must be
  // scaled by 10^11 and not be taken as 5 ps.
  EXPECT_EQ(t.todSec.raw(), Integer(15500000000000));
}

TEST(FromText, DayAndLocalTime) {
  // The date is tested as soon as the second day digit is read, ahead of trailing input, so
  // "2023-02-30x" reports the day and "2023-02-28x" the 'x'. A bad month is reported as an invalid
  // day too, with all three numbers. The leap rows cover the century rule: 1900 is no leap year,
  // 2000 and 0000 are. A third day digit, as in "2023-01-055", is trailing input.
  check([](const auto& t) { return F::parseDay(t); },
        {{"2024-02-29", "ok 2024-02-29"},
         {"2023-02-29", "invalid day:(2023,2,29)"},
         {"1900-02-29", "invalid day:(1900,2,29)"},
         {"2000-02-29", "ok 2000-02-29"},
         {"2023-00-10", "invalid day:(2023,0,10)"},
         {"2023-04-31", "invalid day:(2023,4,31)"},
         {"2023-99-99", "invalid day:(2023,99,99)"},
         {"2023-01-00", "invalid day:(2023,1,0)"},
         {"-0007-00-15", "invalid day:(-7,0,15)"},
         {"+2023-01-05", "ok 2023-01-05"},
         {"02023-01-05", "ok 2023-01-05"},
         {"-0001-12-31", "ok -0001-12-31"},
         {"12345-06-07", "ok 12345-06-07"},
         {"0000-02-29", "ok 0000-02-29"},
         {"023-01-05", "expected year with at least 4 digits"},
         {"+x", "expected year with at least 4 digits"},
         {"2023", "Unexpected end-of-input, expecting a dash after a year part"},
         {"2023/01/05", "Unexpected '/', expecting a dash after a year part"},
         {"2023-1-05", "Unexpected '-', expecting a digit"},
         {"2023-01", "Unexpected end-of-input, expecting a dash, -"},
         {"2023-01-", "Unexpected end-of-input, expecting a digit"},
         {"2023-01-0", "Unexpected end-of-input, expecting a digit"},
         {"2023-01x05", "Unexpected 'x', expecting a dash, -"},
         {"2023-01\xC3\xA9", kNonAscii},
         {"2023-02-30x", "invalid day:(2023,2,30)"},
         {"2023-02-28x", "Unexpected 'x', expecting end-of-input"},
         {"2023-02-28T10:00", "Unexpected 'T', expecting end-of-input"},
         {"2023-02-28\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"},
         {"2023-01-055", "Unexpected '5', expecting end-of-input"}});
  // The same text can fail differently than in parseDay, because a separator must still come:
  // "2023-02-28\xC3\xA9" gives the general non-ASCII message, and the third digit of
  // "2023-01-055T10:00" is reported as a wrong separator. The day is tested before the time is
  // looked at. One capital T or one space is accepted; a second space is taken for the first hour
  // digit and refused.
  check([](const auto& t) { return F::parseLocalTime(t); },
        {{"2023-02-28", "Unexpected end-of-input, expecting a day separator, T or space"},
         {"2023-02-28t10:00", "Unexpected 't', expecting a day separator, T or space"},
         {"2023-02-28\xC3\xA9", kNonAscii},
         {"2023-02-30T10:00", "invalid day:(2023,2,30)"},
         {"2023-02-28T10:15", "ok 2023-02-28 10:15:00"},
         {"2023-02-28 10:15", "ok 2023-02-28 10:15:00"},
         {"2023-02-28T10:15:30.5", "ok 2023-02-28 10:15:30.5"},
         {"2023-02-28T", "Unexpected end-of-input, expecting a digit"},
         {"2023-02-28T24:00", "Invalid time of day:(24,0,0.000000000000)"},
         {"2023-02-28T10:15Z", "Unexpected 'Z', expecting end-of-input"},
         // The time is tested before a trailing character here.
         {"2023-02-28T25:00x", "Invalid time of day:(25,0,0.000000000000)"},
         {"2023-02-28T10:15:61x", "Invalid time of day:(10,15,61.000000000000)"},
         {"2023-02-28T10:15:30.x", "Expecting at least one decimal after a dot"},
         {"2023-02-28T10:15:30.5x", "Unexpected 'x', expecting end-of-input"},
         {"2023-02-28T10:15\xC3\xA9", kNonAscii},
         {"2023-02-28  10:15", "Unexpected ' ', expecting a digit"},
         {"2023-01-055T10:00", "Unexpected '5', expecting a day separator, T or space"}});
  // Compares the Day itself, so a wrong value with a right text form would show.
  EXPECT_EQ(F::parseDay(Text("2024-02-29")).fromRight(), ymd(2024, 2, 29));
}

TEST(FromText, TimeZone) {
  // Trailing input is tested before the range, as with a lone time of day: "+25:00x" reports the
  // 'x', "+25:00" would report the zone. The range message gives hours and minutes without the
  // sign, so "-2400" shows (24,0). After the two hour digits the text may end, or go on with a
  // colon or a digit; once either is there, two minute digits are required, which is why "+05:"
  // and "+053" fail.
  check([](const auto& t) { return F::parseTimeZone(t); },
        {{"z", "Unexpected 'z', expecting timezone: Z, +HH:MM or -HH:MM"},
         {"", "Unexpected end-of-input, expecting timezone: Z, +HH:MM or -HH:MM"},
         {"UTC", "Unexpected 'U', expecting timezone: Z, +HH:MM or -HH:MM"},
         {" +05:00", "Unexpected ' ', expecting timezone: Z, +HH:MM or -HH:MM"},
         {"\xC3\xA9", kNonAscii},
         {"+24", "Invalid TimeZone:(24,0)"},
         {"+24:00", "Invalid TimeZone:(24,0)"},
         {"-2400", "Invalid TimeZone:(24,0)"},
         {"+23:60", "Invalid TimeZone:(23,60)"},
         {"-2360", "Invalid TimeZone:(23,60)"},
         {"+99:99", "Invalid TimeZone:(99,99)"},
         {"+", "Unexpected end-of-input, expecting a digit"},
         {"+5", "Unexpected end-of-input, expecting a digit"},
         {"+05:", "Unexpected end-of-input, expecting a digit"},
         {"+05:3", "Unexpected end-of-input, expecting a digit"},
         {"+053", "Unexpected end-of-input, expecting a digit"},
         {"+5:00", "Unexpected ':', expecting a digit"},
         {"+05-30", "Unexpected '-', expecting colon or a digit"},
         {"+05:3x", "Unexpected 'x', expecting a digit"},
         {"+05\xC3\xA9", kNonAscii},
         {"+25:00x", "Unexpected 'x', expecting end-of-input"},
         {"+05:30:00", "Unexpected ':', expecting end-of-input"},
         {"+05:30\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"},
         {"Zx", "Unexpected 'x', expecting end-of-input"},
         {"Z\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"}});
  // The expected offset is signed and in minutes, east of UTC being positive.
  struct Minutes {
    const char* input;
    std::int64_t minutes;
  };
  // The three spellings +HH, +HHMM and +HH:MM give the same value. The sign covers hours and
  // minutes together: "-05:30" is -(5 * 60 + 30) = -330, not -300 + 30 = -270. "-00:00" and "+00"
  // are 0, no different from "Z". The largest offset taken is 23:59, which is 1439.
  for (const Minutes& k : std::vector<Minutes>{{"+05", 300}, {"-05", -300}, {"+0530", 330}, {"+05:30", 330},
                                               {"-05:30", -330}, {"-0530", -330}, {"+23:59", 1439},
                                               {"-00:00", 0}, {"+00", 0}, {"Z", 0}}) {
    const auto r = F::parseTimeZone(Text(k.input));
    // ASSERT leaves the test here, so fromRight below is not reached with a message in hand.
    ASSERT_TRUE(r.isRight()) << k.input;
    // The whole zone is compared and not just its minutes: a zone that was read has its flag false
    // and is given no name, also when it was written "Z".
    EXPECT_EQ(r.fromRight(), (DT::TimeZone{k.minutes, false, {}})) << k.input;
  }
  EXPECT_EQ(F::utcTimeZone(), (DT::TimeZone{0, false, {}}));
}

// The expected UTC day and the time within it. The picoseconds are written as decimal text and
// turned into an Integer when compared.
struct UtcCase {
  const char* input;
  DT::Day day;
  const char* picoseconds;
};

TEST(FromText, UTCTimeMovesByTheOffset) {
  // The offset is subtracted, and the day moves when the result leaves it. 12:30:15.5+05:30 is
  // 45015.5 s - 19800 s = 25215.5 s; 23:30-05:00 is 84600 + 18000 = 102600 s, which is 16200 s of
  // the next day; 00:30+01:00 is -1800 s, which is 84600 s of the day before. The shift works on
  // hours and minutes and leaves the seconds alone: 00:59:60+01:00 becomes 23:59:60 of the day
  // before, 86400 s, where subtracting from a plain total would give 0 s of the written day.
  const std::vector<UtcCase> cases{
      {"2024-02-29T12:30:15.5+05:30", ymd(2024, 2, 29), "25215500000000000"},
      {"2024-02-29 12:30:15.5+05:30", ymd(2024, 2, 29), "25215500000000000"},
      {"2024-02-29T12:30Z", ymd(2024, 2, 29), "45000000000000000"},
      {"2024-02-29T12:30:00-00:00", ymd(2024, 2, 29), "45000000000000000"},
      {"2024-02-29T12:30+00", ymd(2024, 2, 29), "45000000000000000"},
      {"2024-02-29T12:30+05", ymd(2024, 2, 29), "27000000000000000"},
      {"2024-02-29T12:30+0530", ymd(2024, 2, 29), "25200000000000000"},
      {"2024-02-29T23:30-05:00", ymd(2024, 3, 1), "16200000000000000"},
      {"2024-03-01T00:30+01:00", ymd(2024, 2, 29), "84600000000000000"},
      {"2024-12-31T23:59:59.999999999999-23:59", ymd(2025, 1, 1), "86339999999999999"},
      {"-0001-12-31T23:00-02:00", ymd(0, 1, 1), "3600000000000000"},
      {"2016-12-31T23:59:60Z", ymd(2016, 12, 31), "86400000000000000"},
      {"2016-12-31T23:59:60.5Z", ymd(2016, 12, 31), "86400500000000000"},
      {"2017-01-01T00:59:60+01:00", ymd(2016, 12, 31), "86400000000000000"},
      // A sixtieth second at any minute is taken: the value of 12:31:00Z.
      {"2024-02-29T12:30:60Z", ymd(2024, 2, 29), "45060000000000000"},
  };
  for (const UtcCase& k : cases) {
    const auto r = F::parseUTCTime(Text(k.input));
    // The streamed part is evaluated only when the assertion fails, so fromLeft is not called on a
    // value that was read.
    ASSERT_TRUE(r.isRight()) << k.input << ": " << r.fromLeft();
    // Day and day time are compared apart, so that a failure tells whether the carry or the time
    // went wrong.
    EXPECT_EQ(r.fromRight().utctDay, k.day) << k.input;
    EXPECT_EQ(r.fromRight().utctDayTime.picoseconds(), Integer(std::string_view(k.picoseconds))) << k.input;
  }
}

// Messages of the joined grammar, the same from both readers.
const std::vector<Case> kJoinedFailures{
    {"2024-02-29T12:30:61Z", "Invalid time of day:(12,30,61.000000000000)"},
    {"2024-02-29T12:30", "Unexpected end-of-input, expecting timezone"},
    {"2024-02-29T12:30:15", "Unexpected end-of-input, expecting timezone"},
    {"2024-02-29T12:30:15.25", "Unexpected end-of-input, expecting timezone"},
    {"2024-02-29T24:00", "Invalid time of day:(24,0,0.000000000000)"},
    {"2024-02-29T24:00Z", "Invalid time of day:(24,0,0.000000000000)"},
    {"2024-02-29T25:00+99:99", "Invalid time of day:(25,0,0.000000000000)"},
    {"2024-02-29T12:30z", "Unexpected 'z', expecting timezone: Z, +HH:MM or -HH:MM"},
    {"2024-02-29T12:30 Z", "Unexpected ' ', expecting timezone: Z, +HH:MM or -HH:MM"},
    {"2024-02-29T12:30.5Z", "Unexpected '.', expecting timezone: Z, +HH:MM or -HH:MM"},
    {"2024-02-29T12:30:15,5Z", "Unexpected ',', expecting timezone: Z, +HH:MM or -HH:MM"},
    {"2024-02-29T12Z", "Unexpected 'Z', expecting a colon, :"},
    {"2024-02-29T12:30:15.Z", "Expecting at least one decimal after a dot"},
    {"2024-02-29T12:30:15.1234567890123Z", "Unexpectedly over twelve decimals"},
    {"2024-02-29T25:00:00.1234567890123Z", "Unexpectedly over twelve decimals"},
    {"2024-02-29T12:30\xC3\xA9", kNonAscii},
    {"2024-02-29T12:30:15.5\xC3\xA9", kNonAscii},
    {"2024-02-29T12:30Z\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"},
    {"2024-02-29T12:30+01:00\xC3\xA9", "Unexpected '\xC3\xA9', expecting end-of-input"},
    {"2024-02-29T12:30Z ", "Unexpected ' ', expecting end-of-input"},
    {"2024-02-29T12:30+24:00", "Invalid TimeZone:(24,0)"},
    {"2024-02-29T12:30+24", "Invalid TimeZone:(24,0)"},
    {"2024-02-29T12:30+23:60", "Invalid TimeZone:(23,60)"},
    {"2024-02-29T12:30+25:00x", "Unexpected 'x', expecting end-of-input"},
    {"2024-02-29T12:30+01:00:00", "Unexpected ':', expecting end-of-input"},
    {"2024-02-29T12:30+", "Unexpected end-of-input, expecting a digit"},
    {"2024-02-29T12:30+01:", "Unexpected end-of-input, expecting a digit"},
    {"2024-02-29T12:30+01-00", "Unexpected '-', expecting colon or a digit"},
    {"2023-02-29T12:30Z", "invalid day:(2023,2,29)"},
    {"2024-02-29", "Unexpected end-of-input, expecting a day separator, T or space"},
    {"2024-02-29t12:30Z", "Unexpected 't', expecting a day separator, T or space"},
    {"2024-02-29Z", "Unexpected 'Z', expecting a day separator, T or space"},
    {"", "Unexpected end-of-input, expecting -, +, or a digit"},
    {"\xC3\xA9", kNonAscii},
};

// Both readers take the same table because they share one grammar and differ in what they build
// from it. A change to the order of tests in one of them shows here as a difference from the
// other.
TEST(FromText, UTCAndZonedFailAlike) {
  // The rows fix which of two errors wins. The time of day is tested before the zone is read:
  // "T24:00" reports the hour and not the absent zone, and "T25:00+99:99" the hour and not the
  // offset. Too many decimals win over a bad hour. Trailing input wins over a bad offset, as in
  // "+25:00x". An end where the zone should start says just "timezone", while a wrong character
  // there lists the accepted forms.
  check([](const auto& t) { return F::parseUTCTime(t); }, kJoinedFailures);
  check([](const auto& t) { return F::parseZonedTime(t); }, kJoinedFailures);
}

TEST(FromText, ZonedTimeKeepsWhatIsWritten) {
  // This instant is 04:30 of March 1 in UTC. The zoned value keeps 23:30 of February 29 and the
  // offset -300 beside it, with no shift applied.
  const auto z = F::parseZonedTime(Text("2024-02-29T23:30-05:00")).fromRight();
  EXPECT_EQ(z.zonedTimeToLocalTime, (DT::LocalTime{ymd(2024, 2, 29), {23, 30, {}}}));
  EXPECT_EQ(z.zonedTimeZone, (DT::TimeZone{-300, false, {}}));
  // The fraction and a zone with minutes pass through together: 15.5 s is 15500000000000 ps, and 5
  // * 60 + 30 = 330.
  const auto u = F::parseZonedTime(Text("2024-02-29T12:30:15.5+05:30")).fromRight();
  EXPECT_EQ(u.zonedTimeToLocalTime.localTimeOfDay.todSec.raw(), Integer(15500000000000));
  EXPECT_EQ(u.zonedTimeZone.timeZoneMinutes, 330);
  EXPECT_EQ(F::parseZonedTime(Text("2024-02-29T12:30Z")).fromRight().zonedTimeZone, F::utcTimeZone());
  // The highest second the readers take, a leap second with all twelve decimals, is accepted with
  // a zone behind it.
  EXPECT_TRUE(F::parseZonedTime(Text("2024-02-29T23:59:60.999999999999Z")).isRight());
  // The leading minus belongs to the year alone; month and day stay as written.
  EXPECT_EQ(F::parseZonedTime(Text("-0001-12-31T00:00Z")).fromRight().zonedTimeToLocalTime.localDay, ymd(-1, 12, 31));
}

// Every reader at an empty text and at a first byte of 0x80 or above.
TEST(FromText, EmptyTextAndNonAsciiStart) {
  // Shared by the readers whose text starts with a year: they all begin with the same step, so an
  // empty text fails in the same words.
  const std::string year = "Unexpected end-of-input, expecting -, +, or a digit";
  // Runs one reader on both inputs. The lambdas passed in take a const Text&, so this covers the
  // Text overloads.
  const auto both = [](auto reader, const std::string& empty) {
    EXPECT_EQ(outcome(reader(Text(""))), empty);
    // The literal is split because a hex escape takes as many hex digits as follow: joined,
    // "\xA92024" would be one escape that does not fit a char.
    EXPECT_EQ(outcome(reader(Text("\xC3\xA9" "2024"))), kNonAscii);
  };
  both([](const Text& t) { return F::parseYear(t); }, year);
  both([](const Text& t) { return F::parseQuarter(t); }, year);
  both([](const Text& t) { return F::parseMonth(t); }, year);
  both([](const Text& t) { return F::parseDay(t); }, year);
  both([](const Text& t) { return F::parseLocalTime(t); }, year);
  both([](const Text& t) { return F::parseUTCTime(t); }, year);
  both([](const Text& t) { return F::parseZonedTime(t); }, year);
  // These three start with something other than a year, so each has its own expectation at an
  // empty text; the non-ASCII message stays the same.
  both([](const Text& t) { return F::parseQuarterOfYear(t); }, "Unexpected end-of-input, expecting QuarterOfYear");
  both([](const Text& t) { return F::parseTimeOfDay(t); }, "Unexpected end-of-input, expecting a digit");
  both([](const Text& t) { return F::parseTimeZone(t); },
       "Unexpected end-of-input, expecting timezone: Z, +HH:MM or -HH:MM");
}

// Tests the helpers that take continuations: which one gets called, and with what.
TEST(FromText, SteppingContinuationsAndMessages) {
  using R = F::Result<int>;
  // Packs both arguments into one number, the character's code times 100 plus the bytes left, so
  // one comparison checks the two. For "ab" that is 97 * 100 + 1 = 9701.
  const auto k = [](Kern::Char c, const Text& rest) -> R { return Kern::Right(int(c) * 100 + int(rest.size())); };
  // An empty text hands back the first argument and does not call k; a call would have needed a
  // character to give.
  EXPECT_EQ(F::unconsAscii<int>(Kern::Right(7), k, Text("")).fromRight(), 7);
  EXPECT_EQ(F::unconsAscii<int>(Kern::Right(7), k, Text("ab")).fromRight(), 'a' * 100 + 1);
  // k would return a Right here, so a Left shows that it was not called for the non-ASCII
  // character.
  EXPECT_EQ(F::unconsAscii<int>(Kern::Right(7), k, Text("\xC3\xA9")).fromLeft(), kNonAscii);
  // parseYear_ hands over the character after the digits and the text after it.
  const auto r = F::parseYear_<std::string>(
      [](Integer y) -> F::Result<std::string> { return Kern::Right("end " + Kern::Num::integerToString(y)); },
      [](Integer y, Kern::Char c, const Text& rest) -> F::Result<std::string> {
        // Puts year, character and rest together again, so the result equals the input only if
        // nothing was lost or handed over twice.
        return Kern::Right(Kern::Num::integerToString(y) + char(c) + rest.str());
      },
      Text("-2024/rest"));
  // Had the other continuation been called, for an end right after the digits, the result would
  // start with "end ".
  EXPECT_EQ(r.fromRight(), "-2024/rest");
  // hhmm reads the offset after its sign.
  EXPECT_EQ(F::hhmm(true, Text("x05:30"), 1, 5).fromRight().timeZoneMinutes, -330);
  // A message is the same text each time it is read, and shows as a literal.
  const auto m = F::parseMonth(Text("2024-13"));
  EXPECT_EQ(m.fromLeft().str(), m.fromLeft().str());
  EXPECT_EQ(KernTest::shown(m), "Left \"invalid month:(2024,13)\"");
  // Printing gives the bare message, while showing the result above quotes it and names the side.
  EXPECT_EQ(KernTest::printed(m.fromLeft()), "invalid month:(2024,13)");
}

TEST(FromText, ViewsAreValidatedAndDecodingStaysInside) {
  // A view ending inside a character: refused before any decoding.
  EXPECT_EQ(F::parseMonth(std::string_view("2024-01\xF0\x9F", 9)).fromLeft(), "Data.Text: invalid UTF-8 at byte 7");
  // The position is counted in bytes from 0: "2024-01-01" fills bytes 0 to 9, so the lone lead
  // byte is byte 10. The day before it is complete and valid, yet the view as a whole is refused.
  EXPECT_EQ(F::parseDay(std::string_view("2024-01-01\xE2")).fromLeft(), "Data.Text: invalid UTF-8 at byte 10");
  // "Z" alone would be a full zone; the message about byte 1 shows that the check of the encoding
  // comes before the reader's own test for trailing input.
  EXPECT_EQ(F::parseTimeZone(std::string_view("Z\xFF")).fromLeft(), "Data.Text: invalid UTF-8 at byte 1");
  // A view cut out of a longer buffer: nothing past its end is read.
  const std::string buf = "2024-01-15T10:00:00Z!!";
  // The first 20 bytes end right after the 'Z'. Reading one byte further would meet '!' and fail
  // as trailing input.
  EXPECT_EQ(F::parseUTCTime(std::string_view(buf).substr(0, 20)).isRight(), true);
  // Cut after "2024-01", in front of a dash that would otherwise be refused.
  EXPECT_EQ(F::parseMonth(std::string_view(buf).substr(0, 7)).isRight(), true);
}

// On the forms both read, the readers agree with the time library's own
// ISO 8601 parser.
TEST(FromText, AgreesWithTheTimeLibrarysParser) {
  // The rows include the smallest fraction, 1 ps, and a leap second at the end of a day.
  for (const char* s : {"2024-02-29T12:30:15.5Z", "1999-12-31T23:59:59Z", "0001-01-01T00:00:00.000000000001Z",
                        "2016-12-31T23:59:60Z"}) {
    const auto ours = F::parseUTCTime(Text(s));
    const auto theirs = DT::Format::iso8601ParseM<DT::UTCTime>(s);
    // Both sides are tested first, since the comparison below takes the value out of each.
    ASSERT_TRUE(ours.isRight() && theirs.isRight()) << s;
    EXPECT_EQ(ours.fromRight(), theirs.fromRight()) << s;
  }
  // Covers a leap day, a negative year, day number 0 of the calendar (1858-11-17) and the leap day
  // of year 0.
  for (const char* s : {"2024-02-29", "-0044-03-15", "1858-11-17", "0000-02-29"}) {
    const auto theirs = DT::Format::iso8601ParseM<DT::Day>(s);
    ASSERT_TRUE(theirs.isRight()) << s;
    EXPECT_EQ(F::parseDay(Text(s)).fromRight(), theirs.fromRight()) << s;
  }
  // Full forms with seconds, from midnight to the leap second.
  for (const char* s : {"00:00:00", "23:59:59.999999999999", "12:30:15.5", "23:59:60"}) {
    const auto theirs = DT::Format::iso8601ParseM<DT::TimeOfDay>(s);
    ASSERT_TRUE(theirs.isRight()) << s;
    EXPECT_EQ(F::parseTimeOfDay(Text(s)).fromRight(), theirs.fromRight()) << s;
  }
  // Random instants written by the time library's own ISO 8601 form.
  std::uint64_t g = 0x243f6a8885a308d3ull;
  // A linear congruential step modulo 2^64; unsigned overflow wraps as needed. The low 16 bits are
  // dropped because they repeat after short periods. The 48 bits left reach about 2.8 * 10^14,
  // enough for the largest n used, 10^12. The result lies in 0 to n - 1, and n must not be 0. The
  // seed is fixed, so the sequence is the same in each run.
  const auto next = [&g](std::uint64_t n) {
    g = g * 6364136223846793005ull + 1442695040888963407ull;
    return std::int64_t((g >> 16) % n);
  };
  for (int i = 0; i < 300; ++i) {
    // Years 1 to 9999 with the day drawn from 1 to 31 whatever the month, so fromGregorian must
    // turn a day such as February 31 into a real date. The day time stays below 86400 s. About one
    // instant in four falls on a whole second, so that texts without a fraction occur too.
    const DT::UTCTime u{DT::fromGregorian(Integer(1 + next(9999)), 1 + next(12), 1 + next(31)),
                        DT::DiffTime::fromPicoseconds(Integer(next(86400)) * Integer(1000000000000) +
                                                      Integer(next(4) == 0 ? 0 : next(1000000000000)))};
    const Kern::String text = DT::Format::iso8601Show(u);
    const auto ours = F::parseUTCTime(Data::Text::pack(text));
    ASSERT_TRUE(ours.isRight()) << text;
    // Compared with the library's own reading and then with u itself: the first catches a
    // difference between the parsers, the second anything lost on the way through text.
    EXPECT_EQ(ours.fromRight(), DT::Format::iso8601ParseM<DT::UTCTime>(text).fromRight()) << text;
    EXPECT_EQ(ours.fromRight(), u) << text;
  }
}

}  // namespace
