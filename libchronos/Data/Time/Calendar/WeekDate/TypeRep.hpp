// The run-time type representation of FirstWeekType (module
// Data.Time.Calendar.WeekDate).
#pragma once

#include <Data/Time/Calendar/WeekDate.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::FirstWeekType> {
  static TypeRep get();
};
}  // namespace Kern::Type
