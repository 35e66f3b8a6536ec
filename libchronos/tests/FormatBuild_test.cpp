// Building from specifier lists: day components and the year rule, the
// time-of-day, zone and duration folds.
#include <Data/Time/Format/Builders.hpp>

#include <gtest/gtest.h>

#include "KernTest.hpp"

using namespace Data::Time::Format;
using KernTest::utf8;

namespace {

const TimeLocale& L() { return defaultTimeLocale(); }

// Both this helper and the plan lambda below dereference makeDayComponents unchecked, so pass them
// only lists it accepts; use has_value, as the range cases do, for the others.
Integer yearOf(const Specifiers& s) { return resolveYear(*makeDayComponents(L(), s)); }

// Prints hour, minute and the seconds as one picosecond count, unpadded, so half past the fifth
// second reads "0:0:5500000000000". A list the fold refuses gives "absent".
std::string timeOf(const Specifiers& s) {
  auto f = timeOfDayFields(L(), s);
  if (!f) return "absent";
  return std::to_string(f->hour) + ":" + std::to_string(f->minute) + ":" + Kern::Num::integerToString(f->pico);
}

// The space before the name is printed even when the name is empty, which is why an unnamed zone
// of offset zero is expected as "0 " with a trailing space.
std::string zoneOf(const Specifiers& s, const TimeLocale& l = defaultTimeLocale()) {
  auto z = timeZoneOf(l, s);
  if (!z) return "absent";
  return std::to_string(z->timeZoneMinutes) + (z->timeZoneSummerOnly ? " summer " : " ") + utf8(z->timeZoneName);
}

const std::int64_t S = 1000000000000;

}  // namespace

// With no century, two-digit years 69 and up fall in the 1900s and 68 and below in the 2000s. With
// a century alone, the year within it is 70, so "20" gives 2070.
TEST(DayComponents, TheYearRule) {
  EXPECT_EQ(yearOf({}), Integer(1970));
  EXPECT_EQ(yearOf({{U'y', U"68"}}), Integer(2068));
  EXPECT_EQ(yearOf({{U'y', U"69"}}), Integer(1969));
  EXPECT_EQ(yearOf({{U'C', U"19"}}), Integer(1970));
  EXPECT_EQ(yearOf({{U'C', U"20"}}), Integer(2070));
  // More than two digits keep their last two: 123 becomes 23, which then falls in the 2000s.
  EXPECT_EQ(yearOf({{U'y', U"123"}}), Integer(2023));
  EXPECT_EQ(yearOf({{U'Y', U"-1"}}), Integer(-1));
  EXPECT_EQ(yearOf({{U'Y', U"12345"}}), Integer(12345));
  // %Y supplies a century and a year within it, and a later %y replaces only the second part: 20
  // and 23, then 05, make 2005.
  EXPECT_EQ(yearOf({{U'Y', U"2023"}, {U'y', U"05"}}), Integer(2005));
  EXPECT_EQ(yearOf({{U'Y', U"123456789012345678901234567890"}}),
            *Kern::Num::integerFromString("123456789012345678901234567890"));
}

