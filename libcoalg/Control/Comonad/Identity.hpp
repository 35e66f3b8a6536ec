// The identity comonad, gathered under one name: the comonad interface and
// its combinators, Kern::Identity (the value in focus is the value), and the
// identity transformer with lower and cohoist.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Identity.hpp>
#include <Kern/Identity.hpp>

namespace Control::Comonad::Identity {

CONTROL_COMONAD_EXPORTS

using Kern::Identity;
using Kern::IdentityF;

using ::Control::Comonad::Trans::Identity::cohoist;
using ::Control::Comonad::Trans::Identity::IdentityT;
using ::Control::Comonad::Trans::Identity::IdentityTF;
using ::Control::Comonad::Trans::Identity::lower;

}  // namespace Control::Comonad::Identity
