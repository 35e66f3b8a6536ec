// Text.Read.Lex.Compat: the same names whatever the platform's release:
// Lexeme
#pragma once

#include <Kern/Read.hpp>

namespace Text::Read::Lex::Compat {

using ::Kern::Lexeme;

}  // namespace Text::Read::Lex::Compat
