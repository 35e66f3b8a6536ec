// Control.Monad.Compat: the same names whatever the platform's release:
// Functor, fmap, Applicative, pure, ap, liftA2, Monad, MonadPlus, mzero, mplus, MonadFail, fail,
// mapM
#pragma once

#include <Kern/Alternative.hpp>
#include <Kern/Applicative.hpp>
#include <Kern/Functor.hpp>
#include <Kern/Monad.hpp>
#include <Kern/Traversable.hpp>

namespace Control::Monad::Compat {

using ::Kern::Functor;
using ::Kern::fmap;
using ::Kern::Applicative;
using ::Kern::pure;
using ::Kern::ap;
using ::Kern::liftA2;
using ::Kern::Monad;
using ::Kern::MonadPlus;
using ::Kern::mzero;
using ::Kern::mplus;
using ::Kern::MonadFail;
using ::Kern::fail;
using ::Kern::mapM;

}  // namespace Control::Monad::Compat
