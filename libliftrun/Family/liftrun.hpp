// The whole public face of libliftrun: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Control/Monad/Trans/Control.hpp>
