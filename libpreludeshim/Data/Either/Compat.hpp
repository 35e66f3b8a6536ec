// Data.Either.Compat: the same names whatever the platform's release:
// Either, Left, Right
#pragma once

#include <Kern/Either.hpp>

namespace Data::Either::Compat {

using ::Kern::Either;
using ::Kern::Left;
using ::Kern::Right;

}  // namespace Data::Either::Compat
