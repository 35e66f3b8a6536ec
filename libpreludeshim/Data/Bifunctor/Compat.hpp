// Data.Bifunctor.Compat: the same names whatever the platform's release:
// Bifunctor, bimap, first, second
#pragma once

#include <Kern/Bifunctor.hpp>

namespace Data::Bifunctor::Compat {

using ::Kern::Bifunctor;
using ::Kern::bimap;
using ::Kern::first;
using ::Kern::second;

}  // namespace Data::Bifunctor::Compat
