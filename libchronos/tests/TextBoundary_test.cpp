// Text at the boundary: formats, inputs and names taken as UTF-8, results
// printed with << as UTF-8.
#include <Data/Time/Format/DateInstances.hpp>
#include <Data/Time/Format/DateParse.hpp>
#include <Data/Time/Format/ISO8601.hpp>
#include <Data/Time/Format/Parse.hpp>
#include <Data/Time/Format/TimeInstances.hpp>
#include <Data/Time/Format/TimeParse.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::printed;

namespace {

Day ymd(std::int64_t y, std::int64_t m, std::int64_t d) { return Data::Time::fromGregorian(Integer(y), m, d); }

}  // namespace

// The same date goes in as a literal, a std::string, a string_view and a UTF-32 literal, so each
// kind of argument must pick a working overload and give the same day.
TEST(TextBoundary, FormatsAndInputsTakeUtf8) {
  const TimeLocale& l = defaultTimeLocale();
  const std::string fmt = "%Y-%m-%d";
  const std::string_view input = "2024-02-29";
  const Day want = ymd(2024, 2, 29);
  EXPECT_EQ(parseTimeM<Day>(false, l, "%Y-%m-%d", "2024-02-29").fromRight(), want);
  EXPECT_EQ(parseTimeM<Day>(false, l, fmt, input).fromRight(), want);
  // The leading true lets white space surround the input; the calls with false are given none.
  EXPECT_EQ(parseTimeM<Day>(true, l, U"%Y-%m-%d", std::string(" 2024-02-29 ")).fromRight(), want);
  EXPECT_EQ(parseTimeOrError<Day>(false, l, fmt, "2024-02-29"), want);
  // readSTime returns pairs of a value and the unread rest, so text after the date is handed back
  // and not refused.
  const auto readings = readSTime<Day>(false, l, "%Y-%m-%d", "2024-02-29 and more");
  // Must hold before readings[0] is touched, as indexing an empty list is undefined.
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(printed(readings[0].second), " and more");
  EXPECT_EQ(iso8601ParseM<Day>("2024-02-29").fromRight(), want);
  EXPECT_EQ(printed(iso8601ParseM<UTCTime>(std::string("2024-02-29T10:00:00Z")).fromRight()),
            "2024-02-29 10:00:00 UTC");
  EXPECT_EQ(formatParseM(ISO8601<Day>::iso8601Format(), input).fromRight(), want);
}

TEST(TextBoundary, ResultsAndNamesPrintAsUtf8) {
  const Day d = ymd(2024, 2, 29);
  // Characters outside the % codes are copied through, including one that takes two bytes in
  // UTF-8.
  EXPECT_EQ(printed(formatTime(defaultTimeLocale(), "%d %B \u00e0 %Y", d)), "29 February \u00e0 2024");
  EXPECT_EQ(printed(formatTime(defaultTimeLocale(), std::string("%A"), d)), "Thursday");
  EXPECT_EQ(printed(iso8601Show(d)), "2024-02-29");
  EXPECT_EQ(printed(Data::Time::showGregorian(d)), "2024-02-29");
  // The name is given as UTF-8 and must survive both direct printing and the %Z code.
  const TimeZone z{60, false, "M\u00e9z"};
  EXPECT_EQ(printed(z.timeZoneName), "M\u00e9z");
  EXPECT_EQ(printed(formatTime(defaultTimeLocale(), "%Z", z)), "M\u00e9z");
}

// An ill-formed byte is one U+FFFD: no reading, and the message quotes it as
// the character it became.
TEST(TextBoundary, IllFormedUtf8IsReplacedBeforeParsing) {
  // The bad byte stands where the second digit of the day belongs, so the date cannot be
  // completed.
  const auto r = parseTimeM<Day>(false, defaultTimeLocale(), "%Y-%m-%d", "2024-02-2\xFF");
  ASSERT_TRUE(r.isLeft());
  // 65533 is U+FFFD in decimal: the message quotes its input with characters beyond ASCII escaped
  // as a backslash and a decimal number.
  EXPECT_EQ(r.fromLeft(), "parseTimeM: no parse of \"2024-02-2\\65533\"");
  EXPECT_TRUE(iso8601ParseM<Day>("2024\xC0-02-29").isLeft());
  // The two bytes begin a three-byte sequence that never ends. Together they become one U+FFFD,
  // not one for each byte.
  EXPECT_EQ(printed(formatTime(defaultTimeLocale(), "%Y\xE2\x82", ymd(2024, 1, 1))), "2024\uFFFD");
}
