// Data.Bitraversable.Compat.Repl: Data.Bitraversable.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bitraversable/Compat.hpp>
