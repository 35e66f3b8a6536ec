// The run-time type representations of Quarter (module
// Data.Time.Calendar.Quarter) and of its constructor used as a type-level
// tag ('MkQuarter, of kind Integer -> Quarter).
#pragma once

#include <Data/Time/Calendar/Quarter.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::Quarter> {
  static TypeRep get();
};
}  // namespace Kern::Type

namespace Data::Time {
[[nodiscard]] Kern::Type::TypeRep mkQuarterTypeRep();
}  // namespace Data::Time
