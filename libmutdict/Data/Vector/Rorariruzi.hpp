// The mutable hash table's public face: the operations of the internal
// module, under this namespace.
#pragma once

#include <Data/Vector/Rorariruzi/Internal.hpp>

namespace Data::Vector::Rorariruzi {

using Internal::Dictionary;
using Internal::Dictionary_;
using Internal::FastRem;
using Internal::FrozenDictionary;

using Internal::alter;
using Internal::alterM;
using Internal::at;
using Internal::atPrime;
using Internal::atWithOrElse;
using Internal::clone;
using Internal::delete_;
using Internal::difference;
using Internal::differenceWith;
using Internal::findElem;
using Internal::findEntry;
using Internal::findWithDefault;
using Internal::fromList;
using Internal::initialize;
using Internal::insert;
using Internal::intersection;
using Internal::intersectionWith;
using Internal::intersectionWithKey;
using Internal::keys;
using Internal::length;
using Internal::lookup;
using Internal::lookupIndex;
using Internal::lookupPrime;
using Internal::member;
using Internal::null;
using Internal::size;
using Internal::toList;
using Internal::union_;
using Internal::unionWith;
using Internal::unionWithKey;
using Internal::unsafeFreeze;
using Internal::unsafeThaw;
using Internal::upsert;
using Internal::values;

}  // namespace Data::Vector::Rorariruzi
