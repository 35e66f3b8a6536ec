// Data.Functor.Contravariant.Compat.Repl: Data.Functor.Contravariant.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Contravariant/Compat.hpp>
