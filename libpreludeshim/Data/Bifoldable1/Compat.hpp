// Data.Bifoldable1.Compat: the same names whatever the platform's release:
// Bifoldable1, bifoldMap1, bifold1
#pragma once

#include <Kern/Foldable1.hpp>

namespace Data::Bifoldable1::Compat {

using ::Kern::Bifoldable1;
using ::Kern::bifoldMap1;
using ::Kern::bifold1;

}  // namespace Data::Bifoldable1::Compat
