// Data.Tuple.Compat.Repl: Data.Tuple.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Tuple/Compat.hpp>
