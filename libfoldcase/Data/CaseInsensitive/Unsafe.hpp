// Making a CI from a value that the caller vouches is already folded.
#pragma once

#include <Data/CaseInsensitive/Internal.hpp>

namespace Data::CaseInsensitive::Unsafe {
using Internal::unsafeMk;
}  // namespace Data::CaseInsensitive::Unsafe
