// Data.Functor.Identity.Compat: the same names whatever the platform's release:
// Identity, IdentityF
#pragma once

#include <Kern/Identity.hpp>
#include <Kern/TyCon.hpp>

namespace Data::Functor::Identity::Compat {

using ::Kern::Identity;
using ::Kern::IdentityF;

}  // namespace Data::Functor::Identity::Compat
