// The whole public face of libregionstore.
#pragma once

#include <Kern/Compact.hpp>
#include <Kern/Compact/Serialized.hpp>
