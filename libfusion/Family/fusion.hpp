// The whole public face of libfusion: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Data/Stream/Monadic.hpp>
#include <Data/Stream/Monadic/Access.hpp>
#include <Data/Stream/Monadic/Any.hpp>
#include <Data/Stream/Monadic/Construct.hpp>
#include <Data/Stream/Monadic/Core.hpp>
#include <Data/Stream/Monadic/Enum.hpp>
#include <Data/Stream/Monadic/Errors.hpp>
#include <Data/Stream/Monadic/Filter.hpp>
#include <Data/Stream/Monadic/Folds.hpp>
#include <Data/Stream/Monadic/Instances.hpp>
#include <Data/Stream/Monadic/Scans.hpp>
#include <Data/Stream/Monadic/Zips.hpp>
