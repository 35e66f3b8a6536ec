// Data.Functor.Compose.Compat.Repl: Data.Functor.Compose.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Functor/Compose/Compat.hpp>
