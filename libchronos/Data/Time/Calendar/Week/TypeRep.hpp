// The run-time type representations of DayOfWeek (module
// Data.Time.Calendar.Week) and of each of its constructors used as a
// type-level tag ('Monday .. 'Sunday, of kind DayOfWeek).
#pragma once

#include <Data/Time/Calendar/Week.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::DayOfWeek> {
  static TypeRep get();
};
}  // namespace Kern::Type

namespace Data::Time {
[[nodiscard]] Kern::Type::TypeRep promotedTypeRep(DayOfWeek d);
}  // namespace Data::Time
