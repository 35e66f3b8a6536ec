// Data.Bifoldable.Compat: the same names whatever the platform's release:
// Bifoldable, bifoldr, bifoldl, bifoldMap
#pragma once

#include <Kern/Bifoldable.hpp>

namespace Data::Bifoldable::Compat {

using ::Kern::Bifoldable;
using ::Kern::bifoldr;
using ::Kern::bifoldl;
using ::Kern::bifoldMap;

}  // namespace Data::Bifoldable::Compat
