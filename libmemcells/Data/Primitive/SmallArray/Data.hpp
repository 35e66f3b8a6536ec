// The generic-data descriptions of the small arrays and their mutable form.
#pragma once

#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/SmallArray.hpp>

namespace Data::Primitive {

// The generic-data description of Data.Primitive.SmallArray.
template <>
struct BoxedDataNames<SmallArrayNames> {
  static const DataType& dataType();
  static const Constr& fromListConstr();
  static const DataType& mutableDataType();
  [[noreturn]] static void gunfoldError();
  [[noreturn]] static void gunfoldMutableError();
  [[noreturn]] static void toConstrMutableError();
};

inline const DataType& smallArrayDataType() { return BoxedDataNames<SmallArrayNames>::dataType(); }

}  // namespace Data::Primitive
