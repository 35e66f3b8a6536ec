// The whole public face of libchronoshim: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>
#include <Data/Time/Format/Compat.hpp>
#include <Data/Time/Orphans.hpp>
