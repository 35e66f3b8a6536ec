// The reader of Peano (Kern::Read): "Zero" at any precedence, "Succ" and a
// number at precedence 11 when the precedence is at most 10, in any number
// of parentheses; what showing writes reads back. `>>` is in Data/Peano.hpp.
#pragma once

#include <Data/Peano.hpp>
#include <Kern/Read.hpp>

namespace Kern {
template <>
struct Read<::Data::Peano::Peano> : ReadDefaults<::Data::Peano::Peano> {
  static ReadPrec<::Data::Peano::Peano> readPrec();
};
}  // namespace Kern
