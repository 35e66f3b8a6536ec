// Data.Complex.Compat.Repl: Data.Complex.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Complex/Compat.hpp>
