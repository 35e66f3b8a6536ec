// Data.Foldable1.Compat: the same names whatever the platform's release:
// Foldable1, foldMap1, fold1, foldMap1Prime, toNonEmpty, maximum1, minimum1, head1, last1,
// foldrMap1, foldlMap1, foldrMap1Prime, foldlMap1Prime
#pragma once

#include <Kern/Foldable1.hpp>

namespace Data::Foldable1::Compat {

using ::Kern::Foldable1;
using ::Kern::foldMap1;
using ::Kern::fold1;
using ::Kern::foldMap1Prime;
using ::Kern::toNonEmpty;
using ::Kern::maximum1;
using ::Kern::minimum1;
using ::Kern::head1;
using ::Kern::last1;
using ::Kern::foldrMap1;
using ::Kern::foldlMap1;
using ::Kern::foldrMap1Prime;
using ::Kern::foldlMap1Prime;

}  // namespace Data::Foldable1::Compat
