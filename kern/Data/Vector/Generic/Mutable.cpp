/*
 * Builds the message for a negative length and throws failed checks as CheckError with kind and
 * call stack.
 */
#include <Data/Vector/Generic/Mutable.hpp>

namespace Data::Vector::Generic::Mutable {

std::string checkLength_msg(Int n) { return "negative length " + std::to_string(n); }

void checkError(Kern::CallStack stack, Checks kind, std::string message) {
  throw CheckError(kind, std::move(message), std::move(stack));
}

}  // namespace Data::Vector::Generic::Mutable
