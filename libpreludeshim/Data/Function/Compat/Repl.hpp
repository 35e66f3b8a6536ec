// Data.Function.Compat.Repl: Data.Function.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Function/Compat.hpp>
