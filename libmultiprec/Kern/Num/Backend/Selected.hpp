// The limb backend chosen for this build; every caller goes through here.
#pragma once

#include <Kern/Num/Backend/Contract.hpp>
#include <Kern/Num/Backend/GMP.hpp>

// The backend's face, by name: the contract's operations, the operations on
// whole values and the name. A backend's own helpers stay in its namespace.
#define KERN_NUM_BACKEND_USING_(NS, op, ...) using NS::op;
#define KERN_NUM_BACKEND_EXPORTS(NS)                         \
  KERN_NUM_BACKEND_OPERATIONS(KERN_NUM_BACKEND_USING_, NS)   \
  using NS::integer_gcde;                                    \
  using NS::integer_recip_mod;                               \
  using NS::integer_powmod;                                  \
  using NS::backendName;

namespace Kern::Num::Backend::Selected {
KERN_NUM_BACKEND_EXPORTS(::Kern::Num::Backend::GMP)
}  // namespace Kern::Num::Backend::Selected
