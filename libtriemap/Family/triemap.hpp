// The whole public face of libtriemap: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/HashMap/Classes.hpp>
#include <Data/HashMap/Data.hpp>
#include <Data/HashMap/Lazy.hpp>
#include <Data/HashMap/Lift.hpp>
#include <Data/HashMap/Read.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Classes.hpp>
#include <Data/HashSet/Data.hpp>
#include <Data/HashSet/Lift.hpp>
#include <Data/HashSet/Read.hpp>
