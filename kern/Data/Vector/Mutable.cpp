/*
 * Turns a read of a slot that holds no value into an exception: the stored failure, or an
 * ErrorCall when the bottom carries none.
 */
#include <Data/Vector/Mutable.hpp>

namespace Data::Vector::detail {

void raiseBottom(const Bottom& b) {
  if (b.failure) {
    Kern::detail::keptFailureRaised(b.failure);
    std::rethrow_exception(b.failure);
  }
  throw Kern::ErrorCall("Data.Vector.Mutable: uninitialised element");
}

}  // namespace Data::Vector::detail
