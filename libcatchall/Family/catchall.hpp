// The whole public face of libcatchall: every module but the internal ones,
// readers, generic data, quotation and type-constructor instances included.
// Convenient, not cheap: a unit that needs less includes the modules it uses.
#pragma once

#include <Control/Monad/Catch.hpp>
#include <Control/Monad/Catch/Derived.hpp>
#include <Control/Monad/Catch/Layers.hpp>
#include <Control/Monad/Catch/Pure.hpp>
