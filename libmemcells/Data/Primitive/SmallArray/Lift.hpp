// Quotation of the small arrays as syntax trees.
#pragma once

#include <Data/Primitive/Array/Lift.hpp>
#include <Data/Primitive/SmallArray.hpp>
