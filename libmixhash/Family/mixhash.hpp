// The whole public face of libmixhash: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Digest/Murmur32.hpp>
#include <Data/Digest/Murmur64.hpp>
