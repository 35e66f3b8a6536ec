#include <Data/Scientific/Binary.hpp>

namespace Data::Binary {

using ::Data::Scientific::Scientific;
using Kern::Num::Integer;

void Binary<Scientific>::write(BuildState& b, const Scientific& x) {
  Binary<Integer>::write(b, x.coefficient());
  Binary<Integer>::write(b, Integer(x.base10Exponent()));
}

bool Binary<Scientific>::read(Cursor& c, Scientific& out) {
  return detail::readThen<Integer>(c, out, [](Cursor& c2, Integer&& coef, Scientific& o, bool) {
    return detail::readThen<Integer>(c2, o, [coef = std::move(coef)](Cursor&, Integer&& e, Scientific& o2, bool) {
      o2 = Scientific(coef, Kern::Num::integerToInt(e));
      return true;
    });
  });
}

}  // namespace Data::Binary
