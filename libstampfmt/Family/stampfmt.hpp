// The whole public face of libstampfmt: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Time/FromText.hpp>
#include <Data/Time/ToText.hpp>
