// The reader of Rational, apart from Kern/Num/Rational.hpp so that code which
// only computes and prints does not compile the parser machinery.
#pragma once

#include <Kern/Num/Rational.hpp>
#include <Kern/Read.hpp>
#include <Kern/ReadFace.hpp>

namespace Kern {

// "n % d" at precedence 7 (each part an Integer at precedence 8), in any
// number of parentheses; a zero denominator gives no reading.
template <>
struct Read<Num::Rational> : ReadDefaults<Num::Rational> {
  static ReadPrec<Num::Rational> readPrec();
};

}  // namespace Kern
