// The value-strict map: the same maps as Data/HashMap/Lazy.hpp, with every
// stored value evaluated first. The strict operations hide their lazy
// namesakes; everything else is the lazy module's.
#pragma once

#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Instances.hpp>
#include <Data/HashMap/Internal/Strict.hpp>

namespace Data::HashMap::Strict {
using namespace ::Data::HashMap::Internal;
using ::Data::HashMap::Internal::Strict::adjust;
using ::Data::HashMap::Internal::Strict::alter;
using ::Data::HashMap::Internal::Strict::alterF;
using ::Data::HashMap::Internal::Strict::alterFEager;
using ::Data::HashMap::Internal::Strict::alterFWeird;
using ::Data::HashMap::Internal::Strict::bogusRaw;
using ::Data::HashMap::Internal::Strict::differenceWith;
using ::Data::HashMap::Internal::Strict::fromList;
using ::Data::HashMap::Internal::Strict::fromListWith;
using ::Data::HashMap::Internal::Strict::fromListWithKey;
using ::Data::HashMap::Internal::Strict::impossibleAdjust;
using ::Data::HashMap::Internal::Strict::insert;
using ::Data::HashMap::Internal::Strict::insertWith;
using ::Data::HashMap::Internal::Strict::intersectionWith;
using ::Data::HashMap::Internal::Strict::intersectionWithKey;
using ::Data::HashMap::Internal::Strict::map;
using ::Data::HashMap::Internal::Strict::mapMaybe;
using ::Data::HashMap::Internal::Strict::mapMaybeWithKey;
using ::Data::HashMap::Internal::Strict::mapWithKey;
using ::Data::HashMap::Internal::Strict::singleton;
using ::Data::HashMap::Internal::Strict::test_bottom;
using ::Data::HashMap::Internal::Strict::traverseWithKey;
using ::Data::HashMap::Internal::Strict::unionWith;
using ::Data::HashMap::Internal::Strict::unionWithKey;
using ::Data::HashMap::Internal::Strict::unsafeInsertWithKey;
using ::Data::HashMap::Internal::Strict::update;
using ::Data::HashMap::Internal::Strict::updateOrSnocWithKey;
using ::Data::HashMap::Internal::Strict::updateWith;
}  // namespace Data::HashMap::Strict
