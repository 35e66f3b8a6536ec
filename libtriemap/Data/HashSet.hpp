// Hash sets.
#pragma once

#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet {

using Internal::DefaultHashing;
using Internal::HashSet;
// The value of every entry of a set's map (toMap, fromMap, keysSet).
using Internal::Unit;

// Construction and conversion to and from maps
using Internal::empty;
using Internal::singleton;
using Internal::toMap;
using Internal::fromMap;
using Internal::keysSet;
// Basic interface
using Internal::null;
using Internal::size;
using Internal::member;
using Internal::insert;
using Internal::delete_;
using Internal::isSubsetOf;
// Combination
using Internal::union_;
using Internal::unions;
using Internal::difference;
using Internal::intersection;
// Transformations, folds, filter
using Internal::map;
using Internal::foldr;
using Internal::foldrPrime;
using Internal::foldl;
using Internal::foldlPrime;
using Internal::filter;
// Lists
using Internal::toList;
using Internal::fromList;

}  // namespace Data::HashSet
