// The run-time type representations of the calendar types.
#include <array>
#include <cstddef>
#include <utility>

#include <Data/Time/Calendar/Days/TypeRep.hpp>
#include <Data/Time/Calendar/Month/TypeRep.hpp>
#include <Data/Time/Calendar/Private/TypeRep.hpp>
#include <Data/Time/Calendar/Quarter/TypeRep.hpp>
#include <Data/Time/Calendar/Week/TypeRep.hpp>
#include <Data/Time/Calendar/WeekDate/TypeRep.hpp>
#include <Kern/Num/Integer/TypeRep.hpp>
#include <Kern/Once.hpp>

namespace {

using Kern::Type::KindRep;
using Kern::Type::TyCon;
using Kern::Type::TypeRep;

// The package name is fixed here, so the representations made through this helper differ only in
// module, name and kind.
TyCon chronosTyCon(const char32_t* module, const char32_t* name, KindRep kind) {
  return Kern::Type::mkTyCon(U"libchronos", module, name, 0, std::move(kind));
}
// For ordinary types without parameters: kind star and an empty argument list.
TypeRep plainTypeRep(const char32_t* module, const char32_t* name) {
  return Kern::Type::mkTrCon(chronosTyCon(module, name, KindRep::star()), {});
}
// The kind of a type: the type's constructor applied to nothing.
KindRep kindOf(const TypeRep& t) { return KindRep::tyConApp(t.tyCon(), {}); }
// A constructor used as a type-level tag, of the given kind.
TypeRep promoted(const char32_t* module, const char32_t* name, KindRep kind) {
  // The name is used as given, so callers write the leading quote of a promoted constructor
  // themselves.
  return Kern::Type::mkTrCon(chronosTyCon(module, name, std::move(kind)), {});
}
// The kind Integer -> t of a constructor over one Integer.
KindRep fromInteger(const TypeRep& t) {
  // For Day this is Integer -> Day, with the types themselves standing as kinds.
  return KindRep::fun(kindOf(Kern::Type::typeRep<Kern::Num::Integer>()), kindOf(t));
}

// A type and its promoted constructor take the module name from the same constant, so the two
// cannot drift apart.
constexpr const char32_t* days = U"Data.Time.Calendar.Days";
constexpr const char32_t* week = U"Data.Time.Calendar.Week";
constexpr const char32_t* month = U"Data.Time.Calendar.Month";
constexpr const char32_t* quarter = U"Data.Time.Calendar.Quarter";

}  // namespace

namespace Kern::Type {

// Built through the static r and returned by value, so a caller holds its own TypeRep. The other
// get functions work the same way and differ only in module and name.
TypeRep TypeRepOf<::Data::Time::Day>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(days, U"Day"); });
}
TypeRep TypeRepOf<::Data::Time::DayOfWeek>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(week, U"DayOfWeek"); });
}
TypeRep TypeRepOf<::Data::Time::Month>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(month, U"Month"); });
}
TypeRep TypeRepOf<::Data::Time::Quarter>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(quarter, U"Quarter"); });
}
TypeRep TypeRepOf<::Data::Time::PadOption>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(U"Data.Time.Calendar.Private", U"PadOption"); });
}
TypeRep TypeRepOf<::Data::Time::FirstWeekType>::get() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] { return plainTypeRep(U"Data.Time.Calendar.WeekDate", U"FirstWeekType"); });
}

}  // namespace Kern::Type

namespace Data::Time {

TypeRep modifiedJulianDayTypeRep() {
  static constinit Kern::Once<const TypeRep> r;
  // Building this asks for the representation of Day, which has a static of its own and does not
  // call back, so the two initialisations nest without a cycle.
  return r.get([] { return promoted(days, U"'ModifiedJulianDay", fromInteger(Kern::Type::typeRep<Day>())); });
}

// DayPeriod has no leading quote because it is a class rather than a constructor: its kind takes a
// type to a Constraint.
TypeRep dayPeriodTypeRep() {
  static constinit Kern::Once<const TypeRep> r;
  return r.get([] {
    const KindRep constraint =
        KindRep::tyConApp(Kern::Type::primTyCon("Kern.Types", "Constraint", 0, KindRep::star()), {});
    return promoted(days, U"DayPeriod", KindRep::fun(KindRep::star(), constraint));
  });
}

// The tag for one day of the week. The first call for any day builds all seven, and later calls
// only pick one out.
TypeRep promotedTypeRep(DayOfWeek d) {
  static constinit Kern::Once<const std::array<TypeRep, 7>> repsOnce;
  const std::array<TypeRep, 7>& reps = repsOnce.get([] {
    // The seven tags share one kind, DayOfWeek itself, since the constructors take no arguments.
    const KindRep k = kindOf(Kern::Type::typeRep<DayOfWeek>());
    const char32_t* const names[] = {U"'Monday", U"'Tuesday", U"'Wednesday", U"'Thursday",
                                     U"'Friday", U"'Saturday", U"'Sunday"};
    std::array<TypeRep, 7> out;
    for (std::size_t i = 0; i < 7; ++i) out[i] = promoted(week, names[i], k);
    return out;
  });
  // Days count from 1, so Monday reads entry 0 and Sunday entry 6. The names above must stay in
  // that order, and d must be one of the seven days because the index is not checked.
  return reps[std::size_t(d) - 1];
}

TypeRep mkMonthTypeRep() {
  static constinit Kern::Once<const TypeRep> r;
  // The kind is Integer -> Month, so the tag still expects its number.
  return r.get([] { return promoted(month, U"'MkMonth", fromInteger(Kern::Type::typeRep<Month>())); });
}

TypeRep mkQuarterTypeRep() {
  static constinit Kern::Once<const TypeRep> r;
  // Same shape as for the month, with kind Integer -> Quarter.
  return r.get([] { return promoted(quarter, U"'MkQuarter", fromInteger(Kern::Type::typeRep<Quarter>())); });
}

}  // namespace Data::Time
