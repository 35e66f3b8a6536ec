// Data.Functor.Sum.Compat: the same names whatever the platform's release:
// FunctorSum, SumF
#pragma once

#include <Kern/Compose.hpp>

namespace Data::Functor::Sum::Compat {

using ::Kern::FunctorSum;
using ::Kern::SumF;

}  // namespace Data::Functor::Sum::Compat
