// Data.Typeable.Compat.Repl: Data.Typeable.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Data/Typeable/Compat.hpp>
