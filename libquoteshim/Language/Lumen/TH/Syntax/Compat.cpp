/*
 * Builds and throws the Kern::ErrorCall for a refused operation: refusalPrefix, then the
 * operation's name.
 */
#include <Language/Lumen/TH/Syntax/Compat.hpp>

namespace Language::Lumen::TH::Syntax::Compat {

void refuse(std::string_view operation) {
  std::string message(refusalPrefix);
  message.append(operation);
  throw Kern::ErrorCall(std::move(message));
}

}  // namespace Language::Lumen::TH::Syntax::Compat
