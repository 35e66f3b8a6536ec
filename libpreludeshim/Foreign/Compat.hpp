// Foreign.Compat: the same names whatever the platform's release:
// StablePtr
#pragma once

#include <Foreign/StablePtr.hpp>

namespace Foreign::Compat {

using ::Foreign::StablePtr;

}  // namespace Foreign::Compat
