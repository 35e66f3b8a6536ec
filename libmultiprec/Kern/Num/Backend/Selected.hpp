// The limb backend chosen for this build; every caller goes through here.
#pragma once

#include <Kern/Num/Backend/GMP.hpp>

namespace Kern::Num::Backend::Selected {
using namespace Kern::Num::Backend::GMP;
}  // namespace Kern::Num::Backend::Selected
