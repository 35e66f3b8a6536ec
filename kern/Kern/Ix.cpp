#include <Kern/Exception.hpp>
#include <Kern/Ix.hpp>

namespace Kern::detail {

[[noreturn]] [[gnu::cold]] void ixIndexError() { Kern::errorWithoutStackTrace("Ix.index: index out of range"); }

}  // namespace Kern::detail
