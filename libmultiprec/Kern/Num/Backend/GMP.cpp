/*
 * Raises the overflow for checkedGmpSize, so GMP.hpp needs no Kern/Exception.hpp.
 */
#include <Kern/Num/Backend/GMP.hpp>

#include <Kern/Exception.hpp>

namespace Kern::Num::Backend::GMP::detail {

void gmpSizeOverflow() { Kern::raiseOverflow(); }

}  // namespace Kern::Num::Backend::GMP::detail
