// Control.Monad.ST.Lazy.Unsafe.Compat.Repl: Control.Monad.ST.Lazy.Unsafe.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Monad/ST/Lazy/Unsafe/Compat.hpp>
