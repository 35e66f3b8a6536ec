// The reader of Integer, apart from Kern/Num/Integer.hpp so that code which
// only computes and prints does not compile the parser machinery.
#pragma once

#include <Kern/Num/Integer.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern {

// A whole-number literal (decimal, 0x or 0o), "-" before it allowed at
// precedence 6 and below, in any number of parentheses.
template <>
struct Read<Num::Integer> : ReadDefaults<Num::Integer> {
  static ReadPrec<Num::Integer> readPrec();
};

}  // namespace Kern
