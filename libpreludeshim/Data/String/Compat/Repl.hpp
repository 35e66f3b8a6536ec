// Data.String.Compat.Repl: Data.String.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/String/Compat.hpp>
