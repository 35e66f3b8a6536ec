// The run-time type representation of PadOption (module
// Data.Time.Calendar.Private).
#pragma once

#include <Data/Time/Calendar/Private.hpp>
#include <Kern/TypeRep.hpp>

namespace Kern::Type {
template <>
struct TypeRepOf<::Data::Time::PadOption> {
  static TypeRep get();
};
}  // namespace Kern::Type
