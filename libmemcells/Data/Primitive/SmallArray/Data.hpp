// The generic-data descriptions of the small arrays and their mutable form.
#pragma once

#include <Data/Primitive/Array/Data.hpp>
#include <Data/Primitive/SmallArray.hpp>

namespace Data::Primitive {

// The generic-data description of Data.Primitive.SmallArray.
inline const DataType& smallArrayDataType() { return BoxedDataNames<SmallArrayNames>::dataType(); }

}  // namespace Data::Primitive
