// Quotation of prim arrays as syntax trees.
#pragma once

#include <Data/Primitive/ByteArray/Lift.hpp>
#include <Data/Primitive/PrimArray.hpp>

namespace Data::Primitive::detail {
// byteArrayToPrimArray applied to the quotation of the bytes.
Language::Lumen::TH::Syntax::Exp liftPrimArrayBytes(const ByteArray& b);
}  // namespace Data::Primitive::detail

namespace Language::Lumen::TH::Syntax {

// The quotation rebuilds the array from its bytes; the element type plays no
// part.
template <class T>
struct Lift<::Data::Primitive::PrimArray<T>> {
  static Exp lift(const ::Data::Primitive::PrimArray<T>& a) {
    return ::Data::Primitive::detail::liftPrimArrayBytes(::Data::Primitive::primArrayToByteArray(a));
  }
};

}  // namespace Language::Lumen::TH::Syntax
