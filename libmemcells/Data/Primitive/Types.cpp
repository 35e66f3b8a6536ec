/*
 * Raises the error that answers an examined placeholder in a size query.
 */
#include <Data/Primitive/Types.hpp>

namespace Data::Primitive {

void primDummyError() {
  Kern::errorWithoutStackTrace("Data.Primitive.Types: implementation mistake in `Prim` instance");
}

}  // namespace Data::Primitive
