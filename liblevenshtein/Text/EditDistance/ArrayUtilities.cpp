/*
 * Raises the two failures that the header's templates detect, kept out of line so they stay off
 * the fast path.
 */
#include <Text/EditDistance/ArrayUtilities.hpp>

#include <Kern/Exception.hpp>

namespace Text::EditDistance::ArrayUtilities::detail {

// k is the offset computed from the bounds, not the caller's index.
[[noreturn]] [[gnu::cold]] void positionOutside(Int k, Int n) {
  Kern::errorWithoutStackTrace("Text.EditDistance.ArrayUtilities: position " + std::to_string(k) +
                               " outside an array of " + std::to_string(n) + " elements");
}

// n is the stated length, len the measured one; swapped arguments would still compile.
[[noreturn]] [[gnu::cold]] void lengthMismatch(Int n, Int len) {
  Kern::errorWithoutStackTrace("Text.EditDistance.ArrayUtilities.stringToArray: length " + std::to_string(n) +
                               " given for a string of " + std::to_string(len) + " characters");
}

}  // namespace Text::EditDistance::ArrayUtilities::detail
