// The public module of alignment and zipping: every name of
// Data::Semialign::Internal, also reachable as Data::Semialign.
#pragma once

#include <Data/Semialign/Internal.hpp>

namespace Data::Semialign {
using namespace ::Data::Semialign::Internal;
}  // namespace Data::Semialign
