// Data.Monoid.Compat: the same names whatever the platform's release:
// Monoid, Dual, Sum, ProductMonoid, First, Last
#pragma once

#include <Kern/Monoid.hpp>
#include <Kern/MonoidWrappers.hpp>

namespace Data::Monoid::Compat {

using ::Kern::Monoid;
using ::Kern::Dual;
using ::Kern::Sum;
using ::Kern::ProductMonoid;
using ::Kern::First;
using ::Kern::Last;

}  // namespace Data::Monoid::Compat
