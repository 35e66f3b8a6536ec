// The whole public face of libdigestval: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Hash.hpp>
#include <Data/Hash/Base.hpp>
#include <Data/Hash/Instances.hpp>
#include <Data/Hash/Rolling.hpp>
