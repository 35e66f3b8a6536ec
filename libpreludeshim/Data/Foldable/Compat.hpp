// Data.Foldable.Compat: the same names whatever the platform's release:
// Foldable, foldr, foldl, foldlPrime, foldr1, foldl1, foldMap, fold, toList, length, null, any,
// all, elem, find, sum, product, maximum, minimum
#pragma once

#include <Kern/Foldable.hpp>

namespace Data::Foldable::Compat {

using ::Kern::Foldable;
using ::Kern::foldr;
using ::Kern::foldl;
using ::Kern::foldlPrime;
using ::Kern::foldr1;
using ::Kern::foldl1;
using ::Kern::foldMap;
using ::Kern::fold;
using ::Kern::toList;
using ::Kern::length;
using ::Kern::null;
using ::Kern::any;
using ::Kern::all;
using ::Kern::elem;
using ::Kern::find;
using ::Kern::sum;
using ::Kern::product;
using ::Kern::maximum;
using ::Kern::minimum;

}  // namespace Data::Foldable::Compat
