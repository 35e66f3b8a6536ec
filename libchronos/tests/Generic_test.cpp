/*
 * Checks the generic view of the time types: the name of a type, its constructor, its field names
 * and its children. For the record types, describe reads a value apart into strings for a table of
 * expected rows, and rebuilt takes the children out with gmapQ and feeds them back through
 * gunfold, which must give an equal value. The order of the children is what ties the two
 * directions together, and the mapping test fixes that order for folds from both ends.
 * Enumerations have no children, so there the index in the constructor alone selects the value.
 */
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <Data/Time/Calendar/CalendarDiffDays/Data.hpp>
#include <Data/Time/Calendar/Days/Data.hpp>
#include <Data/Time/Calendar/Month/Data.hpp>
#include <Data/Time/Calendar/Quarter/Data.hpp>
#include <Data/Time/Calendar/Week/Data.hpp>
#include <Data/Time/Clock/Data.hpp>
#include <Data/Time/LocalTime/Data.hpp>
#include <Kern/DeepSeq.hpp>

#include "ChronosTest.hpp"
#include "KernTest.hpp"

using namespace Data::Time;
using ChronosTest::ymd;
using Kern::Num::Integer;
using Kern::Num::Pico;
namespace DD = Data::Data;

namespace {

// What the generic view says of one value. The table below holds one as found and one as expected
// for each row.
struct Description {
  std::string type, constr;
  std::vector<std::string> fields, children;
};

// The child's own text form; the strings as UTF-8.
struct ChildText {
  // Overload resolution prefers this over the template for a Kern::String, so a zone name is
  // compared as its bare text, EST.
  std::string operator()(const Kern::String& s) const { return KernTest::utf8(s); }
  template <class C>
  std::string operator()(const C& c) const {
    // Each child is shown by its own type. The same length is "1.500000000000" as the number
    // inside a DiffTime but "1.5s" as the DiffTime inside a UTCTime.
    return KernTest::shown(c);
  }
};

// Meant for types with a single prefix constructor: the index must be 1, so a value of an
// enumeration such as Tuesday would fail here.
template <class T>
Description describe(const T& x) {
  const DD::Constr& c = DD::toConstr(x);
  EXPECT_EQ(DD::constrIndex(c), 1);
  EXPECT_EQ(DD::constrFixity(c), DD::Fixity::Prefix);
  // The constructor carries the name of its type too, and it must agree with the one reached
  // through dataTypeOf.
  EXPECT_EQ(c.typeName, DD::dataTypeName(DD::dataTypeOf(x)));
  return {DD::dataTypeName(DD::dataTypeOf(x)), DD::showConstr(c), DD::constrFields(c),
          DD::gmapQ<std::string>(ChildText{}, x)};
}

// Rebuilds x by gunfold from its constructor and its own children; checks
// the indexed query past the last child and the casts on the way.
template <class T>
T rebuilt(const T& x) {
  // Each std::any owns a copy of a child under its exact type, which the any_cast below relies on.
  std::vector<std::any> children = DD::gmapQ<std::any>([](const auto& c) { return std::any(c); }, x);
  const auto n = static_cast<int>(children.size());
  // Children are numbered from 0, so n is the first index without one. For a TimeOfDay, with three
  // children, index 2 is the seconds and index 3 must raise the error.
  EXPECT_EQ(KernTest::errorText([&] { (void)DD::gmapQi<int>(n, [](const auto&) { return 0; }, x); }),
            "Maybe.fromJust: Nothing");
  EXPECT_EQ(DD::gmapQi<std::string>(n - 1, ChildText{}, x), DD::gmapQ<std::string>(ChildText{}, x).back());
  // None of the types passed in here has a type parameter, so there is nothing for either cast to
  // match.
  EXPECT_FALSE((DD::dataCast1<T, int>([] { return 0; }).has_value()));
  EXPECT_FALSE((DD::dataCast2<T, int>([] { return 0; }).has_value()));
  // Nothing is compared here: the full evaluation only has to compile for the type and return.
  Kern::rnf(x);
  // Position of the next child to hand out. The lambda below advances it by reference, so the
  // children are used strictly in order.
  std::size_t next = 0;
  // gunfold calls this for one field at a time: f is the constructor function still waiting for
  // arguments, and tag names the type of the next one. The result is passed on to the next call,
  // or is the finished value after the last field.
  auto k = [&](auto f, auto tag) {
    using C = typename decltype(tag)::type;
    // A wrong type makes any_cast throw and a request for too many children makes at() throw, so a
    // mismatch in either cannot pass unnoticed.
    return f(std::any_cast<C>(children.at(next++)));
  };
  // The second function receives the bare constructor function before any field is applied, and
  // returns it unchanged.
  T y = DD::gunfold<T>(k, [](auto g) { return g; }, DD::toConstr(x));
  // Catches the opposite case, a gunfold that asks for fewer fields than gmapQ delivered.
  EXPECT_EQ(next, children.size());
  return y;
}

// 13:05:07.25; the seconds are given in picoseconds.
const TimeOfDay tod{13, 5, Pico::MkFixed(Integer(7250000000000))};
// The summer flag is true and the name is not empty, so that a child lost or replaced by its
// default shows up in the comparison.
const TimeZone zone{-300, true, Kern::String(U"EST")};

TEST(Generic, RecordsDescribeTheirConstructorAndChildren) {
  const Day day = ymd(2024, 3, 5);  // day 60374
  const DiffTime dt = DiffTime::fromPicoseconds(Integer(1500000000000));
  // A constructor without named fields has an empty list of names and still has its child, as with
  // Month. The ratio 2 / 4 is stored reduced, so its child reads "1 % 2".
  const struct {
    Description got, want;
  } rows[] = {
      {describe(day), {"Data.Time.Calendar.Days.Day", "ModifiedJulianDay", {"toModifiedJulianDay"}, {"60374"}}},
      {describe(Month(Integer(24291))), {"Data.Time.Calendar.Month.Month", "MkMonth", {}, {"24291"}}},
      {describe(Quarter(Integer(-9))), {"Data.Time.Calendar.Quarter.Quarter", "MkQuarter", {}, {"-9"}}},
      {describe(CalendarDiffDays{Integer(14), Integer(-3)}),
       {"Data.Time.Calendar.CalendarDiffDays.CalendarDiffDays", "CalendarDiffDays", {"cdMonths", "cdDays"}, {"14", "-3"}}},
      {describe(dt), {"Data.Time.Clock.Internal.DiffTime.DiffTime", "MkDiffTime", {}, {"1.500000000000"}}},
      {describe(NominalDiffTime::fromPicoseconds(Integer(-1))),
       {"Data.Time.Clock.Internal.NominalDiffTime.NominalDiffTime", "MkNominalDiffTime", {}, {"-0.000000000001"}}},
      {describe(UTCTime{day, dt}),
       {"Data.Time.Clock.Internal.UTCTime.UTCTime", "UTCTime", {"utctDay", "utctDayTime"}, {"2024-03-05", "1.5s"}}},
      {describe(MkSystemTime(-2, 999999999u)),
       {"Data.Time.Clock.Internal.SystemTime.SystemTime",
        "MkSystemTime",
        {"systemSeconds", "systemNanoseconds"},
        {"-2", "999999999"}}},
      {describe(MkAbsoluteTime(dt)),
       {"Data.Time.Clock.Internal.AbsoluteTime.AbsoluteTime", "MkAbsoluteTime", {}, {"1.5s"}}},
      {describe(UniversalTime(Kern::Num::ratio(Integer(2), Integer(4)))),
       {"Data.Time.Clock.Internal.UniversalTime.UniversalTime", "ModJulianDate", {"getModJulianDate"}, {"1 % 2"}}},
      {describe(zone),
       {"Data.Time.LocalTime.Internal.TimeZone.TimeZone",
        "TimeZone",
        {"timeZoneMinutes", "timeZoneSummerOnly", "timeZoneName"},
        {"-300", "True", "EST"}}},
      {describe(tod),
       {"Data.Time.LocalTime.Internal.TimeOfDay.TimeOfDay", "TimeOfDay", {"todHour", "todMin", "todSec"},
        {"13", "5", "7.250000000000"}}},
      {describe(LocalTime{day, tod}),
       {"Data.Time.LocalTime.Internal.LocalTime.LocalTime", "LocalTime", {"localDay", "localTimeOfDay"},
        {"2024-03-05", "13:05:07.25"}}},
      {describe(ZonedTime{LocalTime{day, tod}, zone}),
       {"Data.Time.LocalTime.Internal.ZonedTime.ZonedTime",
        "ZonedTime",
        {"zonedTimeToLocalTime", "zonedTimeZone"},
        {"2024-03-05 13:05:07.25", "EST"}}},
      {describe(CalendarDiffTime{Integer(1), NominalDiffTime::fromPicoseconds(Integer(2000000000000))}),
       {"Data.Time.LocalTime.Internal.CalendarDiffTime.CalendarDiffTime", "CalendarDiffTime", {"ctMonths", "ctTime"},
        {"1", "2s"}}},
  };
  // The type name is added to the later messages because the loop gives no other hint of which row
  // failed.
  for (const auto& r : rows) {
    EXPECT_EQ(r.got.type, r.want.type);
    EXPECT_EQ(r.got.constr, r.want.constr) << r.want.type;
    EXPECT_EQ(r.got.fields, r.want.fields) << r.want.type;
    EXPECT_EQ(r.got.children, r.want.children) << r.want.type;
  }
}

TEST(Generic, RecordsRebuildFromTheirChildren) {
  const Day day = ymd(2024, 3, 5);
  // 86.4005 seconds, so the fraction must survive the trip as well.
  const DiffTime dt = DiffTime::fromPicoseconds(Integer(86400500000000));
  EXPECT_EQ(rebuilt(day), day);
  EXPECT_EQ(rebuilt(Month(Integer(24291))), Month(Integer(24291)));
  EXPECT_EQ(rebuilt(Quarter(Integer(-9))), Quarter(Integer(-9)));
  EXPECT_EQ(rebuilt(CalendarDiffDays{Integer(14), Integer(-3)}), (CalendarDiffDays{Integer(14), Integer(-3)}));
  EXPECT_EQ(rebuilt(dt), dt);
  EXPECT_EQ(rebuilt(toNominalDiffTime(dt)), toNominalDiffTime(dt));
  EXPECT_EQ(rebuilt(UTCTime{day, dt}), (UTCTime{day, dt}));
  EXPECT_EQ(rebuilt(MkSystemTime(-2, 999999999u)), MkSystemTime(-2, 999999999u));
  EXPECT_EQ(rebuilt(MkAbsoluteTime(dt)), MkAbsoluteTime(dt));
  // A negative value that is not whole, -7/3, so both the sign and the denominator have to come
  // back.
  const UniversalTime ut(Kern::Num::ratio(Integer(-7), Integer(3)));
  EXPECT_EQ(rebuilt(ut), ut);
  EXPECT_EQ(rebuilt(zone), zone);
  EXPECT_EQ(rebuilt(tod), tod);
  EXPECT_EQ(rebuilt(LocalTime{day, tod}), (LocalTime{day, tod}));
  // Compared part by part, so that the local reading and the zone must each survive; two different
  // pairs can name the same instant.
  const ZonedTime z = rebuilt(ZonedTime{LocalTime{day, tod}, zone});
  EXPECT_EQ(z.zonedTimeToLocalTime, (LocalTime{day, tod}));
  EXPECT_EQ(z.zonedTimeZone, zone);
  const CalendarDiffTime cdt{Integer(1), NominalDiffTime::fromPicoseconds(Integer(-5))};
  EXPECT_EQ(rebuilt(cdt), cdt);
}

// The maps see the children in order and rebuild the value around them.
TEST(Generic, MapsVisitTheChildrenInOrder) {
  const LocalTime lt{ymd(2024, 2, 28), tod};
  // The map hands over each child under its own type and needs the same type back to rebuild the
  // value. Only the Day changes here, and 2024 is a leap year, so 28 February becomes the 29th.
  const auto nextDay = [](const auto& c) {
    // The choice has to be made at compile time: addDays does not apply to the TimeOfDay child,
    // and the two branches return different types.
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Day>)
      return addDays(Integer(1), c);
    else
      return c;
  };
  EXPECT_EQ(DD::gmapT(nextDay, lt), (LocalTime{ymd(2024, 2, 29), tod}));
  const auto count = [](const auto&) { return 1; };
  const auto join = [](std::string acc, const std::string& s) { return acc + "|" + s; };
  // A fold from the left: the start value "." comes first and each child is appended after it.
  EXPECT_EQ(DD::gmapQl(join, std::string("."), ChildText{}, zone), ".|-300|True|EST");
  // A fold from the right: the last child meets the start value first, giving "EST|.", then
  // "True|EST|.", and so on to the front.
  EXPECT_EQ(DD::gmapQr([](const std::string& s, std::string acc) { return s + "|" + acc; }, std::string("."),
                       ChildText{}, zone),
            "-300|True|EST|.");
  // Each child counts as 1, so the sum is the number of children: hour, minute and seconds.
  EXPECT_EQ(DD::gmapQl([](int a, int b) { return a + b; }, 0, count, tod), 3);
  // A monadic map that fails on one child fails as a whole.
  const auto noNegative = [](const auto& c) -> std::optional<std::decay_t<decltype(c)>> {
    // Children of other types pass through unchecked; the comparison is compiled only for Integer.
    if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Integer>)
      if (c < Integer(0)) return std::nullopt;
    return c;
  };
  // The months, 1, pass and the days, -1, give nullopt, which leaves no value to rebuild.
  EXPECT_FALSE(DD::gmapM<Kern::MaybeF>(noNegative, CalendarDiffDays{Integer(1), Integer(-1)}).has_value());
  EXPECT_EQ(DD::gmapM<Kern::MaybeF>(noNegative, CalendarDiffDays{Integer(1), Integer(2)}),
            std::optional(CalendarDiffDays{Integer(1), Integer(2)}));
}

