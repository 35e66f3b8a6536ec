// Data.Void.Compat: the same names whatever the platform's release:
// Void
#pragma once

#include <Kern/Void.hpp>

namespace Data::Void::Compat {

using ::Kern::Void;

}  // namespace Data::Void::Compat
