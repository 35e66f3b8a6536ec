// Data.Bool.Compat.Repl: Data.Bool.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bool/Compat.hpp>
