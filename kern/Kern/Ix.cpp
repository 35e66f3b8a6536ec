/*
 * Raises the index and size errors for the Ix templates, outside their inline code.
 */
#include <Kern/Exception.hpp>
#include <Kern/Ix.hpp>

namespace Kern::detail {

[[noreturn]] [[gnu::cold]] void ixIndexError() { Kern::errorWithoutStackTrace("Ix.index: index out of range"); }
// Int64 bounds (0, INT64_MAX) already end here: 2^63 indices.
[[noreturn]] [[gnu::cold]] void ixSizeOverflow() { Kern::errorWithoutStackTrace("Ix.rangeSize: range too large for Int"); }

}  // namespace Kern::detail
