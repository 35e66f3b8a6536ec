// Data.Foldable.Compat.Repl: Data.Foldable.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Foldable/Compat.hpp>
