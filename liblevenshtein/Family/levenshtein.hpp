// liblevenshtein's whole public face.
#pragma once

#include <Text/EditDistance.hpp>
#include <Text/EditDistance/ArrayUtilities.hpp>
#include <Text/EditDistance/Bits.hpp>
#include <Text/EditDistance/EditCosts.hpp>
#include <Text/EditDistance/MonadUtilities.hpp>
#include <Text/EditDistance/STUArray.hpp>
#include <Text/EditDistance/SquareSTUArray.hpp>
