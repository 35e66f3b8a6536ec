// The whole public face of libdice: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/Random.hpp>
#include <System/Random/GFinite.hpp>
#include <System/Random/Stateful.hpp>
