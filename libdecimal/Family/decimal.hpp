// The whole public face of libdecimal: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Binary.hpp>
#include <Data/Scientific/Data.hpp>
#include <Data/Scientific/Lift.hpp>
#include <Data/Scientific/Read.hpp>
#include <Data/Scientific/Render.hpp>
#include <Data/Scientific/Utils.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>
