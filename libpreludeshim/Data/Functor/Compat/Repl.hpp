// Data.Functor.Compat.Repl: Data.Functor.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Compat.hpp>
