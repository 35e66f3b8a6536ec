// Comonads with an environment, gathered under one name: the comonad
// interface and its combinators, the capability (ComonadEnv, ask, asks),
// the environment transformer EnvT with its operations, and lower and
// cohoist. ask and asks are the capability's, which serve EnvT and every
// comonad that carries an environment.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Env/Class.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/Env.hpp>

namespace Control::Comonad::Env {

CONTROL_COMONAD_EXPORTS

// The capability
using Class::ask;
using Class::asks;
using Class::ComonadEnv;
// The transformer
using Trans::Env::env;
using Trans::Env::EnvT;
using Trans::Env::envT;
using Trans::Env::EnvTF;
using Trans::Env::local;
using Trans::Env::lowerEnvT;
using Trans::Env::runEnv;
using Trans::Env::runEnvT;
// Lowering and hoisting
using ::Control::Comonad::Hoist::Class::cohoist;
using ::Control::Comonad::Trans::Class::lower;

}  // namespace Control::Comonad::Env
