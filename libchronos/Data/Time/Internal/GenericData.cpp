// The type descriptions of the generic data forms.
#include <Data/Time/Calendar/CalendarDiffDays/Data.hpp>
#include <Data/Time/Calendar/Days/Data.hpp>
#include <Data/Time/Calendar/Month/Data.hpp>
#include <Data/Time/Calendar/Quarter/Data.hpp>
#include <Data/Time/Calendar/Week/Data.hpp>
#include <Data/Time/Clock/Internal/AbsoluteTime/Data.hpp>
#include <Data/Time/Clock/Internal/DiffTime/Data.hpp>
#include <Data/Time/Clock/Internal/SystemTime/Data.hpp>
#include <Data/Time/Clock/Internal/UTCTime/Data.hpp>
#include <Data/Time/Clock/Internal/UniversalTime/Data.hpp>
#include <Data/Time/Internal/GenericData.hpp>
#include <Data/Time/LocalTime/Internal/CalendarDiffTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/LocalTime/Data.hpp>
#include <Data/Time/LocalTime/Internal/TimeOfDay/Data.hpp>
#include <Data/Time/LocalTime/Internal/TimeZone/Data.hpp>
#include <Data/Time/LocalTime/Internal/ZonedTime/Data.hpp>
#include <Kern/Once.hpp>

namespace Data::Time::detail {

using ::Data::Data::DataType;
using ::Data::Data::Fixity;

// RecordData reads constrs[0] without looking further, so the list made here must hold exactly one
// constructor.
DataType recordDataType(std::string type, std::string constr, std::vector<std::string> fields) {
  return ::Data::Data::mkDataType(std::move(type), {::Data::Data::mkConstr(std::move(constr), std::move(fields), Fixity::Prefix)});
}

DataType enumDataType(std::string type, std::vector<std::string> constrs) {
  std::vector<::Data::Data::Constr> cs;
  // The order of the names is the numbering: EnumData finds a value's constructor at its index
  // minus 1, so the names must be listed in the order of the enumeration.
  for (std::string& c : constrs) cs.push_back(::Data::Data::mkConstr(std::move(c), {}, Fixity::Prefix));
  return ::Data::Data::mkDataType(std::move(type), std::move(cs));
}

const DataType& DayFields::dataType() {
  // The description is made by the lambda passed to get and lives in a static, so the returned
  // reference outlasts the call. As constinit forbids dynamic initialisation, a call from another
  // static's initialiser finds t ready. The functions below follow the same pattern, each with its
  // own t.
  static constinit Kern::Once<const DataType> t;
  return t.get(
      [] { return recordDataType("Data.Time.Calendar.Days.Day", "ModifiedJulianDay", {"toModifiedJulianDay"}); });
}

// The empty list means that the constructor has no labels, not that it has no children; those are
// given by the Fields tuple of the descriptor.
const DataType& MonthFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return recordDataType("Data.Time.Calendar.Month.Month", "MkMonth", {}); });
}

// Unlabelled like the month, so a reader of the description finds the constructor name but no
// field names.
const DataType& QuarterFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return recordDataType("Data.Time.Calendar.Quarter.Quarter", "MkQuarter", {}); });
}

// Labels are matched to children by position only, so they have to stay in the order of the
// descriptor's Fields tuple.
const DataType& CalendarDiffDaysFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.Calendar.CalendarDiffDays.CalendarDiffDays", "CalendarDiffDays",
                          {"cdMonths", "cdDays"});
  });
}

// The two lengths of time share one descriptor template, and this specialisation per tag is what
// gives each its own type and constructor name. Each also has its own static, so the descriptions
// cannot mix.
template <>
const DataType& TimeLengthFields<DiffTimeTag>::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return recordDataType("Data.Time.Clock.Internal.DiffTime.DiffTime", "MkDiffTime", {}); });
}

// The counterpart for nominal lengths, which differs from the one above only in the names.
template <>
const DataType& TimeLengthFields<NominalDiffTimeTag>::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.Clock.Internal.NominalDiffTime.NominalDiffTime", "MkNominalDiffTime", {});
  });
}

// The type name carries its module path while the constructor name stands bare, so the two strings
// differ even where type and constructor are called the same.
const DataType& UTCTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.Clock.Internal.UTCTime.UTCTime", "UTCTime", {"utctDay", "utctDayTime"});
  });
}

// Seconds come before nanoseconds, and the children have to be folded in that order too.
const DataType& SystemTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.Clock.Internal.SystemTime.SystemTime", "MkSystemTime",
                          {"systemSeconds", "systemNanoseconds"});
  });
}

const DataType& AbsoluteTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get(
      [] { return recordDataType("Data.Time.Clock.Internal.AbsoluteTime.AbsoluteTime", "MkAbsoluteTime", {}); });
}

// Type and constructor have different names here, so the order of the arguments matters: the type
// first, then the constructor, then the labels.
const DataType& UniversalTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.Clock.Internal.UniversalTime.UniversalTime", "ModJulianDate",
                          {"getModJulianDate"});
  });
}

// The three labels follow the member order of the zone: minutes, summer flag, name.
const DataType& TimeZoneFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.LocalTime.Internal.TimeZone.TimeZone", "TimeZone",
                          {"timeZoneMinutes", "timeZoneSummerOnly", "timeZoneName"});
  });
}

const DataType& TimeOfDayFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.LocalTime.Internal.TimeOfDay.TimeOfDay", "TimeOfDay",
                          {"todHour", "todMin", "todSec"});
  });
}

// The two children are compound values themselves, and their own descriptions are separate; this
// one names only the top level.
const DataType& LocalTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.LocalTime.Internal.LocalTime.LocalTime", "LocalTime",
                          {"localDay", "localTimeOfDay"});
  });
}

// The local time comes first and the zone second, the same order in which the parser fills a
// ZonedTime.
const DataType& ZonedTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.LocalTime.Internal.ZonedTime.ZonedTime", "ZonedTime",
                          {"zonedTimeToLocalTime", "zonedTimeZone"});
  });
}

// The labels match CalendarDiffTimeFields, whose fields and make both take the months first and
// the length second.
const DataType& CalendarDiffTimeFields::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return recordDataType("Data.Time.LocalTime.Internal.CalendarDiffTime.CalendarDiffTime", "CalendarDiffTime",
                          {"ctMonths", "ctTime"});
  });
}

// Monday is at position 0 and so has constructor index 1, and Sunday at position 6 has index 7.
// The descriptor's index and fromIndex must use the same numbers.
const DataType& DayOfWeekConstrs::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] {
    return enumDataType("Data.Time.Calendar.Week.DayOfWeek",
                        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
  });
}

// Four constructors with indices 1 to 4, so Q3 is read from position 2.
const DataType& QuarterOfYearConstrs::dataType() {
  static constinit Kern::Once<const DataType> t;
  return t.get([] { return enumDataType("Data.Time.Calendar.Quarter.QuarterOfYear", {"Q1", "Q2", "Q3", "Q4"}); });
}

}  // namespace Data::Time::detail
