// The whole public face of libspawn: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <System/Process.hpp>
#include <System/Process/Common.hpp>
#include <System/Process/Posix.hpp>
