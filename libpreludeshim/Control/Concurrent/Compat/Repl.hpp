// Control.Concurrent.Compat.Repl: Control.Concurrent.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Control/Concurrent/Compat.hpp>
