// The limb backend chosen for this build; every caller goes through here.
#pragma once

#include <Kern/Num/Backend/Contract.hpp>
#include <Kern/Num/Backend/GMP.hpp>

namespace Kern::Num::Backend::Selected {
KERN_NUM_BACKEND_EXPORTS(::Kern::Num::Backend::GMP)
}  // namespace Kern::Num::Backend::Selected
