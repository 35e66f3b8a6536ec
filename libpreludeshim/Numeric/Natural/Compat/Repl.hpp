// Numeric.Natural.Compat.Repl: Numeric.Natural.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Numeric/Natural/Compat.hpp>
