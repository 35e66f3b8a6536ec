// Comonads read at an accumulator, gathered under one name: the comonad
// interface and its combinators, the capability (ComonadTraced, trace,
// traces), the traced transformer TracedT with its operations, and lower
// and cohoist. trace is the capability's, which serves TracedT and every
// comonad read at an accumulator.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Control/Comonad/Traced/Class.hpp>

namespace Control::Comonad::Traced {

CONTROL_COMONAD_EXPORTS

// The capability
using Class::ComonadTraced;
using Class::trace;
using Class::traces;
// The transformer
using Trans::Traced::censor;
using Trans::Traced::listen;
using Trans::Traced::listens;
using Trans::Traced::runTraced;
using Trans::Traced::traced;
using Trans::Traced::TracedT;
using Trans::Traced::TracedTF;
// Lowering and hoisting
using ::Control::Comonad::Hoist::Class::cohoist;
using ::Control::Comonad::Trans::Class::lower;

}  // namespace Control::Comonad::Traced
