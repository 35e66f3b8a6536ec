// Data.IORef.Compat.Repl: Data.IORef.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/IORef/Compat.hpp>
