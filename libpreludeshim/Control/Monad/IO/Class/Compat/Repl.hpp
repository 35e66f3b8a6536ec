// Control.Monad.IO.Class.Compat.Repl: Control.Monad.IO.Class.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Monad/IO/Class/Compat.hpp>
