// Global names the predicates compare with.
#pragma once

#include <Language/Lumen/TH/Syntax.hpp>

namespace Language::Lumen::TH::Datatype::Internal {

// "~" of kern-prim Kern.Types, the equality constraint's constructor.
[[nodiscard]] const Syntax::Name& eqTypeName();
// "*" of kern-prim Kern.Prim, the kind of types.
[[nodiscard]] const Syntax::Name& starKindName();

}  // namespace Language::Lumen::TH::Datatype::Internal
