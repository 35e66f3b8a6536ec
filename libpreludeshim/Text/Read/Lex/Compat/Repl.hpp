// Text.Read.Lex.Compat.Repl: Text.Read.Lex.Compat for interactive sessions, which need nothing more.
#pragma once

#include <Text/Read/Lex/Compat.hpp>
