// The reader of Natural, apart from Kern/Num/Natural.hpp so that code which
// only computes and prints does not compile the parser machinery.
#pragma once

#include <Kern/Num/Natural.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern {

// A whole-number literal (decimal, 0x or 0o) of a value that is not negative.
template <>
struct Read<Num::Natural> : ReadDefaults<Num::Natural> {
  static ReadPrec<Num::Natural> readPrec();
};

}  // namespace Kern
