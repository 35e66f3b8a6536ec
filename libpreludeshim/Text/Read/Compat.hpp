// Text.Read.Compat: the same names whatever the platform's release:
// Read, readMaybe, readEither, reads, readParen, parens, lexP
#pragma once

#include <Kern/Read.hpp>

namespace Text::Read::Compat {

using ::Kern::Read;
using ::Kern::readMaybe;
using ::Kern::readEither;
using ::Kern::reads;
using ::Kern::readParen;
using ::Kern::parens;
using ::Kern::lexP;

}  // namespace Text::Read::Compat
