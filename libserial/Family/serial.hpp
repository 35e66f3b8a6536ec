// The whole public face of libserial: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Binary.hpp>
#include <Data/Binary/Builder.hpp>
#include <Data/Binary/Class.hpp>
#include <Data/Binary/Containers.hpp>
#include <Data/Binary/Generic.hpp>
#include <Data/Binary/Get.hpp>
#include <Data/Binary/Get/Combinators.hpp>
#include <Data/Binary/Numeric.hpp>
#include <Data/Binary/Put.hpp>
#include <Data/Binary/TypeRep.hpp>
#include <Data/Monoid.hpp>
#include <Data/Tree.hpp>
#include <Data/Version.hpp>
