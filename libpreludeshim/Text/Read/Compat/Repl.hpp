// Text.Read.Compat.Repl: Text.Read.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Text/Read/Compat.hpp>
