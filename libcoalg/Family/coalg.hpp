// The whole public face of libcoalg.
#pragma once

#include <Control/Comonad.hpp>
#include <Control/Comonad/Cokleisli.hpp>
#include <Control/Comonad/Env.hpp>
#include <Control/Comonad/Env/Class.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Identity.hpp>
#include <Control/Comonad/Store.hpp>
#include <Control/Comonad/Store/Class.hpp>
#include <Control/Comonad/Traced.hpp>
#include <Control/Comonad/Traced/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Env/Data.hpp>
#include <Control/Comonad/Trans/Identity.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Data/Functor/Composition.hpp>
