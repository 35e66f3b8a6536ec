// Data.Bifoldable.Compat.Repl: Data.Bifoldable.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Bifoldable/Compat.hpp>
