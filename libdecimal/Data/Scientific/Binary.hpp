// The binary encoding of Scientific (Data::Binary): the coefficient, then the
// exponent, each in the Integer encoding, exactly as represented (not
// normalised). A decoded exponent outside the signed 64-bit range is no
// value: the decoding fails with scientificExponentRangeMessage.
#pragma once

#include <Data/Binary/Class.hpp>
#include <Data/Scientific.hpp>

namespace Data::Binary {

extern const char* const scientificExponentRangeMessage;

template <>
struct Binary<::Data::Scientific::Scientific> {
  static void write(BuildState& b, const ::Data::Scientific::Scientific& x);
  static bool read(Cursor& c, ::Data::Scientific::Scientific& out);
};

}  // namespace Data::Binary