TEST(DayComponents, RangesNamesAndWhichComponentDecides) {
  struct Case {
    Specifiers specs;
    bool present;
  };
  // Names must match in full but in either case, so "MAY" passes and "Janu" does not. %H passes
  // with 99 because it is no day component: its value is not examined here.
  const Case ranges[] = {
      {{{U'm', U"13"}}, false}, {{{U'm', U"12"}}, true},  {{{U'd', U"32"}}, false}, {{{U'd', U"0"}}, false},
      {{{U'j', U"367"}}, false}, {{{U'V', U"0"}}, false}, {{{U'U', U"0"}}, true},   {{{U'W', U"54"}}, false},
      {{{U'u', U"8"}}, false},  {{{U'w', U"7"}}, false},  {{{U'b', U"Jan"}}, true}, {{{U'b', U"Janu"}}, false},
      {{{U'B', U"MAY"}}, true}, {{{U'a', U"Mon"}}, true}, {{{U'H', U"99"}}, true},
      // A machine integer that does not fit is no number, not its low bits.
      {{{U'd', U"18446744073709551617"}}, false},
      {{{U'e', U"-1"}}, false},
  };
  // The failure message prints the first specifier's text, so each case needs at least one
  // specifier.
  for (const auto& c : ranges) EXPECT_EQ(makeDayComponents(L(), c.specs).has_value(), c.present) << utf8(c.specs[0].second);

  auto plan = [](const Specifiers& s) { return dayPlan(*makeDayComponents(L(), s)); };
  // A day of the year outranks a month and day given beside it.
  auto p = plan({{U'j', U"100"}, {U'm', U"02"}, {U'd', U"03"}});
  EXPECT_EQ(p.kind, DayPlan::YearDay);
  EXPECT_EQ(p.day, 100);
  // Repeated letters resolve in opposite ways: the first month (02) wins, but the last day (05)
  // does.
  p = plan({{U'm', U"02"}, {U'm', U"03"}, {U'd', U"04"}, {U'd', U"05"}});
  EXPECT_EQ(p.kind, DayPlan::MonthAndDay);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.day, 5);
  // A week without a weekday falls on its fourth day, Thursday.
  p = plan({{U'G', U"2021"}, {U'V', U"01"}});
  EXPECT_EQ(p.kind, DayPlan::Week);
  EXPECT_EQ(p.weekDay, 4);
  // Sunday read as 0 is stored as 7, so both numberings of the week meet in one range.
  p = plan({{U'U', U"10"}, {U'w', U"0"}});
  EXPECT_EQ(p.weekType, WeekType::SundayWeek);
  EXPECT_EQ(p.weekDay, 7);
  // A weekday name alone does not select a week plan; the defaults, starting with January, still
  // decide.
  p = plan({{U'A', U"sunday"}});
  EXPECT_EQ(p.kind, DayPlan::MonthAndDay);
  EXPECT_EQ(p.month, 1);
  p = plan({{U'd', U"09"}});
  EXPECT_EQ(p.day, 9);
  // The first month wins across different letters too: Dec stands before 01.
  EXPECT_EQ(firstMonth(*makeDayComponents(L(), {{U'b', U"Dec"}, {U'm', U"01"}})), 12);
}

// The fold runs left to right, each specifier changing the time built so far. A marker therefore
// acts only on an hour already read: "01" then "pm" is 13, while "PM" then "01" stays 1.
TEST(TimeOfDayFold, HoursMarkersSecondsAndFractions) {
  EXPECT_EQ(timeOf({}), "0:0:0");
  EXPECT_EQ(timeOf({{U'I', U"12"}, {U'p', U"AM"}}), "0:0:0");
  EXPECT_EQ(timeOf({{U'I', U"12"}, {U'p', U"PM"}}), "12:0:0");
  EXPECT_EQ(timeOf({{U'I', U"01"}, {U'p', U"pm"}}), "13:0:0");
  EXPECT_EQ(timeOf({{U'H', U"13"}, {U'p', U"AM"}}), "1:0:0");
  EXPECT_EQ(timeOf({{U'p', U"PM"}, {U'I', U"01"}}), "1:0:0");
  EXPECT_EQ(timeOf({{U'p', U"XM"}}), "absent");
  for (auto bad : {Specifiers{{U'H', U"24"}}, Specifiers{{U'M', U"60"}}, Specifiers{{U'S', U"61"}},
                   Specifiers{{U'I', U"0"}}, Specifiers{{U'I', U"13"}}})
    EXPECT_EQ(timeOf(bad), "absent");
  // Second 60 is accepted, as for a leap second, and 61 is refused above.
  EXPECT_EQ(timeOf({{U'S', U"60"}}), "0:0:" + std::to_string(60 * S));
  EXPECT_EQ(timeOf({{U'S', U"05"}, {U'Q', U"5"}}), "0:0:" + std::to_string(5 * S + S / 2));
  // %S sets the whole seconds and drops a fraction read earlier, so the fraction counts only after
  // it.
  EXPECT_EQ(timeOf({{U'Q', U"5"}, {U'S', U"05"}}), "0:0:" + std::to_string(5 * S));
  EXPECT_EQ(timeOf({{U'S', U"05"}, {U'Q', U""}}), "0:0:" + std::to_string(5 * S));
  // Digits past the twelfth are cut, not rounded, since a picosecond is the smallest unit held.
  EXPECT_EQ(timeOf({{U'Q', U"12345678901234"}}), "0:0:123456789012");
  EXPECT_EQ(timeOf({{U'q', U"5"}}), "0:0:" + std::to_string(S / 2));
}

