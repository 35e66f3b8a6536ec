// Data.Bitraversable.Compat: the same names whatever the platform's release:
// Bitraversable, bitraverse
#pragma once

#include <Kern/Bitraversable.hpp>

namespace Data::Bitraversable::Compat {

using ::Kern::Bitraversable;
using ::Kern::bitraverse;

}  // namespace Data::Bitraversable::Compat
