// The whole public face of libmutdict: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Primitive/PrimArray/Utils.hpp>
#include <Data/Vector/Rorariruzi.hpp>
