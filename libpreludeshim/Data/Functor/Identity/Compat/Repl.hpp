// Data.Functor.Identity.Compat.Repl: Data.Functor.Identity.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Identity/Compat.hpp>
