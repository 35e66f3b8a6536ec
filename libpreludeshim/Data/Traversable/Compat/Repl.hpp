// Data.Traversable.Compat.Repl: Data.Traversable.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Traversable/Compat.hpp>
