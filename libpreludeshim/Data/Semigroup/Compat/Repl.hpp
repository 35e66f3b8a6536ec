// Data.Semigroup.Compat.Repl: Data.Semigroup.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Semigroup/Compat.hpp>
