// Control.Monad.Compat.Repl: Control.Monad.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Monad/Compat.hpp>
