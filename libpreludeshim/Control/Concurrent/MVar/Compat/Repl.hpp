// Control.Concurrent.MVar.Compat.Repl: Control.Concurrent.MVar.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Concurrent/MVar/Compat.hpp>
