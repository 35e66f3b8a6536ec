/*
 * Checks the runtime descriptions of the calendar types: the module, package, name and kind each
 * one reports, and that different types compare unequal. One test covers ordinary types, the other
 * covers constructors and single values used as types. Both walk a table of expected names and
 * convert the library's text to UTF-8 before comparing.
 */
#include <string>
#include <vector>

#include <Data/Time/Calendar/Days/TypeRep.hpp>
#include <Data/Time/Calendar/Month/TypeRep.hpp>
#include <Data/Time/Calendar/Private/TypeRep.hpp>
#include <Data/Time/Calendar/Quarter/TypeRep.hpp>
#include <Data/Time/Calendar/Week/TypeRep.hpp>
#include <Data/Time/Calendar/WeekDate/TypeRep.hpp>

#include "KernTest.hpp"

using namespace Data::Time;
using Kern::Type::TypeRep;
using Kern::Type::typeRep;

namespace {

TEST(TypeReps, TypesNameTheirModules) {
  // Module names are the dotted form, without the TypeRep part of the header that provides the
  // description.
  const struct {
    TypeRep rep;
    std::string module, name;
  } rows[] = {
      {typeRep<Day>(), "Data.Time.Calendar.Days", "Day"},
      {typeRep<DayOfWeek>(), "Data.Time.Calendar.Week", "DayOfWeek"},
      {typeRep<Month>(), "Data.Time.Calendar.Month", "Month"},
      {typeRep<Quarter>(), "Data.Time.Calendar.Quarter", "Quarter"},
      {typeRep<PadOption>(), "Data.Time.Calendar.Private", "PadOption"},
      {typeRep<FirstWeekType>(), "Data.Time.Calendar.WeekDate", "FirstWeekType"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(KernTest::utf8(r.rep.tyCon().module), r.module);
    EXPECT_EQ(KernTest::utf8(r.rep.tyCon().package), "libchronos");
    EXPECT_EQ(KernTest::utf8(Kern::Type::showTypeable(r.rep)), r.name);
    // An ordinary type that takes no arguments has the kind *.
    EXPECT_EQ(Kern::Type::showTypeable(Kern::Type::typeRepKind(r.rep)), U"*") << r.name;
    for (const auto& other : rows) {
      // Compares addresses, so a row skips only itself and every other pair must differ, in both
      // directions.
      if (&other != &r) {
        EXPECT_NE(r.rep, other.rep) << r.name << " " << other.name;
      }
    }
  }
  // Asking twice must give equal descriptions, so equality does not hang on one particular object.
  EXPECT_EQ(typeRep<Day>(), typeRep<Day>());
  // A list of days: the list constructor applied to Day.
  EXPECT_EQ(KernTest::utf8(Kern::Type::showTypeable(typeRep<std::vector<Day>>())), "[Day]");
}

TEST(TypeReps, ConstructorsAsTagsHaveTheirKinds) {
  const struct {
    TypeRep rep;
    // A leading quote marks a constructor or value used as a type. A constructor's kind runs from
    // its field to its type, a plain value such as 'Monday has its own type as kind, and
    // DayPeriod, a constraint on types, has no quote.
    std::string name, kind;
  } rows[] = {
      {modifiedJulianDayTypeRep(), "'ModifiedJulianDay", "Integer -> Day"},
      {mkMonthTypeRep(), "'MkMonth", "Integer -> Month"},
      {mkQuarterTypeRep(), "'MkQuarter", "Integer -> Quarter"},
      {dayPeriodTypeRep(), "DayPeriod", "* -> Constraint"},
      {promotedTypeRep(DayOfWeek::Monday), "'Monday", "DayOfWeek"},
      {promotedTypeRep(DayOfWeek::Sunday), "'Sunday", "DayOfWeek"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(KernTest::utf8(Kern::Type::showTypeable(r.rep)), r.name);
    EXPECT_EQ(KernTest::utf8(Kern::Type::showTypeable(Kern::Type::typeRepKind(r.rep))), r.kind) << r.name;
  }
  // Tries each pair of the seven days: the descriptions are equal exactly when the days are, so no
  // two days share one.
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 7; ++j)
      EXPECT_EQ(promotedTypeRep(toEnum<DayOfWeek>(i)) == promotedTypeRep(toEnum<DayOfWeek>(j)), i == j);
  // The value Monday used as a type must stay distinct from the type DayOfWeek it belongs to.
  EXPECT_NE(promotedTypeRep(DayOfWeek::Monday), typeRep<DayOfWeek>());
}

}  // namespace
