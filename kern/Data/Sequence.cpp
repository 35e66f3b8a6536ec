/*
 * Throws the error for reading an end of an empty sequence.
 */
#include <Data/Sequence.hpp>

#include <string>

#include <Kern/Exception.hpp>

namespace Data::Sequence::detail {

// Must never return: front() and back() would go on to dereference a null cell.
[[gnu::cold]] void emptySequence(const char* function) {
  throw Kern::ErrorCall(std::string("Data.Sequence.") + function + ": empty sequence");
}

}  // namespace Data::Sequence::detail
