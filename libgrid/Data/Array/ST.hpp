// The arrays of the local state thread.
#pragma once

#include <Data/Array/Base.hpp>

namespace Data::Array::ST {

using Base::runSTArray;
using Base::runSTUArray;
using Base::STArray;
using Base::STArrayOf;
using Base::STUArray;
using Base::STUArrayOf;

}  // namespace Data::Array::ST
