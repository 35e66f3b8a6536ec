// Mutable arrays of the I/O context at a fixed address, whose memory can be
// handed to foreign code; the array operations are Data/Array/Base.hpp's.
#pragma once

#include <Data/Array/Storable/Internals.hpp>

namespace Data::Array::Storable {

using Internals::StorableArray;
using Internals::touchStorableArray;
using Internals::withStorableArray;

}  // namespace Data::Array::Storable
