// Data.Semigroup.Compat: the same names whatever the platform's release:
// Semigroup, sappend, sconcat, stimes, Min, Max, First, Last
#pragma once

#include <Kern/MonoidWrappers.hpp>
#include <Kern/Semigroup.hpp>

namespace Data::Semigroup::Compat {

using ::Kern::Semigroup;
using ::Kern::sappend;
using ::Kern::sconcat;
using ::Kern::stimes;
using ::Kern::Min;
using ::Kern::Max;
using ::Kern::First;
using ::Kern::Last;

}  // namespace Data::Semigroup::Compat
