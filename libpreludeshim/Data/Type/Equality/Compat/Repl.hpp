// Data.Type.Equality.Compat.Repl: Data.Type.Equality.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Type/Equality/Compat.hpp>
