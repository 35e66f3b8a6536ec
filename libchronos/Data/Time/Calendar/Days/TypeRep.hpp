// The run-time type representations of Day (module Data.Time.Calendar.Days),
// of its constructor used as a type-level tag ('ModifiedJulianDay, of kind
// Integer -> Day) and of the interface DayPeriod (of kind * -> Constraint).
#pragma once

#include <Data/Time/Calendar/Days.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::Day> {
  static TypeRep get();
};
}  // namespace Kern::Type

namespace Data::Time {
[[nodiscard]] Kern::Type::TypeRep modifiedJulianDayTypeRep();
[[nodiscard]] Kern::Type::TypeRep dayPeriodTypeRep();
}  // namespace Data::Time
