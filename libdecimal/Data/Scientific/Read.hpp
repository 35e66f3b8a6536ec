// The reader of Scientific, apart from Data/Scientific.hpp so that code which
// only computes and prints does not compile the parser machinery.
#pragma once

#include <Data/Scientific.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>
#include <Kern/ReadP.hpp>

namespace Data::Scientific {

// An optional sign, one or more digits, an optional "." and digits, and an
// optional exponent: "e" or "E", an optional sign and digits. The value keeps
// the digits as written (1.50 is (150, -2)). A text with an exponent yields
// two readings, with the exponent and without it ("1e5" is (1, 5) with
// nothing left and (1, 0) with "e5" left). An exponent whose value leaves
// the signed 64-bit range is no reading. No white space is skipped.
[[nodiscard]] Kern::ReadP<Scientific> scientificP();

}  // namespace Data::Scientific

namespace Kern {

// scientificP after white space, in any number of parentheses, at every precedence.
template <>
struct Read<Data::Scientific::Scientific> : ReadDefaults<Data::Scientific::Scientific> {
  static ReadPrec<Data::Scientific::Scientific> readPrec();
};

}  // namespace Kern
