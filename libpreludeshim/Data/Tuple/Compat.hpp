// Data.Tuple.Compat: the same names whatever the platform's release:
// swap
#pragma once

#include <Kern/Swap.hpp>

namespace Data::Tuple::Compat {

using ::Kern::swap;

}  // namespace Data::Tuple::Compat
