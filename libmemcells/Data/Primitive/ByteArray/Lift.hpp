// Quotation of byte arrays as syntax trees.
#pragma once

#include <Data/Primitive/ByteArray.hpp>
#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Syntax {

// The quotation of a byte array: its contents, rebuilt by the core library.
template <>
struct Lift<::Data::Primitive::ByteArray> {
  static Exp lift(const ::Data::Primitive::ByteArray& b);
};

}  // namespace Language::Lumen::TH::Syntax
