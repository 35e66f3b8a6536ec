// Every time type reads with >> through its main header alone: the readers
// are compiled in libchronos.so.
#include <Data/Time/Calendar/Days.hpp>
#include <Data/Time/Calendar/Month.hpp>
#include <Data/Time/Calendar/Quarter.hpp>
#include <Data/Time/Calendar/Week.hpp>
#include <Data/Time/Clock/Internal/DiffTime.hpp>
#include <Data/Time/Clock/Internal/UTCTime.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KernTest.hpp"

namespace {

using namespace Data::Time;

TEST(StreamRead, EveryTimeTypeReadsThroughItsMainHeader) {
  // The std::function hides the type being read, so one table can hold rows for different types.
  // Its result is the value printed back, or "fail " and the value left in place when reading
  // failed.
  struct Case {
    std::string text, want;
    std::function<std::string(const std::string&)> read;
  };
  // Day 0 prints as 1858-11-17, which is what the failing date row must still show. The lambdas
  // below capture it by reference, so it has to stay in scope while the table is used.
  const Day d0 = Day(Integer(0));
  // The second argument of streamRead picks the type and gives the value held before reading. It
  // differs from the wanted one in the rows that succeed, so a reader that stored nothing would
  // show. Trailing text such as " rest" does not make a read fail. The date 2023-02-30 fails
  // because days are not clipped, and "1.5 s" because no space may stand before the unit.
  const Case cases[] = {
      {"2023-04-05 rest", "2023-04-05", [&](const std::string& s) { return KernTest::streamRead(s, d0); }},
      {"12:34:56.5", "12:34:56.5", [](const std::string& s) { return KernTest::streamRead(s, TimeOfDay{}); }},
      {"2023-04-05 12:00:00", "2023-04-05 12:00:00",
       [&](const std::string& s) {
         // Starts at midnight of day 0, so both the date and the time must change to match.
         return KernTest::streamRead(s, LocalTime{d0, {}});
       }},
      {"EST", "EST", [](const std::string& s) { return KernTest::streamRead(s, TimeZone{}); }},
      {"2023-04-05 12:00:00 +0100", "2023-04-05 12:00:00 +0100",
       [&](const std::string& s) {
         // The inner braces are the local day and time, the last pair is the zone.
         return KernTest::streamRead(s, ZonedTime{{d0, {}}, {}});
       }},
      // The shortest run of words that reads: the time as UTC, the zone left.
      {"2023-04-05 12:00:00 +0100", "2023-04-05 12:00:00 UTC",
       [&](const std::string& s) {
         // Same text as the row before; only the type asked for decides how many words are taken.
         return KernTest::streamRead(s, UTCTime{d0, {}});
       }},
      {"1.5s", "1.5s", [](const std::string& s) { return KernTest::streamRead(s, NominalDiffTime{}); }},
      {"-0.25s", "-0.25s", [](const std::string& s) { return KernTest::streamRead(s, DiffTime{}); }},
      {"Friday", "Friday", [](const std::string& s) { return KernTest::streamRead(s, DayOfWeek::Monday); }},
      {"2024-03", "2024-03", [](const std::string& s) { return KernTest::streamRead(s, Month{}); }},
      {"Q3", "Q3", [](const std::string& s) { return KernTest::streamRead(s, QuarterOfYear::Q1); }},
      {"2024-Q2", "2024-Q2", [](const std::string& s) { return KernTest::streamRead(s, Quarter{}); }},
      // No reading: failbit, the value as it was.
      {"2023-02-30", "fail 1858-11-17", [&](const std::string& s) { return KernTest::streamRead(s, d0); }},
      {"1.5 s", "fail 0s", [](const std::string& s) { return KernTest::streamRead(s, NominalDiffTime{}); }},
      {"Funday", "fail Monday", [](const std::string& s) { return KernTest::streamRead(s, DayOfWeek::Monday); }},
  };
  // The source text is added to a failure message, since the loop gives no other sign of which row
  // broke.
  for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.want) << c.text;
}

}  // namespace
