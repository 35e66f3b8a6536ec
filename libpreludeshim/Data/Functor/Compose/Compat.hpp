// Data.Functor.Compose.Compat: the same names whatever the platform's release:
// Compose, ComposeF
#pragma once

#include <Kern/Compose.hpp>

namespace Data::Functor::Compose::Compat {

using ::Kern::Compose;
using ::Kern::ComposeF;

}  // namespace Data::Functor::Compose::Compat
