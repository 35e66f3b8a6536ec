// Data.Function.Compat: the same names whatever the platform's release:
// FunctionF
#pragma once

#include <Kern/Function.hpp>

namespace Data::Function::Compat {

using ::Kern::FunctionF;

}  // namespace Data::Function::Compat
