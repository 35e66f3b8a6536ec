// The run-time type representations of Month (module
// Data.Time.Calendar.Month) and of its constructor used as a type-level tag
// ('MkMonth, of kind Integer -> Month).
#pragma once

#include <Data/Time/Calendar/Month.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::Month> {
  static TypeRep get();
};
}  // namespace Kern::Type

namespace Data::Time {
[[nodiscard]] Kern::Type::TypeRep mkMonthTypeRep();
}  // namespace Data::Time
