// Data.Type.Equality.Compat: the same names whatever the platform's release:
// Refl, HRefl, castWith
#pragma once

#include <Data/Type/Equality.hpp>

namespace Data::Type::Equality::Compat {

using ::Data::Type::Equality::Refl;
using ::Data::Type::Equality::HRefl;
using ::Data::Type::Equality::castWith;

}  // namespace Data::Type::Equality::Compat
