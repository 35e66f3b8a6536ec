// Prelude.Compat.Repl: Prelude.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Prelude/Compat.hpp>
