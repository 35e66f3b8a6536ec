// The value-lazy map: values are stored as given (use Kern::Lazy<T> values
// for deferral); combining functions' results are deferred for such values.
#pragma once

#include <Data/HashMap/Internal.hpp>

// The map's equality, ordering, hashing and text forms live with the
// instances; users of this module get them too.
#include <Data/HashMap/Internal/Instances.hpp>

namespace Data::HashMap::Lazy {

using Internal::DefaultHashing;
using Internal::HashMap;

// Construction
using Internal::empty;
using Internal::singleton;
// Basic interface
using Internal::at;  // !
using Internal::delete_;
using Internal::findWithDefault;
using Internal::insert;
using Internal::insertWith;
using Internal::lookup;
using Internal::lookupDefault;
using Internal::lookupMaybe;  // !?
using Internal::member;
using Internal::null;
using Internal::size;
using Internal::adjust;
using Internal::alter;
using Internal::alterF;
using Internal::update;
using Internal::isSubmapOf;
using Internal::isSubmapOfBy;
// Combination
using Internal::union_;
using Internal::unions;
using Internal::unionWith;
using Internal::unionWithKey;
using Internal::compose;
// Transformations
using Internal::map;
using Internal::mapKeys;
using Internal::mapWithKey;
using Internal::traverseWithKey;
// Difference and intersection
using Internal::difference;
using Internal::differenceWith;
using Internal::intersection;
using Internal::intersectionWith;
using Internal::intersectionWithKey;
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
using Internal::mapMaybe;
using Internal::mapMaybeWithKey;
// Conversions
using Internal::elems;
using Internal::keys;
using Internal::toList;
using Internal::fromList;
using Internal::fromListWith;
using Internal::fromListWithKey;

}  // namespace Data::HashMap::Lazy
