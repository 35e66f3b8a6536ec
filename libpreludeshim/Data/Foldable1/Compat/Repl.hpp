// Data.Foldable1.Compat.Repl: Data.Foldable1.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Foldable1/Compat.hpp>
