// Data.Bifoldable1.Compat.Repl: Data.Bifoldable1.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bifoldable1/Compat.hpp>
