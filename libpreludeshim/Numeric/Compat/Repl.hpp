// Numeric.Compat.Repl: Numeric.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Numeric/Compat.hpp>
