// The identity comonad transformer under this family's module name:
// Kern::IdentityT<W, A> wraps a W<A> and adds nothing. With it come its
// Comonad and ComonadApply, its capabilities (ComonadEnv, ComonadStore and
// ComonadTraced of the inner comonad), its Distributive, and lower and
// cohoist over it.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Env/Class.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Store/Class.hpp>
#include <Control/Comonad/Traced/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Data/Distributive.hpp>
#include <Kern/IdentityT.hpp>

namespace Control::Comonad::Trans::Identity {

using Kern::IdentityT;
using Kern::IdentityTF;
using ::Control::Comonad::Hoist::Class::cohoist;
using ::Control::Comonad::Trans::Class::lower;

}  // namespace Control::Comonad::Trans::Identity
