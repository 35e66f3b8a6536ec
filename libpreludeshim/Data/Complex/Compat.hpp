// Data.Complex.Compat: the same names whatever the platform's release:
// Complex, ComplexF
#pragma once

#include <Kern/Complex.hpp>

namespace Data::Complex::Compat {

using ::Kern::Complex;
using ::Kern::ComplexF;

}  // namespace Data::Complex::Compat
