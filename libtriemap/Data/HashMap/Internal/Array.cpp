/*
 * Makes the array module's errors: the unwritten-slot failure, as a value or thrown, and the count
 * and position failures, which all go through `fail`.
 */
#include <Data/HashMap/Internal/Array.hpp>

namespace Data::HashMap::Internal::Array {

Kern::CallStack undefinedElemCallStack() {
  return Kern::CallStack{Kern::CallSite{"error", Kern::SrcLoc{"libtriemap", "Data.HashMap.Internal.Array",
                                                              "./Data/HashMap/Internal/Array", 432, 17, 432, 22}}};
}

// Returned rather than thrown, so a deferred placeholder cell can hold it until forced.
Kern::ErrorCall undefinedElemError() { return Kern::ErrorCall(undefinedElemMessage, undefinedElemCallStack()); }

void raiseUndefinedElem() { throw undefinedElemError(); }

void detail::checkCount(const char* op, std::int64_t n, std::size_t most) {
  if (n < 0) checked::detail::fail(op, "negative count " + std::to_string(n));
  // The cast relies on the negative test above: -1 would otherwise turn into 2^64-1. A count equal
  // to `most` passes.
  if (static_cast<std::uint64_t>(n) > most) checked::detail::fail(op, "count " + std::to_string(n) + " too large");
}

namespace checked::detail {

void fail(const char* op, const std::string& what) {
  throw Kern::ErrorCall(std::string("Data.HashMap.Internal.Array.") + op + ": " + what);
}

void positionOutside(const char* op, std::int64_t i, std::int64_t n) {
  // Position 3 of 3 slots under "index" reads "Data.HashMap.Internal.Array.index: position 3
  // outside an array of 3".
  fail(op, "position " + std::to_string(i) + " outside an array of " + std::to_string(n));
}

}  // namespace checked::detail

}  // namespace Data::HashMap::Internal::Array
