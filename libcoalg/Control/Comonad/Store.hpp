// Comonads with a position, gathered under one name: the comonad interface
// and its combinators, the capability (ComonadStore and its operations,
// lowerPos, lowerPeek), the store transformer StoreT, and lower and cohoist.
// pos, peek, peeks, seek, seeks and experiment are the capability's, which
// serve StoreT and every comonad that has a position.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Store/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/Store.hpp>

namespace Control::Comonad::Store {

CONTROL_COMONAD_EXPORTS

// The capability
using Class::ComonadStore;
using Class::ComonadStoreBase;
using Class::experiment;
using Class::lowerPeek;
using Class::lowerPos;
using Class::peek;
using Class::peeks;
using Class::pos;
using Class::seek;
using Class::seeks;
// The transformer
using Trans::Store::runStore;
using Trans::Store::runStoreT;
using Trans::Store::store;
using Trans::Store::StoreT;
using Trans::Store::StoreTF;
// Lowering and hoisting
using ::Control::Comonad::Hoist::Class::cohoist;
using ::Control::Comonad::Trans::Class::lower;

}  // namespace Control::Comonad::Store
