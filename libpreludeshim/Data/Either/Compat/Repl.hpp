// Data.Either.Compat.Repl: Data.Either.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Either/Compat.hpp>
