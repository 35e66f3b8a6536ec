/*
 * Raises the array library's failures out of line, so the header templates hold only a call on
 * their failing paths. Raisers using Kern::error attach a fixed call-site record; the others carry
 * a message alone.
 */
#include <Data/Array/Base.hpp>

#include <string>
#include <Kern/Once.hpp>

namespace Data::Array::Base {

namespace {
// Both ends of the span share one line; the positions are literals, independent of where the C++
// call stands.
Kern::CallStack callSite(int line, int startCol, int endCol) {
  return {{"error", {"grid", "Data.Array.Base", "libgrid/Data/Array/Base.cpp", line, startCol, line, endCol}}};
}
}  // namespace

[[noreturn]] [[gnu::cold]] void negativeRangeSize() { Kern::error("Negative range size", callSite(99, 40, 45)); }

// The upper end is exclusive: k = 5 with n = 5 reports "5 not in range [0..5)".
[[noreturn]] [[gnu::cold]] void indexFailure(Int k, Int n) {
  Kern::error("Error in array index; " + std::to_string(k) + " not in range [0.." + std::to_string(n) + ")",
              callSite(107, 31, 36));
}

// Built on first use and then shared by reference, so overflow failures of every width carry the
// same record.
const Kern::CallStack& overflowCallSite() {
  static constinit Kern::Once<const Kern::CallStack> s;
  return s.get([] { return callSite(1418, 20, 25); });
}

[[noreturn]] [[gnu::cold]] void scaleOverflow(Int scale, Int n) {
  Kern::error("Data.Array.Base.safe_scale: Overflow; scale: " + std::to_string(scale) + ", n: " + std::to_string(n),
              overflowCallSite());
}
[[noreturn]] [[gnu::cold]] void overflowFloat(Int n) { scaleOverflow(4, n); }
[[noreturn]] [[gnu::cold]] void overflowDouble(Int n) { scaleOverflow(8, n); }

[[noreturn]] [[gnu::cold]] void undefinedArrayElement() {
  Kern::error("MArray: undefined array element", callSite(823, 16, 21));
}

// Same text as negativeRangeSize but without a record; the boxed newCells raises this one.
[[noreturn]] [[gnu::cold]] void negRange() { Kern::errorWithoutStackTrace("Negative range size"); }

[[noreturn]] [[gnu::cold]] void castTooWide(Int count, Int bytes, Int needed) {
  Kern::errorWithoutStackTrace("Data.Array.Base.castSTUArray: " + std::to_string(count) + " elements need " +
                               std::to_string(needed) + " bytes, the block holds " + std::to_string(bytes));
}

[[noreturn]] [[gnu::cold]] void unpaidBounds(Int elements, Int size) {
  Kern::errorWithoutStackTrace("Data.Array.Base.readIArray: " + std::to_string(elements) + " elements for bounds of " +
                               std::to_string(size) + " indices");
}

namespace detail {
// Must leave by exception: coreBottom catches it to build the failing element.
[[noreturn]] [[gnu::cold]] void coreUndefinedElement() {
  Kern::errorWithoutStackTrace("(Array.!): undefined array element");
}
}  // namespace detail

}  // namespace Data::Array::Base
