// Data.Ratio.Compat.Repl: Data.Ratio.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Ratio/Compat.hpp>
