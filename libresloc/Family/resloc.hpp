// The whole public face of libresloc: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Network/URI.hpp>
#include <Network/URI/Data.hpp>
#include <Network/URI/Escape.hpp>
#include <Network/URI/Grammar.hpp>
#include <Network/URI/Lens.hpp>
#include <Network/URI/Lift.hpp>
#include <Network/URI/Parse.hpp>
#include <Network/URI/Parsec.hpp>
#include <Network/URI/Record.hpp>
#include <Network/URI/Resolve.hpp>
#include <Network/URI/Scan.hpp>
#include <Network/URI/Static.hpp>
