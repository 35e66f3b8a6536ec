#include <Data/Scientific/Binary.hpp>

namespace Data::Binary {

using ::Data::Scientific::Scientific;
using Kern::Num::Integer;

void Binary<Scientific>::write(BuildState& b, const Scientific& x) {
  Binary<Integer>::write(b, x.coefficient());
  Binary<Integer>::write(b, Integer(x.base10Exponent()));
}

const char* const scientificExponentRangeMessage = "Data.Scientific.get: the exponent does not fit in 64 bits";

// An exponent outside the signed 64-bit range (never written by put) fails
// the decoding rather than wrapping into another number.
bool Binary<Scientific>::read(Cursor& c, Scientific& out) {
  return detail::readThen<Integer>(c, out, [](Cursor& c2, Integer&& coef, Scientific& o, bool) {
    return detail::readThen<Integer>(c2, o, [coef = std::move(coef)](Cursor& c3, Integer&& e, Scientific& o2, bool) {
      if (!e.isIS()) return c3.fail(scientificExponentRangeMessage);
      o2 = Scientific(coef, e.smallValue());
      return true;
    });
  });
}

}  // namespace Data::Binary
