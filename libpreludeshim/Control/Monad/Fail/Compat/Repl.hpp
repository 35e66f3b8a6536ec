// Control.Monad.Fail.Compat.Repl: Control.Monad.Fail.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Monad/Fail/Compat.hpp>
