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

namespace {

using Kern::Type::KindRep;
using Kern::Type::TyCon;
using Kern::Type::TypeRep;

TyCon chronosTyCon(const char32_t* module, const char32_t* name, KindRep kind) {
  return Kern::Type::mkTyCon(U"libchronos", module, name, 0, std::move(kind));
}
TypeRep plainTypeRep(const char32_t* module, const char32_t* name) {
  return Kern::Type::mkTrCon(chronosTyCon(module, name, KindRep::star()), {});
}
// The kind of a type: the type's constructor applied to nothing.
KindRep kindOf(const TypeRep& t) { return KindRep::tyConApp(t.tyCon(), {}); }
// A constructor used as a type-level tag, of the given kind.
TypeRep promoted(const char32_t* module, const char32_t* name, KindRep kind) {
  return Kern::Type::mkTrCon(chronosTyCon(module, name, std::move(kind)), {});
}
// The kind Integer -> t of a constructor over one Integer.
KindRep fromInteger(const TypeRep& t) {
  return KindRep::fun(kindOf(Kern::Type::typeRep<Kern::Num::Integer>()), kindOf(t));
}

constexpr const char32_t* days = U"Data.Time.Calendar.Days";
constexpr const char32_t* week = U"Data.Time.Calendar.Week";
constexpr const char32_t* month = U"Data.Time.Calendar.Month";
constexpr const char32_t* quarter = U"Data.Time.Calendar.Quarter";

}  // namespace

namespace Kern::Type {

TypeRep TypeRepOf<::Data::Time::Day>::get() {
  static const TypeRep r = plainTypeRep(days, U"Day");
  return r;
}
TypeRep TypeRepOf<::Data::Time::DayOfWeek>::get() {
  static const TypeRep r = plainTypeRep(week, U"DayOfWeek");
  return r;
}
TypeRep TypeRepOf<::Data::Time::Month>::get() {
  static const TypeRep r = plainTypeRep(month, U"Month");
  return r;
}
TypeRep TypeRepOf<::Data::Time::Quarter>::get() {
  static const TypeRep r = plainTypeRep(quarter, U"Quarter");
  return r;
}
TypeRep TypeRepOf<::Data::Time::PadOption>::get() {
  static const TypeRep r = plainTypeRep(U"Data.Time.Calendar.Private", U"PadOption");
  return r;
}
TypeRep TypeRepOf<::Data::Time::FirstWeekType>::get() {
  static const TypeRep r = plainTypeRep(U"Data.Time.Calendar.WeekDate", U"FirstWeekType");
  return r;
}

}  // namespace Kern::Type

namespace Data::Time {

TypeRep modifiedJulianDayTypeRep() {
  static const TypeRep r = promoted(days, U"'ModifiedJulianDay", fromInteger(Kern::Type::typeRep<Day>()));
  return r;
}

TypeRep dayPeriodTypeRep() {
  static const TypeRep r = [] {
    const KindRep constraint =
        KindRep::tyConApp(Kern::Type::primTyCon("Kern.Types", "Constraint", 0, KindRep::star()), {});
    return promoted(days, U"DayPeriod", KindRep::fun(KindRep::star(), constraint));
  }();
  return r;
}

TypeRep promotedTypeRep(DayOfWeek d) {
  static const std::array<TypeRep, 7> reps = [] {
    const KindRep k = kindOf(Kern::Type::typeRep<DayOfWeek>());
    const char32_t* const names[] = {U"'Monday", U"'Tuesday", U"'Wednesday", U"'Thursday",
                                     U"'Friday", U"'Saturday", U"'Sunday"};
    std::array<TypeRep, 7> out;
    for (std::size_t i = 0; i < 7; ++i) out[i] = promoted(week, names[i], k);
    return out;
  }();
  return reps[std::size_t(d) - 1];
}

TypeRep mkMonthTypeRep() {
  static const TypeRep r = promoted(month, U"'MkMonth", fromInteger(Kern::Type::typeRep<Month>()));
  return r;
}

TypeRep mkQuarterTypeRep() {
  static const TypeRep r = promoted(quarter, U"'MkQuarter", fromInteger(Kern::Type::typeRep<Quarter>()));
  return r;
}

}  // namespace Data::Time
