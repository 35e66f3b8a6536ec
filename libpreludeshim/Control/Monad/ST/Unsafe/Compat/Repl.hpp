// Control.Monad.ST.Unsafe.Compat.Repl: Control.Monad.ST.Unsafe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Monad/ST/Unsafe/Compat.hpp>