// An offset is hours times 60 plus minutes, so +0530 is 5 * 60 + 30 = 330, and the sign is
// required. Military letters count hours east from A to M, skipping J, and west from N to Y; M is
// thus 12 hours, or 720 minutes.
TEST(TimeZoneFold, OffsetsNamesAndMilitaryLetters) {
  EXPECT_EQ(zoneOf({}), "0 ");
  EXPECT_EQ(zoneOf({{U'z', U"+0530"}}), "330 ");
  EXPECT_EQ(zoneOf({{U'z', U"-0800"}}), "-480 ");
  EXPECT_EQ(zoneOf({{U'z', U"0800"}}), "absent");
  EXPECT_EQ(zoneOf({{U'Z', U"EST"}}), "-300 EST");
  EXPECT_EQ(zoneOf({{U'Z', U"est"}}), "-300 EST");
  EXPECT_EQ(zoneOf({{U'Z', U"EDT"}}), "-240 summer EDT");
  EXPECT_EQ(zoneOf({{U'Z', U"UTC"}}), "0 UTC");
  EXPECT_EQ(zoneOf({{U'Z', U"utc"}}), "absent");
  EXPECT_EQ(zoneOf({{U'Z', U"z"}}), "0 Z");
  EXPECT_EQ(zoneOf({{U'Z', U"a"}}), "60 A");
  EXPECT_EQ(zoneOf({{U'Z', U"M"}}), "720 M");
  EXPECT_EQ(zoneOf({{U'Z', U"N"}}), "-60 N");
  EXPECT_EQ(zoneOf({{U'Z', U"Y"}}), "-720 Y");
  EXPECT_EQ(zoneOf({{U'Z', U"J"}}), "absent");
  EXPECT_EQ(zoneOf({{U'Z', U"+0100"}}), "60 ");
  // A later offset replaces the minutes but keeps the name already found.
  EXPECT_EQ(zoneOf({{U'Z', U"EST"}, {U'z', U"+0100"}}), "60 EST");
  // The digits are not range-checked: 99 * 60 + 99 = 6039.
  EXPECT_EQ(readZoneOffset(U"+9999"), 6039);
  EXPECT_EQ(readZoneOffset(U"+05:30"), 330);
  EXPECT_EQ(readZoneOffset(U"+05-30"), std::nullopt);
  // Respelling an entry in a copy of the locale shows that the result takes its name from the
  // table, not from the text read.
  TimeLocale l = defaultTimeLocale();
  l.knownTimeZones[2].timeZoneName = U"Est";
  EXPECT_EQ(zoneOf({{U'Z', U"EST"}}, l), "-300 Est");
}

// Each sum takes its own letters and ignores the rest, so one list can be passed to all three.
// Terms carry their own signs: one year and -2 months make 12 - 2 = 10.
TEST(DurationSums, MonthsDaysAndSeconds) {
  EXPECT_EQ(specifierDays({{U'd', U"1"}, {U'H', U"2"}}), Integer(1));
  EXPECT_EQ(specifierPicos({{U'd', U"1"}, {U'H', U"2"}}), Integer(7200 * S));
  EXPECT_EQ(specifierDays({{U'w', U"2"}}), Integer(14));
  EXPECT_EQ(specifierMonths({{U'y', U"3"}}), Integer(36));
  EXPECT_EQ(specifierMonths({{U'y', U"1"}, {U'B', U"-2"}}), Integer(10));
  EXPECT_EQ(specifierPicos({{U'S', U"1.5"}}), Integer(S + S / 2));
  EXPECT_EQ(specifierPicos({{U'H', U"-1"}, {U'M', U"30"}}), Integer(-1800 * S));
  // Excess digits are cut toward zero: -1.9 picoseconds gives -1, where rounding down would give
  // -2.
  EXPECT_EQ(specifierPicos({{U's', U"-0.0000000000019"}}), Integer(-1));
  // A decimal point needs a digit after it; text that is no number makes the whole sum absent
  // rather than zero.
  EXPECT_EQ(specifierPicos({{U'S', U"12."}}), std::nullopt);
  EXPECT_EQ(specifierDays({{U'd', U"x"}}), std::nullopt);
}
