// Reading a DatatypeVariant: one of its constructor names, in any number of
// parentheses, at any precedence.
#pragma once

#include <Kern/Read.hpp>
#include <Language/Lumen/TH/Datatype.hpp>

namespace Kern {
template <>
struct Read<Language::Lumen::TH::Datatype::DatatypeVariant>
    : ReadDefaults<Language::Lumen::TH::Datatype::DatatypeVariant> {
  static ReadPrec<Language::Lumen::TH::Datatype::DatatypeVariant> readPrec();
};
}  // namespace Kern
