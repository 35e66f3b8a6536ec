// Data.Functor.Const.Compat: the same names whatever the platform's release:
// Const, ConstF
#pragma once

#include <Kern/Const.hpp>

namespace Data::Functor::Const::Compat {

using ::Kern::Const;
using ::Kern::ConstF;

}  // namespace Data::Functor::Const::Compat