TEST(Generic, EnumerationsChooseByIndex) {
  const DD::DataType& week = DD::dataTypeOf(DayOfWeek::Monday);
  EXPECT_EQ(DD::dataTypeName(week), "Data.Time.Calendar.Week.DayOfWeek");
  const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  // The enum number and the constructor index both run from 1 to 7, while the array of names
  // starts at 0.
  for (int i = 1; i <= 7; ++i) {
    const DD::Constr& c = DD::toConstr(toEnum<DayOfWeek>(i));
    EXPECT_EQ(DD::showConstr(c), days[i - 1]);
    EXPECT_EQ(DD::constrIndex(c), i);
    EXPECT_TRUE(DD::constrFields(c).empty());
    // The way back: looking the index up in the type must give the same constructor.
    EXPECT_EQ(DD::indexConstr(week, i), c);
  }
  const DD::DataType& quarters = DD::dataTypeOf(QuarterOfYear::Q1);
  EXPECT_EQ(DD::dataTypeName(quarters), "Data.Time.Calendar.Quarter.QuarterOfYear");
  EXPECT_EQ(DD::dataTypeConstrs(quarters).size(), 4u);
  EXPECT_EQ(DD::showConstr(DD::toConstr(QuarterOfYear::Q3)), "Q3");
  // Without children a query has no results, and a map has nothing to change, so it returns the
  // value itself.
  EXPECT_TRUE(DD::gmapQ<int>([](const auto&) { return 0; }, DayOfWeek::Friday).empty());
  EXPECT_EQ(DD::gmapT([](const auto& c) { return c; }, QuarterOfYear::Q2), QuarterOfYear::Q2);

  // Indices outside the type's own give the last constructor.
  const auto at = [](int i) {
    // The index is overwritten after construction, which permits numbers no real constructor has.
    // The name "X" plays no part in the choice: at(1) still gives Monday.
    DD::Constr c = DD::mkConstr("X", {}, DD::Fixity::Prefix);
    c.rep = DD::AlgConstr{i};
    return c;
  };
  // An enumerator has no fields to supply, so k only passes its argument through and z returns the
  // chosen value.
  const auto k = [](auto f, auto) { return f; };
  const auto z = [](auto v) { return v; };
  // One index is tried on both types. 6 is Saturday but lies past the four quarters, so it gives
  // Q4; 9, 0 and -1 lie outside both types and give Sunday and Q4.
  const struct {
    int index;
    DayOfWeek day;
    QuarterOfYear quarter;
  } picks[] = {{1, DayOfWeek::Monday, QuarterOfYear::Q1},   {3, DayOfWeek::Wednesday, QuarterOfYear::Q3},
               {4, DayOfWeek::Thursday, QuarterOfYear::Q4}, {6, DayOfWeek::Saturday, QuarterOfYear::Q4},
               {7, DayOfWeek::Sunday, QuarterOfYear::Q4},   {9, DayOfWeek::Sunday, QuarterOfYear::Q4},
               {0, DayOfWeek::Sunday, QuarterOfYear::Q4},   {-1, DayOfWeek::Sunday, QuarterOfYear::Q4}};
  for (const auto& p : picks) {
    EXPECT_EQ(DD::gunfold<DayOfWeek>(k, z, at(p.index)), p.day) << p.index;
    EXPECT_EQ(DD::gunfold<QuarterOfYear>(k, z, at(p.index)), p.quarter) << p.index;
  }
  // A constructor that stands for an integer has no index at all. That is an error, unlike an
  // index out of range, which still yields a value.
  const DD::Constr notAlgebraic = DD::mkIntegralConstr(DD::mkIntType("Prelude.Int"), 2);
  EXPECT_EQ(KernTest::errorText([&] { (void)DD::gunfold<DayOfWeek>(k, z, notAlgebraic); }),
            "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
  EXPECT_NE(KernTest::errorText([&] { (void)DD::gunfold<QuarterOfYear>(k, z, notAlgebraic); }), "");
}

}  // namespace
