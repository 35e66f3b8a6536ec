// Hash sets.
#pragma once

#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet {
using namespace ::Data::HashSet::Internal;
}  // namespace Data::HashSet
