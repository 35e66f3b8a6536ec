// Data.Traversable.Compat: the same names whatever the platform's release:
// Traversable, traverse, mapM, sequenceA
#pragma once

#include <Kern/Traversable.hpp>

namespace Data::Traversable::Compat {

using ::Kern::Traversable;
using ::Kern::traverse;
using ::Kern::mapM;
using ::Kern::sequenceA;

}  // namespace Data::Traversable::Compat
