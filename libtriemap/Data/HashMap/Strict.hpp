// The value-strict map: the same maps and the same names as
// Data/HashMap/Lazy.hpp, with every stored value evaluated first. The
// operations that store a value are the strict ones; the rest are shared.
#pragma once

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Internal/Strict.hpp>

namespace Data::HashMap::Strict {

using Internal::DefaultHashing;
using Internal::HashMap;

// Construction
using Internal::empty;
using Internal::Strict::singleton;
// Basic interface
using Internal::at;  // !
using Internal::delete_;
using Internal::findWithDefault;
using Internal::Strict::insert;
using Internal::Strict::insertWith;
using Internal::lookup;
using Internal::lookupDefault;
using Internal::lookupMaybe;  // !?
using Internal::member;
using Internal::null;
using Internal::size;
using Internal::Strict::adjust;
using Internal::Strict::alter;
using Internal::Strict::alterF;
using Internal::Strict::update;
using Internal::isSubmapOf;
using Internal::isSubmapOfBy;
// Combination
using Internal::union_;
using Internal::unions;
using Internal::Strict::unionWith;
using Internal::Strict::unionWithKey;
using Internal::compose;
// Transformations
using Internal::Strict::map;
using Internal::mapKeys;
using Internal::Strict::mapWithKey;
using Internal::Strict::traverseWithKey;
// Difference and intersection
using Internal::difference;
using Internal::Strict::differenceWith;
using Internal::intersection;
using Internal::Strict::intersectionWith;
using Internal::Strict::intersectionWithKey;
// Folds
using Internal::foldl;
using Internal::foldlPrime;
using Internal::foldlWithKey;
using Internal::foldlWithKeyPrime;
using Internal::foldMapWithKey;
using Internal::foldr;
using Internal::foldrPrime;
using Internal::foldrWithKey;
using Internal::foldrWithKeyPrime;
// Filters
using Internal::filter;
using Internal::filterWithKey;
using Internal::Strict::mapMaybe;
using Internal::Strict::mapMaybeWithKey;
// Conversions
using Internal::elems;
using Internal::keys;
using Internal::toList;
using Internal::Strict::fromList;
using Internal::Strict::fromListWith;
using Internal::Strict::fromListWithKey;

}  // namespace Data::HashMap::Strict
